/*
 * Measures gaps in the event loop with a repeating timer: each tick compares the clock and the
 * thread's processor time with the tick before and keeps the largest differences.
 */
#include "SearchStalls.h"

#include <QTimer>

#include <ctime>

namespace {
constexpr int PeriodMs = 5;

} // namespace

qint64 SearchStalls::threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

SearchStalls::SearchStalls(QObject *parent) : QObject(parent)
{
    m_tick = new QTimer(this);
    m_tick->setTimerType(Qt::PreciseTimer);
    m_tick->setInterval(PeriodMs);
    connect(m_tick, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock.elapsed();
        // A tick 42 ms after the last gives 37; an early one gives a negative number and changes
        // nothing.
        m_worst = std::max(m_worst, now - m_last - PeriodMs);
        m_last = now;
        const qint64 cpu = threadCpuNs();
        m_worstCpu = std::max(m_worstCpu, cpu - m_lastCpu);
        m_lastCpu = cpu;
    });
    restart();
}

void SearchStalls::restart()
{
    m_clock.start();
    m_last = 0;
    m_worst = 0;
    m_lastCpu = threadCpuNs();
    m_worstCpu = 0;
    m_tick->start();
}
