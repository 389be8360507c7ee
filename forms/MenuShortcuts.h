#pragma once

#include <QHash>
#include <QKeySequence>
#include <functional>
#include <QObject>
#include <QMenu>
#include <QPointer>

class QAction;
class QKeyEvent;
class QWidget;

// Popup menus that carry shortcuts, as the forms expect them: a key pressed in a control goes
// to the nearest menu that has an enabled item for it, the control's own menu first, then
// those of the controls around it, the form's last. Qt's own shortcuts cannot express "the
// nearer menu wins" (two matching shortcuts are ambiguous), so the form routes keys itself.
// Only keys aimed at the form's own controls are routed; windows opened from the form keep
// theirs. This is the forms' one key preview: the Enter rule runs behind it too.
class MenuShortcuts : public QObject {
    Q_OBJECT
public:
    explicit MenuShortcuts(QWidget *form);

    // The widget's popup menu: its shortcuts and its context menu.
    void setPopupMenu(QWidget *widget, QMenu *menu);
    QMenu *popupMenu(QWidget *widget) const { return m_menus.value(widget); }

    // Keys no menu claimed, before the control sees them; return true to consume the key.
    using KeyPreview = std::function<bool(QWidget *focused, QKeyEvent *event)>;
    void setKeyPreview(KeyPreview preview) { m_preview = std::move(preview); }

    // The item that a key pressed in that widget triggers, or null.
    QAction *actionFor(QWidget *widget, const QKeySequence &key) const;

    static QKeySequence keyOf(const QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QWidget *m_form;
    QHash<QWidget *, QPointer<QMenu>> m_menus;
    KeyPreview m_preview;
};
