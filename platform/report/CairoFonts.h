#pragma once

#include "platform/i18n/ModuleTranslator.h"

#include <QByteArray>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QVector>

#include <cairo.h>

class QFont;

namespace report {

// The fonts a cairo surface draws with. Each QFont is looked up with fontconfig (as Qt looks
// it up) and its file is loaded twice over: as a QRawFont, which gives PagePainter the glyph
// indices and advances, and as a cairo font face, which draws and embeds those glyphs. Both
// read the same file, so an index always names the same glyph.
class CairoFonts {
    COMPRAS_TR_FUNCTIONS(CairoFonts)

public:
    CairoFonts() = default;
    ~CairoFonts();
    CairoFonts(const CairoFonts &) = delete;
    CairoFonts &operator=(const CairoFonts &) = delete;

    // The font at its point size on a device of dpi dots an inch.
    QRawFont rawFont(const QFont &font, int dpi);
    // The cairo face of a raw font this object made; null for any other.
    cairo_font_face_t *face(const QRawFont &raw) const;

private:
    struct File {
        QByteArray data;
        cairo_font_face_t *face = nullptr;
    };
    struct Loaded {
        QRawFont raw;
        cairo_font_face_t *face = nullptr;
    };
    static QByteArray fileOf(const QFont &font);
    File &file(const QByteArray &path);

    QHash<QByteArray, File> m_files;
    QHash<QString, Loaded> m_loaded; // by family, weight, style and pixel size
};

} // namespace report
