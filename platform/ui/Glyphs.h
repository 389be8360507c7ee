#pragma once

#include <QIcon>

namespace ui {

// The pictures of our buttons, drawn here rather than shipped as files: paging arrows, a
// door, a printer, a screen, a sheet leaving a box and an envelope, all in the navy and
// greys of the tool bars.
class Glyphs {
public:
    enum class Kind { First, Prior, Next, Last, Exit, Print, View, Export, Mail };
    static QIcon icon(Kind kind, int size = 24);
};

} // namespace ui
