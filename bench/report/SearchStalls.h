#pragma once

#include <QElapsedTimer>
#include <QObject>

class QTimer;

// The longest the event loop went without answering: a timer that asks to run every few
// milliseconds, and the largest gap between two of its runs beyond that period. On a loaded
// machine that gap is mostly the time the process waited for a processor; the thread's own
// processor time between two runs (worstCpuMs) is the work of the longest turn itself.
class SearchStalls : public QObject {
    Q_OBJECT
public:
    explicit SearchStalls(QObject *parent = nullptr);
    void restart();
    qint64 worstMs() const { return m_worst; }
    qint64 worstCpuMs() const { return m_worstCpu / 1000000; }
    // The calling thread's own processor time so far.
    static qint64 threadCpuNs();

private:
    QTimer *m_tick = nullptr;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worst = 0;
    qint64 m_lastCpu = 0;  // ns
    qint64 m_worstCpu = 0; // ns
};
