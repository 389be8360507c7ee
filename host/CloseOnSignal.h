#pragma once

#include <QObject>

#include <csignal>

class QSocketNotifier;

// While the host shows the module's windows, SIGTERM (kill, a session ending) and SIGHUP
// (its terminal closed) close them as the user would, from the event loop, so that the
// windows return, LibExit runs and the host ends with the status of that signal instead of
// dying in the middle (with the module's files open and nothing released). A second signal
// ends the process as usual.
class CloseOnSignal : public QObject {
    Q_OBJECT
public:
    CloseOnSignal();
    ~CloseOnSignal() override;
    CloseOnSignal(const CloseOnSignal &) = delete;
    CloseOnSignal &operator=(const CloseOnSignal &) = delete;

    static int signalReceived(); // 0 when none

private:
    static void onSignal(int signal);
    void closeWindows();

    QSocketNotifier *m_notifier = nullptr;
    struct sigaction m_previous[2]{};
};
