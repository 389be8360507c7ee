/*
 * Decides what Enter does from the kind of control that has the focus. handleKey filters the key
 * and apply picks the case: a grid steps its current cell, a multi-line box is left alone, and
 * other controls pass the focus on. The result tells the caller whether to swallow the key.
 * treatAsControl marks a table with a dynamic property that apply reads to skip the grid case.
 */
#include "EnterAsTab.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace ui {

namespace {

bool isEnter(const QKeyEvent *key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

bool isMultiLine(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// The grid's next column, wrapping to the first after the last.
void nextColumn(QAbstractItemView *grid)
{
    const QAbstractItemModel *model = grid->model();
    if (!model)
        return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    // With 4 columns, column 2 goes to 3 and column 3 back to 0, in the same row. Without a
    // current cell it starts at row 0, column 0.
    const int column = current.isValid() && current.column() < model->columnCount() - 1 ? current.column() + 1 : 0;
    grid->setCurrentIndex(model->index(row, column));
}

// The next control of the form that Tab would reach, as the dialog's "next control" step.
QWidget *nextInTabOrder(QWidget *form, QWidget *from)
{
    // The focus chain is a ring, so coming back to the start means that no other control
    // qualifies.
    for (QWidget *w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (w->window() == form && w->isVisibleTo(form) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)
            && !w->focusProxy())
            return w;
    }
    return nullptr;
}

} // namespace

void EnterAsTab::treatAsControl(QWidget *table)
{
    table->setProperty("enterAsTabControl", true);
}

bool EnterAsTab::apply(QWidget *form, QWidget *focused)
{
    auto *grid = qobject_cast<QAbstractItemView *>(focused);
    if (grid && !grid->property("enterAsTabControl").toBool()) {
        nextColumn(grid);
        return false; // the grid still gets the key
    }
    if (isMultiLine(focused))
        return false;
    // With no other control to go to, the focus stays put but the key is still consumed.
    if (QWidget *next = nextInTabOrder(form, focused))
        next->setFocus(Qt::TabFocusReason);
    return true;
}

bool EnterAsTab::handleKey(QWidget *form, QWidget *focused, const QKeyEvent *key)
{
    // The keypad's Enter carries KeypadModifier, so that one is ignored; with Shift, Ctrl or Alt
    // the key goes on to the control.
    if (!isEnter(key) || key->modifiers() & ~Qt::KeypadModifier)
        return false;
    return apply(form, focused);
}

} // namespace ui
