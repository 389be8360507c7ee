#pragma once

// The batch export's progress as one line on standard error that rewrites itself, and
// only when standard error is a terminal: a log file or a pipe gets none of it.
class TerminalProgress {
public:
    TerminalProgress();
    ~TerminalProgress(); // clears the line, so what the host prints next starts clean
    TerminalProgress(const TerminalProgress &) = delete;
    TerminalProgress &operator=(const TerminalProgress &) = delete;

    // The module's progress callback (LibProgresso); asks to stop after a Ctrl+C.
    static int callback(void *self, const char *texto);

private:
    void show(const char *texto);

    bool m_terminal;
    bool m_shown = false;
};
