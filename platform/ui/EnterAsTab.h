#pragma once

class QKeyEvent;
class QWidget;

namespace ui {

// Enter acts as Tab in parameter windows. The form's key preview hands every key aimed at
// one of its own controls to handleKey before the control gets it: Enter in a single-line
// control is swallowed and the focus moves to the next control in tab order; in a grid it
// moves the current cell one column on (back to the first after the last) and still reaches
// the grid; in a multi-line box it is left alone, so the box starts a new line.
class EnterAsTab {
public:
    // The rule for a key aimed at focused, a control of form; true when the key is consumed.
    static bool handleKey(QWidget *form, QWidget *focused, const QKeyEvent *key);

    // A table that the rule treats like any other control (the component pack's grid):
    // Enter leaves it for the next control instead of walking its columns.
    static void treatAsControl(QWidget *table);

private:
    static bool apply(QWidget *form, QWidget *focused);
};

} // namespace ui
