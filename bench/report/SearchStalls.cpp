#include "SearchStalls.h"

#include <QTimer>

namespace {
constexpr int PeriodMs = 5;
}

SearchStalls::SearchStalls(QObject *parent) : QObject(parent)
{
    m_tick = new QTimer(this);
    m_tick->setTimerType(Qt::PreciseTimer);
    m_tick->setInterval(PeriodMs);
    connect(m_tick, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock.elapsed();
        m_worst = std::max(m_worst, now - m_last - PeriodMs);
        m_last = now;
    });
    restart();
}

void SearchStalls::restart()
{
    m_clock.start();
    m_last = 0;
    m_worst = 0;
    m_tick->start();
}
