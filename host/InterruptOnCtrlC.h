#pragma once

#include "platform/db/StatementInterrupt.h"

#include <csignal>

namespace db {
class Handle;
}

// While a batch export runs, Ctrl+C interrupts it instead of killing the process: the
// running statement is stopped at once and the module's progress callback reports the
// interruption, so the module discards its temporary file and the previous file stays. A
// second Ctrl+C kills the process as usual.
class InterruptOnCtrlC {
public:
    explicit InterruptOnCtrlC(const db::Handle &handle);
    ~InterruptOnCtrlC();
    InterruptOnCtrlC(const InterruptOnCtrlC &) = delete;
    InterruptOnCtrlC &operator=(const InterruptOnCtrlC &) = delete;

    static bool interrupted();

private:
    static void onSignal(int);

    db::StatementInterrupt m_statement;
    struct sigaction m_previous {};
};
