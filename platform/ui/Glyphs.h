#pragma once

#include <QIcon>

namespace ui {

// The pictures of our buttons, drawn here rather than shipped as files: paging arrows, a
// door, a printer, a screen, a sheet leaving a box, an envelope, a magnifier, a written
// sheet and a bar chart, all in the navy and greys of the tool bars.
class Glyphs {
public:
    enum class Kind { First, Prior, Next, Last, Exit, Print, View, Export, Mail, Search, Details, Chart };
    // One icon per picture and size for the whole process. The icon engine keeps the pixmaps
    // it paints in the process-wide pixmap cache under the icon's own key, so icons drawn
    // anew for every window would fill that cache a window at a time.
    static QIcon icon(Kind kind, int size = 24);
    // Drops the icons (LibExit); windows that still show one keep their copy.
    static void release();
};

} // namespace ui
