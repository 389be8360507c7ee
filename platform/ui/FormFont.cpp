/*
 * Builds the forms' font from families tried in order, sized in pixels so that the screen's DPI
 * does not scale it.
 */
#include "FormFont.h"

#include <QStringList>

namespace ui {

QFont FormFont::msSansSerif(int pixelSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    f.setStyleHint(QFont::SansSerif);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

} // namespace ui
