/*
 * Carries out QPainter's drawing as cairo calls. updateState() only stores pen, brush and
 * transform; the drawing methods then save the context, apply the transform, draw and restore, so
 * the matrix, colour and line settings of one call do not reach the next. Paths and closed
 * polygons go through fillAndStroke(), text takes its glyphs from PagePainter and its face from
 * CairoFonts, and pixmaps are drawn as images.
 */
#include "CairoPaintEngine.h"

#include "CairoFonts.h"
#include "PagePainter.h"

#include <QGlyphRun>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QRawFont>
#include <QTextItem>

#include <cstring>
#include <vector>

namespace report {

namespace {

cairo_line_cap_t capOf(Qt::PenCapStyle style)
{
    switch (style) {
    case Qt::SquareCap:
        return CAIRO_LINE_CAP_SQUARE;
    case Qt::RoundCap:
        return CAIRO_LINE_CAP_ROUND;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t joinOf(Qt::PenJoinStyle style)
{
    switch (style) {
    case Qt::BevelJoin:
        return CAIRO_LINE_JOIN_BEVEL;
    case Qt::RoundJoin:
        return CAIRO_LINE_JOIN_ROUND;
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

void addPath(cairo_t *cr, const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element &e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            cairo_move_to(cr, e.x, e.y);
            break;
        case QPainterPath::LineToElement:
            cairo_line_to(cr, e.x, e.y);
            break;
        case QPainterPath::CurveToElement: {
            // Qt stores a cubic curve as three elements: this one holds the first control point,
            // the next two the second control point and the end. Skipping those two keeps the loop
            // on whole curves.
            const QPainterPath::Element &c2 = path.elementAt(i + 1);
            const QPainterPath::Element &end = path.elementAt(i + 2);
            cairo_curve_to(cr, e.x, e.y, c2.x, c2.y, end.x, end.y);
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
}

// A copy cairo owns: a PDF surface may write an image's pixels only when its page ends.
cairo_surface_t *surfaceOf(const QImage &image)
{
    // This format has the layout of CAIRO_FORMAT_ARGB32, premultiplied 32-bit pixels in native
    // byte order, so rows can be copied as they are.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, argb.width(), argb.height());
    cairo_surface_flush(surface);
    unsigned char *to = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (to) {
        // Row by row, because the two images may pad their lines differently.
        for (int y = 0; y < argb.height(); ++y)
            std::memcpy(to + qsizetype(y) * stride, argb.constScanLine(y), size_t(argb.width()) * 4);
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

} // namespace

CairoPaintEngine::CairoPaintEngine(cairo_t *cr, CairoFonts &fonts, int resolution)
    : QPaintEngine(QPaintEngine::AllFeatures), m_cr(cr), m_fonts(fonts), m_resolution(resolution)
{}

bool CairoPaintEngine::begin(QPaintDevice *)
{
    return true;
}

bool CairoPaintEngine::end()
{
    return true;
}

void CairoPaintEngine::updateState(const QPaintEngineState &state)
{
    const DirtyFlags dirty = state.state();
    if (dirty & DirtyPen)
        m_pen = state.pen();
    if (dirty & DirtyBrush)
        m_brush = state.brush();
    if (dirty & DirtyTransform)
        m_transform = state.transform();
}

void CairoPaintEngine::applyTransform()
{
    // Both libraries compute x' = m11 x + m21 y + dx, so the members go over in this order. The
    // matrix is multiplied onto the context's own, which keeps whatever transform the page already
    // had.
    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, m_transform.m11(), m_transform.m12(), m_transform.m21(), m_transform.m22(),
                      m_transform.dx(), m_transform.dy());
    cairo_transform(m_cr, &matrix);
}

void CairoPaintEngine::setSource(const QColor &color)
{
    cairo_set_source_rgba(m_cr, color.redF(), color.greenF(), color.blueF(), color.alphaF());
}

void CairoPaintEngine::fill(cairo_fill_rule_t rule)
{
    if (m_brush.style() == Qt::NoBrush)
        return;
    cairo_set_fill_rule(m_cr, rule);
    setSource(m_brush.color());
    cairo_fill_preserve(m_cr);
}

// Called inside the painter's transform: a pen of a width scales with it, a cosmetic pen is
// as wide on paper whatever the transform, so it is stroked in the page's own pixels.
void CairoPaintEngine::stroke()
{
    if (m_pen.style() == Qt::NoPen)
        return;
    const bool cosmetic = m_pen.isCosmetic() || m_pen.widthF() == 0;
    const double width = m_pen.widthF() > 0 ? m_pen.widthF() : 1;
    if (cosmetic) {
        // Back to the page's matrix by closing the caller's save; the new save keeps the caller's
        // restore paired. The path survives, as cairo does not save it with the state and holds
        // its points already transformed.
        cairo_restore(m_cr);
        cairo_save(m_cr);
    }
    cairo_set_line_width(m_cr, width);
    cairo_set_line_cap(m_cr, capOf(m_pen.capStyle()));
    cairo_set_line_join(m_cr, joinOf(m_pen.joinStyle()));
    cairo_set_miter_limit(m_cr, m_pen.miterLimit());
    std::vector<double> dashes;
    if (m_pen.style() != Qt::SolidLine) {
        // Qt's dashes are in pen widths.
        for (const qreal d : m_pen.dashPattern())
            dashes.push_back(d * width);
    }
    // A pen 3 wide with pattern 4, 2 gives dashes of 12 and gaps of 6; a solid pen passes no
    // entries, which turns dashing off.
    cairo_set_dash(m_cr, dashes.data(), int(dashes.size()), m_pen.dashOffset() * width);
    setSource(m_pen.color());
    cairo_stroke_preserve(m_cr);
}

// Ends what the caller began with cairo_save(). The fill comes first so that the outline lies over
// it, and the path is dropped because a restore would leave it in place.
void CairoPaintEngine::fillAndStroke(cairo_fill_rule_t rule)
{
    fill(rule);
    stroke();
    cairo_new_path(m_cr);
    cairo_restore(m_cr);
}

void CairoPaintEngine::drawPath(const QPainterPath &path)
{
    cairo_save(m_cr);
    applyTransform();
    cairo_new_path(m_cr);
    addPath(m_cr, path);
    fillAndStroke(path.fillRule() == Qt::WindingFill ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
}

void CairoPaintEngine::drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode)
{
    if (pointCount < 1)
        return;
    cairo_save(m_cr);
    applyTransform();
    cairo_new_path(m_cr);
    cairo_move_to(m_cr, points[0].x(), points[0].y());
    for (int i = 1; i < pointCount; ++i)
        cairo_line_to(m_cr, points[i].x(), points[i].y());
    // A polyline stays open and is not filled, whatever the brush.
    if (mode == PolylineMode) {
        stroke();
        cairo_new_path(m_cr);
        cairo_restore(m_cr);
        return;
    }
    cairo_close_path(m_cr);
    fillAndStroke(mode == OddEvenMode ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
}

void CairoPaintEngine::drawTextItem(const QPointF &p, const QTextItem &textItem)
{
    QFont font = textItem.font();
    // A font set in pixels has no point size, so one is worked out for rawFont(): 25 pixels at 300
    // dpi become 6 points, which it turns back into 25.
    if (font.pointSizeF() <= 0)
        font.setPointSizeF(font.pixelSize() * 72.0 / m_resolution);
    const QRawFont raw = m_fonts.rawFont(font, m_resolution);
    double advance = 0;
    const QGlyphRun run = PagePainter::glyphRun(raw, textItem.text(), &advance);
    const QVector<quint32> indexes = run.glyphIndexes();
    const QVector<QPointF> positions = run.positions();
    std::vector<cairo_glyph_t> glyphs;
    glyphs.reserve(size_t(indexes.size()));
    for (qsizetype i = 0; i < indexes.size(); ++i)
        glyphs.push_back({indexes[i], p.x() + positions[i].x(), p.y() + positions[i].y()});
    cairo_save(m_cr);
    applyTransform();
    cairo_set_font_face(m_cr, m_fonts.face(raw));
    cairo_set_font_size(m_cr, raw.pixelSize());
    setSource(m_pen.color());
    cairo_show_glyphs(m_cr, glyphs.data(), int(glyphs.size()));
    cairo_restore(m_cr);
}

void CairoPaintEngine::drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &sr)
{
    drawImage(r, pixmap.toImage(), sr, Qt::AutoColor);
}

void CairoPaintEngine::drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags)
{
    // An empty source would make the scale below divide by zero.
    if (image.isNull() || sr.isEmpty())
        return;
    cairo_surface_t *surface = surfaceOf(image);
    cairo_save(m_cr);
    applyTransform();
    // Points pass through these steps from the last to the first: the source corner goes to the
    // origin, is scaled, then moved to r. A source 100 wide at x 10, drawn 200 wide at x 30,
    // doubles: 10 lands on 30 and 110 on 230.
    cairo_translate(m_cr, r.x(), r.y());
    cairo_scale(m_cr, r.width() / sr.width(), r.height() / sr.height());
    cairo_translate(m_cr, -sr.x(), -sr.y());
    cairo_set_source_surface(m_cr, surface, 0, 0);
    cairo_rectangle(m_cr, sr.x(), sr.y(), sr.width(), sr.height());
    cairo_fill(m_cr);
    cairo_restore(m_cr);
    // Gives up only this reference; cairo keeps its own for as long as the PDF needs the pixels.
    cairo_surface_destroy(surface);
}

} // namespace report
