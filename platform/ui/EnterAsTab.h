#pragma once

#include <QObject>

class QWidget;

namespace ui {

// Enter acts as Tab in parameter windows: seen before the focused control gets it (the
// form's key preview), Enter in a single-line control is swallowed and the focus moves
// to the next control in tab order; in a grid it moves the current cell one column on
// (back to the first after the last) and still reaches the grid; in a multi-line box it
// is left alone, so the box starts a new line.
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    // The filter lives as long as the form and acts only on keys aimed at the form's own
    // controls (not at its pop-ups or at other windows).
    static EnterAsTab *install(QWidget *form);

    // The rule itself, for a key already aimed at focused; true when the key is consumed.
    static bool apply(QWidget *form, QWidget *focused);

    // A table that the rule treats like any other control (the component pack's grid):
    // Enter leaves it for the next control instead of walking its columns.
    static void treatAsControl(QWidget *table);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit EnterAsTab(QWidget *form);
    QWidget *m_form;
};

} // namespace ui
