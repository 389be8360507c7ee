/*
 * Polls every 10 ms until a window is ready, runs the action on it once, then polls on until that
 * window is gone. The timer fires inside the event loop of the blocking open, which is how poll
 * gets control while the test waits in that call. Failures end in giveUp, which stops the timer,
 * keeps the reason and closes the modal windows.
 */
#include "ModalWatch.h"

#include <QDateTime>
#include <QDialog>
#include <QTest>
#include <QWidget>

namespace testsupport {

ModalWatch::ModalWatch(QString what, std::function<QWidget *()> ready, std::function<void(QWidget *)> act,
                       int timeoutMs)
    : m_what(std::move(what)),
      m_ready(std::move(ready)),
      m_act(std::move(act)),
      m_timeoutMs(timeoutMs),
      m_deadline(QDateTime::currentMSecsSinceEpoch() + timeoutMs)
{
    connect(&m_timer, &QTimer::timeout, this, &ModalWatch::poll);
    m_timer.start(10);
}

ModalWatch::~ModalWatch() = default;

bool ModalWatch::done() const
{
    // The QPointer becomes null when the window is deleted, so a destroyed window counts as
    // closed, like a hidden one.
    return m_acted && m_failure.isEmpty() && (m_window.isNull() || !m_window->isVisible());
}

QString ModalWatch::failure() const
{
    if (done())
        return {};
    if (!m_failure.isEmpty())
        return m_failure;
    return m_acted ? QStringLiteral("%1: still open after acting on it").arg(m_what)
                   : QStringLiteral("%1: never acted on").arg(m_what);
}

void ModalWatch::poll()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_acted) {
        if (done())
            m_timer.stop();
        else if (now >= m_deadline)
            giveUp(QStringLiteral("%1: still open after acting on it").arg(m_what));
        return;
    }
    if (QWidget *window = m_ready()) {
        // The action may open windows of its own: their event loops must not see this watch.
        m_timer.stop();
        m_window = window;
        // A failure recorded before the action is not blamed on it; only a change during the
        // action counts.
        const bool failedBefore = QTest::currentTestFailed();
        m_act(window);
        m_acted = true;
        if (!failedBefore && QTest::currentTestFailed())
            giveUp(QStringLiteral("%1: a check failed while acting on it").arg(m_what));
        else if (!done()) {
            // The window gets a full new time-out to close, however long the wait for it took.
            m_deadline = QDateTime::currentMSecsSinceEpoch() + m_timeoutMs;
            m_timer.start(10);
        }
        return;
    }
    if (now < m_deadline)
        return;
    QWidget *open = QApplication::activeModalWidget();
    giveUp(QStringLiteral("%1: not ready in time; the modal window open is %2")
               .arg(m_what, open ? QStringLiteral("%1 \"%2\"")
                                       .arg(QString::fromLatin1(open->metaObject()->className()), open->windowTitle())
                                 : QStringLiteral("none")));
}

void ModalWatch::giveUp(const QString &why)
{
    m_timer.stop();
    m_failure = why;
    qWarning("%s", qPrintable(why));
    closeModalWindows();
}

void closeModalWindows()
{
    // A window that refuses to close would loop forever; a handful of levels is all a test opens.
    for (int level = 0; level < 8; ++level) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        // A dialog may override reject and a widget may ignore its close event. Hiding it lets the
        // next pass reach the window beneath.
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

} // namespace testsupport
