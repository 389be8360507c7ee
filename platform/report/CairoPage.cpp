/*
 * Records drawing as a list of calls that replay() later issues on a real context. Segments and
 * glyphs pile up in two arrays of their own, and a stroke or show call takes the stretch added
 * since the last one of its sort. A call stores that stretch as an index and a count, since
 * growing the arrays may move their elements.
 */
#include "CairoPage.h"

namespace report {

void CairoPage::setColor(QRgb rgba)
{
    Call call{Kind::Color};
    call.rgba = rgba;
    m_calls.push_back(call);
}

void CairoPage::setFont(cairo_font_face_t *face, double pixelSize)
{
    Call call{Kind::Font};
    call.face = face;
    call.a = pixelSize;
    m_calls.push_back(call);
}

void CairoPage::setLineWidth(double width)
{
    Call call{Kind::LineWidth};
    call.a = width;
    m_calls.push_back(call);
}

void CairoPage::addSegment(const QLineF &line)
{
    m_segments.push_back(line);
}

// With 4 shown and 7 held, the call gets first 4 and count 3, and shown becomes 7, so the next
// call starts after them.
CairoPage::Call CairoPage::held(Kind kind, std::size_t &shown, std::size_t size)
{
    Call call{kind};
    call.first = shown;
    call.count = size - shown;
    shown = size;
    return call;
}

void CairoPage::stroke()
{
    m_calls.push_back(held(Kind::Stroke, m_segmentsShown, m_segments.size()));
}

void CairoPage::showGlyphs()
{
    m_calls.push_back(held(Kind::Glyphs, m_glyphsShown, m_glyphs.size()));
}

void CairoPage::showGlyphsScaled(QPointF origin, double xScale)
{
    // Recorded as a plain show first, which claims the glyph range; the call just pushed is then
    // changed in kind.
    showGlyphs();
    Call &call = m_calls.back();
    call.kind = Kind::ScaledGlyphs;
    call.a = origin.x();
    call.b = origin.y();
    call.c = xScale;
}

void CairoPage::replay(cairo_t *cr) const
{
    for (const Call &call : m_calls)
        replayCall(cr, call);
}

void CairoPage::replayCall(cairo_t *cr, const Call &call) const
{
    switch (call.kind) {
    case Kind::Color:
        cairo_set_source_rgba(cr, qRed(call.rgba) / 255.0, qGreen(call.rgba) / 255.0, qBlue(call.rgba) / 255.0,
                              qAlpha(call.rgba) / 255.0);
        return;
    case Kind::Font:
        cairo_set_font_face(cr, call.face);
        cairo_set_font_size(cr, call.a);
        return;
    case Kind::LineWidth:
        cairo_set_line_width(cr, call.a);
        return;
    case Kind::Stroke:
        for (std::size_t i = call.first; i < call.first + call.count; ++i) {
            cairo_move_to(cr, m_segments[i].x1(), m_segments[i].y1());
            cairo_line_to(cr, m_segments[i].x2(), m_segments[i].y2());
        }
        cairo_stroke(cr);
        return;
    case Kind::Glyphs:
        cairo_show_glyphs(cr, m_glyphs.data() + call.first, int(call.count));
        return;
    case Kind::ScaledGlyphs:
        cairo_save(cr);
        cairo_translate(cr, call.a, call.b);
        cairo_scale(cr, call.c, 1);
        cairo_show_glyphs(cr, m_glyphs.data() + call.first, int(call.count));
        cairo_restore(cr);
        return;
    }
}

void CairoPage::clear()
{
    m_calls.clear();
    m_segments.clear();
    m_glyphs.clear();
    // The counters go back with the arrays: left above the new size, they would make size - shown
    // in held() wrap round.
    m_segmentsShown = 0;
    m_glyphsShown = 0;
}

} // namespace report
