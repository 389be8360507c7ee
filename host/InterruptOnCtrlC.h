#pragma once

#include "platform/db/StatementInterrupt.h"

#include <QString>

#include <csignal>

namespace db {
class Handle;
}

// While a batch export runs, Ctrl+C, SIGTERM (kill, a service manager stopping it) and
// SIGHUP (its terminal closed) interrupt it instead of killing the process: the running
// statement is stopped at once and the module's progress callback reports the interruption,
// so the module discards its temporary file and the previous file stays. A second signal
// kills the process as usual.
class InterruptOnCtrlC {
public:
    explicit InterruptOnCtrlC(const db::Handle &handle);
    ~InterruptOnCtrlC();
    InterruptOnCtrlC(const InterruptOnCtrlC &) = delete;
    InterruptOnCtrlC &operator=(const InterruptOnCtrlC &) = delete;

    static bool interrupted();
    static int signalReceived(); // 0 when none
    static QString signalName(); // "Ctrl+C", "SIGTERM", "SIGHUP"
    static constexpr int SignalCount = 3;

private:
    static void onSignal(int);

    db::StatementInterrupt m_statement;
    struct sigaction m_previous[SignalCount] {};
};
