#include "InterruptOnCtrlC.h"

namespace {

volatile sig_atomic_t g_interrupted = 0;
const db::StatementInterrupt *volatile g_statement = nullptr;

} // namespace

InterruptOnCtrlC::InterruptOnCtrlC(const db::Handle &handle) : m_statement(handle)
{
    g_interrupted = 0;
    g_statement = &m_statement;
    struct sigaction action {};
    action.sa_handler = &InterruptOnCtrlC::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART; // the second Ctrl+C is the default one
    sigaction(SIGINT, &action, &m_previous);
}

InterruptOnCtrlC::~InterruptOnCtrlC()
{
    sigaction(SIGINT, &m_previous, nullptr);
    g_statement = nullptr;
}

bool InterruptOnCtrlC::interrupted()
{
    return g_interrupted != 0;
}

void InterruptOnCtrlC::onSignal(int)
{
    g_interrupted = 1;
    if (const db::StatementInterrupt *statement = g_statement)
        statement->interrupt();
}
