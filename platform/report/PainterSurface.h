#pragma once

#include "PageSurface.h"

class QPainter;

namespace report {

// A page drawn through a QPainter: the viewer, the printer, the thumbnails and Qt's PDF
// writer. The painter's state is saved on construction and restored on destruction.
class PainterSurface : public PageSurface {
public:
    explicit PainterSurface(QPainter &painter);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface &) = delete;
    PainterSurface &operator=(const PainterSurface &) = delete;

    int dpi() const override;
    QRawFont rawFont(const QFont &font) override;
    double ascent(const QFont &font, const QRawFont &raw) const override;
    void drawLine(const QLineF &line, double width) override;
    void drawGlyphRun(QPointF baseline, const QGlyphRun &run, const QColor &color, double xScale) override;

private:
    QPainter &m_painter;
    QColor m_color;
};

} // namespace report
