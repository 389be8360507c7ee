#pragma once

#include "Document.h"

#include <QFont>
#include <QPointF>

class QGlyphRun;
class QPainter;
class QRawFont;

namespace report {

class PageSurface;

// The one page-drawing path: the viewer, the printer and the PDF file all draw a page laid
// out again from its state through paint(), so screen and paper cannot drift apart. A
// QPainter is drawn on through PainterSurface; other libraries implement PageSurface.
class PagePainter {
public:
    // Draws page pageIndex with its paper's top left at origin (device pixels) and
    // pixelsPerMm device pixels per millimetre.
    static void paint(const Document &doc, int pageIndex, QPainter &painter, double pixelsPerMm,
                      QPointF origin = QPointF());
    static void paint(const Page &page, const QVector<FontSpec> &fontSpecs, QPainter &painter, double pixelsPerMm,
                      QPointF origin = QPointF());
    static void paint(const Page &page, const QVector<FontSpec> &fontSpecs, PageSurface &surface, double pixelsPerMm,
                      QPointF origin = QPointF());

    // The font a spec prints with: "Arial" is printed with its metric twin Liberation Sans.
    static QFont font(const FontSpec &spec, double pointSize);
    static QString family(const QString &requested);

    // text as one run of font's glyphs, placed by their advances; *advance gets its width. Each
    // text asks the font: pages draw through GlyphTable, which gives the same runs from a table.
    static QGlyphRun glyphRun(const QRawFont &font, const QString &text, double *advance);
};

} // namespace report
