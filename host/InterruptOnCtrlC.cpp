/*
 * Routes three signals to one handler that records the signal and interrupts the running
 * statement; the export's code polls the record through interrupted().
 */
#include "InterruptOnCtrlC.h"

namespace {

volatile sig_atomic_t g_signal = 0; // the signal that asked to stop, 0 for none
const db::StatementInterrupt *volatile g_statement = nullptr;

constexpr int kSignals[InterruptOnCtrlC::SignalCount] = {SIGINT, SIGTERM, SIGHUP};

} // namespace

InterruptOnCtrlC::InterruptOnCtrlC(const db::Handle &handle) : m_statement(handle)
{
    g_signal = 0;
    // Set before the handlers are installed, so the first signal already finds its statement.
    g_statement = &m_statement;
    struct sigaction action {};
    action.sa_handler = &InterruptOnCtrlC::onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : kSignals)
        sigaddset(&action.sa_mask, signal);
    action.sa_flags = SA_RESETHAND | SA_RESTART; // the second one is the default one
    for (int i = 0; i < SignalCount; ++i)
        sigaction(kSignals[i], &action, &m_previous[i]);
}

InterruptOnCtrlC::~InterruptOnCtrlC()
{
    // Handlers go back before the pointer is cleared and m_statement dies; g_signal keeps its
    // value for later questions.
    for (int i = 0; i < SignalCount; ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
    g_statement = nullptr;
}

bool InterruptOnCtrlC::interrupted()
{
    return g_signal != 0;
}

int InterruptOnCtrlC::signalReceived()
{
    return g_signal;
}

QString InterruptOnCtrlC::signalName()
{
    switch (g_signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("Ctrl+C");
    }
}

void InterruptOnCtrlC::onSignal(int signal)
{
    // Recorded before the interrupt, so code woken by the stopped statement already sees
    // interrupted() return true.
    g_signal = signal;
    if (const db::StatementInterrupt *statement = g_statement)
        statement->interrupt();
}
