#pragma once

#include <QString>

#include <array>
#include <memory>

class QGlyphRun;
class QRawFont;

namespace report {

// The glyph and advance of every Latin-1 character in one font at one size, read from the font
// once: a report's texts are Portuguese words and numbers, drawn again each time a page is shown,
// printed or written, and asking the font for each of them cost more than the drawing. A table
// never changes once made, so pages drawn on any thread share it.
class GlyphTable {
public:
    // The table of font's file, style and size, made the first time any page draws with it;
    // null for a font that cannot be read.
    static std::shared_ptr<const GlyphTable> of(const QRawFont &font);

    // The run PagePainter::glyphRun makes of text in font (the font the table was made of), glyph
    // for glyph and position for position; a text beyond Latin-1 is asked of the font itself.
    QGlyphRun run(const QRawFont &font, const QString &text, double *advance) const;

    explicit GlyphTable(const QRawFont &font);

private:
    static QByteArray keyOf(const QRawFont &font);

    static constexpr int Size = 256;
    std::array<quint32, Size> m_glyphs{};
    std::array<double, Size> m_advances{};
    bool m_complete = false; // a font that maps a character to no glyph at all is always asked
};

} // namespace report
