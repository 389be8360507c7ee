#pragma once

#include <QLineF>
#include <QPointF>
#include <QRgb>

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace report {

// One report page as the cairo calls that draw it, kept so the page can be drawn onto the
// PDF's context later and on another thread: laying the next page out and drawing this one
// then overlap. The calls are replayed in the order they were made, so the page is the one
// the surface would have drawn straight away.
class CairoPage {
public:
    void setColor(QRgb rgba);
    // The face must outlive the replay: the surface's fonts own it until the file is done.
    void setFont(cairo_font_face_t *face, double pixelSize);
    void setLineWidth(double width);
    // A segment of the path the next stroke() draws.
    void addSegment(const QLineF &line);
    void stroke();
    // The glyphs added since the last show draw in one call; with xScale other than 1, from
    // origin in a space narrowed horizontally by xScale (their positions relative to origin).
    // Room for count glyphs at the end of those held, for the caller to fill in.
    cairo_glyph_t *addGlyphs(std::size_t count)
    {
        m_glyphs.resize(m_glyphs.size() + count);
        return m_glyphs.data() + m_glyphs.size() - count;
    }
    void showGlyphs();
    void showGlyphsScaled(QPointF origin, double xScale);

    bool hasSegmentsHeld() const { return m_segments.size() > m_segmentsShown; }
    bool hasGlyphsHeld() const { return m_glyphs.size() > m_glyphsShown; }

    void replay(cairo_t *cr) const;
    // Empty again, keeping the memory for the next page.
    void clear();

private:
    enum class Kind : std::uint8_t { Color, Font, LineWidth, Stroke, Glyphs, ScaledGlyphs };
    struct Call {
        Kind kind;
        QRgb rgba = 0;
        cairo_font_face_t *face = nullptr;
        double a = 0, b = 0, c = 0;       // size; width; origin and scale
        std::size_t first = 0, count = 0; // of the segments or glyphs
    };
    // A call drawing what was added since the last (from shown to size), shown moved past it.
    static Call held(Kind kind, std::size_t &shown, std::size_t size);
    void replayCall(cairo_t *cr, const Call &call) const;

    std::vector<Call> m_calls;
    std::vector<QLineF> m_segments;
    std::vector<cairo_glyph_t> m_glyphs;
    std::size_t m_segmentsShown = 0;
    std::size_t m_glyphsShown = 0;
};

} // namespace report
