/*
 * Shows each progress text over the previous one on the terminal, and uses the callback's return
 * value to pass a pending interruption back to the export.
 */
#include "TerminalProgress.h"

#include "InterruptOnCtrlC.h"

#include <cstdio>
#include <unistd.h>

namespace {

// Back to the start of the line and erase it.
constexpr const char *ClearLine = "\r\033[K";

} // namespace

TerminalProgress::TerminalProgress() : m_terminal(isatty(STDERR_FILENO) == 1)
{}

TerminalProgress::~TerminalProgress()
{
    if (m_shown) {
        std::fputs(ClearLine, stderr);
        std::fflush(stderr);
    }
}

int TerminalProgress::callback(void *self, const char *texto)
{
    // self is the context given along with this callback, so it must be a live TerminalProgress.
    static_cast<TerminalProgress *>(self)->show(texto);
    return InterruptOnCtrlC::interrupted() ? 1 : 0;
}

void TerminalProgress::show(const char *texto)
{
    if (!m_terminal)
        return;
    // No newline, so the next text can overwrite this one.
    std::fprintf(stderr, "%serp-host: %s", ClearLine, texto);
    std::fflush(stderr);
    m_shown = true;
}
