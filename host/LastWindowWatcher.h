#pragma once

#include <QObject>

// Ends the host's event loop once no window is visible any more. The module's windows
// have an owner of their own, so Qt's quit-on-last-window rule (which counts only windows
// without a parent) never fires for them.
class LastWindowWatcher : public QObject {
    Q_OBJECT
public:
    explicit LastWindowWatcher(QObject *parent = nullptr);
    static bool anyWindowVisible();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void check();
    bool m_checkPending = false;
};
