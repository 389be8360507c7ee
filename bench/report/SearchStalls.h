#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// The longest the event loop went without answering: a timer that asks to run every few
// milliseconds, and the largest gap between two of its runs beyond that period.
class SearchStalls : public QObject {
    Q_OBJECT
public:
    explicit SearchStalls(QObject *parent = nullptr);
    void restart();
    qint64 worstMs() const { return m_worst; }

private:
    QTimer *m_tick = nullptr;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
};
