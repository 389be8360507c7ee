/*
 * Puts black lines and coloured glyph runs on a borrowed QPainter, which must outlive the surface.
 * Lines and runs share the painter's one pen, and m_color tracks the colour the last run left in
 * it.
 */
#include "PainterSurface.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>
#include <QRawFont>

namespace report {

PainterSurface::PainterSurface(QPainter &painter) : m_painter(painter)
{
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, true);
    m_painter.setRenderHint(QPainter::TextAntialiasing, true);
}

PainterSurface::~PainterSurface()
{
    m_painter.restore();
}

int PainterSurface::dpi() const
{
    return m_painter.device() ? m_painter.device()->logicalDpiY() : 72;
}

QRawFont PainterSurface::rawFont(const QFont &font)
{
    return QRawFont::fromFont(m_painter.device() ? QFont(font, m_painter.device()) : font);
}

double PainterSurface::ascent(const QFont &font, const QRawFont &) const
{
    return QFontMetricsF(font, m_painter.device()).ascent();
}

void PainterSurface::drawLine(const QLineF &line, double width)
{
    QPen pen(Qt::black);
    pen.setWidthF(width);
    pen.setCapStyle(Qt::FlatCap);
    m_painter.setPen(pen);
    // An invalid colour equals no run's colour: the pen is now the line's, so the next run sets
    // its own, even a black one.
    m_color = QColor();
    m_painter.drawLine(line);
}

void PainterSurface::drawGlyphRun(QPointF baseline, const QGlyphRun &run, const QColor &color, double xScale)
{
    // Setting a pen costs more than a glyph run of a few characters: only when it changes.
    if (color != m_color) {
        m_color = color;
        m_painter.setPen(color);
    }
    if (xScale == 1) {
        m_painter.drawGlyphRun(baseline, run);
        return;
    }
    // Moving the origin to the baseline first keeps the run's left end in place: 40 pixels at 0.75
    // end at 30. The pen was set before save(), so restore() leaves it matching m_color.
    m_painter.save();
    m_painter.translate(baseline);
    m_painter.scale(xScale, 1);
    m_painter.drawGlyphRun(QPointF(0, 0), run);
    m_painter.restore();
}

} // namespace report
