#pragma once

#include <QFont>

namespace ui {

// The forms' font, "MS Sans Serif" at a pixel height. Linux machines rarely have it, and
// the substitute fontconfig picks can be much wider; Liberation Sans (always installed
// with the report fonts) keeps the widths the forms were laid out for.
class FormFont {
public:
    static QFont msSansSerif(int pixelSize, bool bold = false);
};

} // namespace ui
