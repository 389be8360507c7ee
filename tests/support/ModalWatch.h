#pragma once

#include <QApplication>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace testsupport {

// Acts on the next modal window of a kind once it is ready, from the event loop its
// blocking open runs; the action is expected to close it. When the window never comes, a
// check inside the action fails, or the window stays open after it, every modal window
// still open is closed, so the blocking open returns and the test fails at once with the
// reason instead of waiting for the harness's time-out.
class ModalWatch : public QObject {
public:
    // `ready` returns the window to act on, or nullptr while there is none yet.
    ModalWatch(QString what, std::function<QWidget *()> ready, std::function<void(QWidget *)> act,
               int timeoutMs = DefaultTimeoutMs);
    ~ModalWatch() override;
    ModalWatch(const ModalWatch &) = delete;
    ModalWatch &operator=(const ModalWatch &) = delete;

    // The action ran to its end without a failed check and the window has closed.
    bool done() const;
    // Why not, for QVERIFY2; empty when done.
    QString failure() const;

    static constexpr int DefaultTimeoutMs = 60000;

private:
    void poll();
    void giveUp(const QString &why);

    QString m_what;
    std::function<QWidget *()> m_ready;
    std::function<void(QWidget *)> m_act;
    QTimer m_timer;
    int m_timeoutMs;
    qint64 m_deadline;
    QPointer<QWidget> m_window;
    bool m_acted = false;
    QString m_failure;
};

// The active modal window when it is a W and `ready` holds for it.
template <class W>
std::unique_ptr<ModalWatch> whenModal(const QString &what, std::function<bool(W *)> ready, std::function<void(W *)> act,
                                      int timeoutMs = ModalWatch::DefaultTimeoutMs)
{
    return std::make_unique<ModalWatch>(
        what,
        [ready = std::move(ready)]() -> QWidget * {
            auto *w = qobject_cast<W *>(QApplication::activeModalWidget());
            return w && (!ready || ready(w)) ? w : nullptr;
        },
        [act = std::move(act)](QWidget *w) { act(static_cast<W *>(w)); }, timeoutMs);
}

// Closes every modal window still open (rejecting dialogs), the innermost first.
void closeModalWindows();

} // namespace testsupport
