/*
 * Chooses a visible top-level window for a dialog to open over, and centres windows on their
 * screen by their outer frame.
 */
#include "WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

namespace ui {

namespace {

QWidget *shownWindow(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

} // namespace

QWidget *WindowPlacement::anchorFor(QWidget *parent)
{
    if (QWidget *window = shownWindow(parent))
        return window;
    if (QWidget *window = shownWindow(QApplication::activeModalWidget()))
        return window;
    return shownWindow(QApplication::activeWindow());
}

void WindowPlacement::centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // move() positions a top-level window by its frame's corner, so the centred frame's corner is
    // passed as it is.
    window->move(frame.topLeft());
}

} // namespace ui
