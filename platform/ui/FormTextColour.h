#pragma once

#include <QColor>

class QWidget;

namespace ui {

// The colour a form's own texts are drawn in. A palette set on a window gets a cache key that
// no other window shares, and so does every widget inside it; the style keeps the pixmaps it
// paints (combo boxes, frames) in the process-wide pixmap cache under that key. A form that is
// opened a thousand times a day would fill the cache with pixmaps of windows long gone, so a
// form whose texts the application's palette already draws in the colour keeps that palette.
class FormTextColour {
public:
    static void apply(QWidget *form, const QColor &colour);
};

} // namespace ui
