#pragma once

#include <QBrush>
#include <QPaintEngine>
#include <QPen>
#include <QTransform>

#include <cairo.h>

class QPainterPath;

namespace report {

class CairoFonts;

// A QPainter's drawing put onto a cairo context: for a page drawn with a QPainter (the chart's)
// in a PDF that cairo writes. Paths, polygons, solid pens and brushes, text and images; text
// is drawn as glyphs of the fonts CairoFonts embeds, so it stays searchable. Gradients and
// patterns are drawn in their first colour and clipping is not applied: nothing of ours uses
// them. A cosmetic pen is a pixel of the page's resolution wide: cairo draws nothing for a zero
// width, which Qt's writer leaves to the viewer.
class CairoPaintEngine : public QPaintEngine {
public:
    CairoPaintEngine(cairo_t *cr, CairoFonts &fonts, int resolution);

    bool begin(QPaintDevice *device) override;
    bool end() override;
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &state) override;

    void drawPath(const QPainterPath &path) override;
    void drawPolygon(const QPointF *points, int pointCount, PolygonDrawMode mode) override;
    void drawTextItem(const QPointF &p, const QTextItem &textItem) override;
    void drawPixmap(const QRectF &r, const QPixmap &pixmap, const QRectF &sr) override;
    void drawImage(const QRectF &r, const QImage &image, const QRectF &sr, Qt::ImageConversionFlags flags) override;

private:
    void applyTransform();
    void setSource(const QColor &color);
    void fill(cairo_fill_rule_t rule);
    void stroke();
    void fillAndStroke(cairo_fill_rule_t rule);

    cairo_t *m_cr;
    CairoFonts &m_fonts;
    int m_resolution;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
};

} // namespace report
