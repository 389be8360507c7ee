#pragma once

#include <QColor>
#include <QLineF>
#include <QPointF>

class QFont;
class QGlyphRun;
class QRawFont;

namespace report {

// What PagePainter draws a page onto: a QPainter (screen, printer, thumbnails, Qt's PDF
// writer) or a PDF library's own surface. The page's drawing stays in PagePainter; a surface
// only knows how to put lines and glyph runs on its device, so the routes cannot drift apart.
class PageSurface {
public:
    virtual ~PageSurface() = default;

    // The resolution point sizes are resolved against.
    virtual int dpi() const = 0;
    // The font as this surface draws it, and its ascent: glyph indices and advances come
    // from the very font file the surface embeds.
    virtual QRawFont rawFont(const QFont &font) = 0;
    virtual double ascent(const QFont &font, const QRawFont &raw) const = 0;

    // A black line with flat caps, width in device pixels.
    virtual void drawLine(const QLineF &line, double width) = 0;
    // A run placed at its baseline; xScale below 1 narrows it horizontally from there.
    virtual void drawGlyphRun(QPointF baseline, const QGlyphRun &run, const QColor &color, double xScale) = 0;
};

} // namespace report
