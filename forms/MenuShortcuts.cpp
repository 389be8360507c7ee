#include "MenuShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

MenuShortcuts::MenuShortcuts(QWidget *form) : QObject(form), m_form(form)
{
    watch(form);
}

void MenuShortcuts::watch(QObject *object)
{
    if (!object->isWidgetType())
        return;
    object->installEventFilter(this);
    for (QObject *child : object->children())
        watch(child);
}

void MenuShortcuts::setPopupMenu(QWidget *widget, QMenu *menu)
{
    m_menus.insert(widget, menu);
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, menu,
            [widget, menu](const QPoint &at) { menu->popup(widget->mapToGlobal(at)); });
}

QKeySequence MenuShortcuts::keyOf(const QKeyEvent *event)
{
    // The keypad's Enter is the same key 13 for the forms.
    const int key = event->key() == Qt::Key_Enter ? Qt::Key_Return : event->key();
    return QKeySequence(QKeyCombination(event->modifiers() & ~Qt::KeypadModifier, Qt::Key(key)));
}

QAction *MenuShortcuts::actionFor(QWidget *widget, const QKeySequence &key) const
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (QMenu *menu = m_menus.value(w)) {
            for (QAction *action : menu->actions())
                if (action->isEnabled() && !action->isSeparator() && action->shortcut() == key)
                    return action;
        }
        if (w == m_form)
            break;
    }
    return nullptr;
}

bool MenuShortcuts::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        watch(static_cast<QChildEvent *>(event)->child());
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    // A key travels up from the focused control; it is routed once, where it starts.
    QWidget *focused = QApplication::focusWidget();
    if (watched != (focused ? static_cast<QObject *>(focused) : m_form))
        return false;
    // A dialog opened from the form (file, print, message, calendar pop-up) is a child of
    // the form but a window of its own: its keys are its own, as in any other program.
    if (static_cast<QWidget *>(watched)->window() != m_form)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    QAction *action = actionFor(static_cast<QWidget *>(watched), keyOf(key));
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep the key from Qt's own shortcuts (a dialog's default button) when a menu wants it.
        if (action)
            event->accept();
        return false;
    }
    if (action) {
        action->trigger();
        return true;
    }
    return m_preview && m_preview(static_cast<QWidget *>(watched), key);
}
