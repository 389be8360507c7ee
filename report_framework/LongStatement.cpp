/*
 * Keeps a report window responsive while a database statement holds up its caller. run() executes
 * the statement, m_pump calls pump() meanwhile to turn the event loop, and an application-wide
 * event filter decides which input gets through. Cancelar, Esc and closing the window all end in
 * m_pump.cancel(), and run() turns that state into ui::Abort.
 */
#include "LongStatement.h"

#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/ui/Abort.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr QSize CancelSize(75, 25);
constexpr int CancelMargin = 8;

// Paint, timer and mouse-move events are not listed, so they are still delivered.
bool isUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

} // namespace

LongStatement::LongStatement(QWidget *window, const db::Database *database)
    : m_window(window),
      m_cancel(new QPushButton(QStringLiteral("Cancelar"), window)),
      m_pump(database, [this] { pump(); })
{
    m_cancel->setObjectName(QStringLiteral("B_Cancelar"));
    m_cancel->setToolTip(QStringLiteral("Interromper a consulta (Esc)"));
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_pump.cancel(); });
    // With an inactive pump no filter is installed, so no input is dropped.
    if (m_pump.active())
        QCoreApplication::instance()->installEventFilter(this);
}

LongStatement::~LongStatement()
{
    QCoreApplication::instance()->removeEventFilter(this);
    delete m_cancel;
}

void LongStatement::run(const std::function<void()> &statement)
{
    try {
        statement();
    } catch (const db::DatabaseError &) {
        // After a cancel the error counts as its consequence; otherwise it is a real failure and
        // goes on to the caller.
        if (m_pump.cancelled())
            throw ui::Abort();
        throw;
    }
    // A statement can also end normally after a cancel was asked for; its result is abandoned all
    // the same.
    if (m_pump.cancelled())
        throw ui::Abort();
}

void LongStatement::pump()
{
    // Shown once the statement has lasted a moment; a quick one never shows it.
    if (!m_cancel->isVisible()) {
        // Bottom right corner: in an 800x600 window the button goes to (717, 567).
        m_cancel->setGeometry(QRect(QPoint(m_window->width() - CancelSize.width() - CancelMargin,
                                           m_window->height() - CancelSize.height() - CancelMargin),
                                    CancelSize));
        m_cancel->show();
        m_cancel->raise();
    }
    QCoreApplication::processEvents();
}

bool LongStatement::insideWindow(QObject *object) const
{
    for (QObject *o = object; o; o = o->parent())
        if (o == m_window)
            return true;
    return false;
}

bool LongStatement::eventFilter(QObject *watched, QEvent *event)
{
    // A shortcut may belong to an action of any window: none runs meanwhile.
    if (event->type() == QEvent::Shortcut)
        return true;
    // The window system's own objects pass on what they receive to the widgets, where it is judged.
    if (!watched->isWidgetType() || !isUserInput(event->type()))
        return false;
    // Tested first, or the final return would swallow the clicks on Cancelar.
    if (watched == m_cancel)
        return false;
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape
        && insideWindow(watched)) {
        m_pump.cancel();
        return true;
    }
    if (event->type() == QEvent::Close && watched == m_window) {
        m_pump.cancel();
        // The window must stay open, since run() is still on the stack beneath this event.
        event->ignore();
        return true;
    }
    return true;
}
