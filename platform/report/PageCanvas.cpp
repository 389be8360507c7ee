#include "PageCanvas.h"

#include "Document.h"
#include "PagePainter.h"

#include <QPainter>

namespace report {

PageCanvas::PageCanvas(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    setPalette(pal);
}

void PageCanvas::show(const Document *doc, int pageIndex, double pixelsPerMm, int margin)
{
    m_doc = doc;
    m_pageIndex = pageIndex;
    m_pixelsPerMm = pixelsPerMm;
    m_margin = margin;
    QSize size(2 * margin, 2 * margin);
    if (doc) {
        const QSizeF paper = doc->page.paperSize();
        size += QSize(qRound(paper.width() * pixelsPerMm), qRound(paper.height() * pixelsPerMm));
    }
    resize(size);
    update();
}

QRect PageCanvas::pageRect() const
{
    return rect().adjusted(m_margin, m_margin, -m_margin, -m_margin);
}

void PageCanvas::paintEvent(QPaintEvent *)
{
    if (!m_doc || m_pageIndex < 0)
        return;
    QPainter painter(this);
    const QRect page = pageRect();
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(page, palette().color(QPalette::Base));
    PagePainter::paint(*m_doc, m_pageIndex, painter, m_pixelsPerMm, page.topLeft());
    paintMarks(painter, page.topLeft());
}

void PageCanvas::setMarks(const Marks &marks)
{
    m_marks = marks;
    update();
}

void PageCanvas::paintMarks(QPainter &painter, QPointF origin)
{
    auto onScreen
        = [&](const QRectF &mm) { return QRectF(origin + mm.topLeft() * m_pixelsPerMm, mm.size() * m_pixelsPerMm); };
    painter.setPen(Qt::NoPen);
    if (!m_marks.selection.isNull()) {
        painter.setBrush(QColor(0, 120, 215, 45));
        painter.drawRect(onScreen(m_marks.selection));
    }
    painter.setBrush(QColor(255, 215, 0, 90));
    for (const QRectF &r : m_marks.found)
        painter.drawRect(onScreen(r));
    if (!m_marks.current.isNull()) {
        painter.setBrush(QColor(255, 140, 0, 110));
        painter.setPen(QPen(QColor(200, 90, 0), 1));
        painter.drawRect(onScreen(m_marks.current));
    }
}

} // namespace report
