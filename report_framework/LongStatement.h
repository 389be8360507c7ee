#pragma once

#include "platform/db/StatementPump.h"
#include "platform/ui/HourglassGuard.h"

#include <QObject>

#include <functional>

namespace db {
class Database;
}
class QPushButton;
class QWidget;

// A report window's long statement: the hourglass, and while the statement runs the window
// repaints and offers "Cancelar" (Esc does the same). Every other click or key meanwhile is
// dropped, so nothing else can start on the connection the statement is using; closing the
// window counts as Cancelar. A cancelled statement ends the caller's handler with a silent
// cancellation, leaving the window as it was.
class LongStatement : public QObject {
    Q_OBJECT
public:
    LongStatement(QWidget *window, const db::Database *database);
    ~LongStatement() override;

    // Runs the statement (opening a query, say); throws ui::Abort when it was cancelled.
    void run(const std::function<void()> &statement);

    QPushButton *cancelButton() const { return m_cancel; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void pump();
    bool insideWindow(QObject *object) const;

    QWidget *m_window;
    ui::HourglassGuard m_hourglass;
    QPushButton *m_cancel;
    db::StatementPump m_pump;
};
