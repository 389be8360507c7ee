#pragma once

class QWidget;

namespace ui {

// Where the module's dialogs open. A message belongs over the window the user works in; a
// hidden owner (the module's owner object, a form kept only for its operations) is no
// place to centre on, since Qt would centre over its never-shown geometry at the top left.
class WindowPlacement {
public:
    // The window to centre a message over: the parent's window when it is on screen, else
    // the modal or active window, else none (then the message is centred on the screen).
    static QWidget *anchorFor(QWidget *parent);

    // Centres a top-level window, frame included, on its screen's available area.
    static void centreOnScreen(QWidget *window);
};

} // namespace ui
