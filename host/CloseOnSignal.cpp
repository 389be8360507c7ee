#include "CloseOnSignal.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_signal = 0;
int g_pipe[2] = {-1, -1}; // the handler writes, the event loop reads

constexpr int kSignals[2] = {SIGTERM, SIGHUP};

} // namespace

CloseOnSignal::CloseOnSignal()
{
    g_signal = 0;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        while (::read(g_pipe[1], &byte, 1) > 0) {}
        closeWindows();
    });
    struct sigaction action {};
    action.sa_handler = &CloseOnSignal::onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &action, &m_previous[i]);
}

CloseOnSignal::~CloseOnSignal()
{
    if (g_pipe[0] < 0)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &m_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

int CloseOnSignal::signalReceived()
{
    return g_signal;
}

void CloseOnSignal::onSignal(int signal)
{
    g_signal = signal;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

// The innermost modal window first: each one's loop returns to the one below it.
void CloseOnSignal::closeWindows()
{
    while (QWidget *modal = QApplication::activeModalWidget()) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            break; // it would not close: the rest below
    }
    QApplication::closeAllWindows();
    // Windows that only hide stop the host's wait all the same.
    for (QWidget *window : QApplication::topLevelWidgets())
        window->hide();
}
