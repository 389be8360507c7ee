/*
 * Paints the pages a PageGrid places. show and showGrid store the document, scale and grid, and
 * paintEvent turns the exposed area into grid rows and draws the pages that meet it, each with its
 * marks on top. The grid has its own coordinates; m_offset is subtracted to reach the canvas and
 * added to go back. The document is held by pointer and read at each paint, so it must outlive its
 * use here.
 */
#include "PageCanvas.h"

#include "Document.h"
#include "PagePainter.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace report {

namespace {

QSize pagePixels(const Document &doc, double pixelsPerMm)
{
    const QSizeF paper = doc.page.paperSize();
    return QSize(qRound(paper.width() * pixelsPerMm), qRound(paper.height() * pixelsPerMm));
}

} // namespace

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
    m_pixelsPerMm = pixelsPerMm;
    m_offset = QPoint();
    const QSize page = doc ? pagePixels(*doc, pixelsPerMm) : QSize();
    // No document or a negative index gives a grid of zero pages, which paintEvent leaves as plain
    // background.
    m_grid = PageGrid(page, std::max(0, pageIndex), doc && pageIndex >= 0 ? 1 : 0, 1, margin);
    resize(m_grid.size());
    update();
}

void PageCanvas::showGrid(const Document *doc, const PageGrid &grid, double pixelsPerMm)
{
    // Pages laid out since the last call are only added below the others: what is on screen
    // stays and only their rows are drawn, so a layout in progress costs no repaint of the view.
    const bool grown = doc == m_doc && pixelsPerMm == m_pixelsPerMm && grid.pageSize() == m_grid.pageSize()
                       && grid.columns() == m_grid.columns() && grid.first() == m_grid.first()
                       && grid.count() >= m_grid.count();
    // Taken before m_grid is replaced, as it marks where the new pages start.
    const int before = m_grid.count();
    m_doc = doc;
    m_pixelsPerMm = pixelsPerMm;
    m_grid = grid;
    if (!grown) {
        update();
    } else if (grid.count() > before) {
        // Starts at the row of the first new page, which may already hold old ones: with 3 columns
        // and 4 pages before, page offset 4 falls in row 1, so that row is redrawn whole.
        const int top = grid.rowTop(grid.rowOf(grid.first() + before)) - m_offset.y();
        update(QRect(0, top, width(), grid.size().height() - m_offset.y() - top).intersected(rect()));
    }
}

void PageCanvas::setOffset(QPoint offset)
{
    if (offset == m_offset)
        return;
    m_offset = offset;
    update();
}

QRect PageCanvas::pageRect() const
{
    return pageRect(m_grid.first());
}

QRect PageCanvas::pageRect(int pageIndex) const
{
    return m_grid.pageRect(pageIndex).translated(-m_offset);
}

int PageCanvas::pageAt(QPoint canvasPos) const
{
    return m_grid.pageAt(canvasPos + m_offset);
}

void PageCanvas::paintEvent(QPaintEvent *event)
{
    if (!m_doc || m_grid.count() == 0)
        return;
    QPainter painter(this);
    const QRect area = event->rect().translated(m_offset);
    const int firstRow = m_grid.rowAt(area.top());
    const int lastRow = m_grid.rowAt(area.bottom());
    const int end = m_grid.first() + m_grid.count();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < m_grid.columns(); ++column) {
            const int index = m_grid.first() + row * m_grid.columns() + column;
            // The last row may be partly filled, hence the test against end. The extra 3 pixels
            // take in the shadow paintPage draws.
            if (index < end && m_grid.pageRect(index).adjusted(0, 0, 3, 3).intersects(area))
                paintPage(painter, index);
        }
    }
}

void PageCanvas::paintPage(QPainter &painter, int pageIndex)
{
    const QRect page = pageRect(pageIndex);
    painter.fillRect(page.translated(3, 3), QColor(0, 0, 0, 80));
    painter.fillRect(page, palette().color(QPalette::Base));
    // Keeps painter state set while drawing the page from reaching the marks and the next page.
    painter.save();
    PagePainter::paint(*m_doc, pageIndex, painter, m_pixelsPerMm, page.topLeft());
    painter.restore();
    // Marks count pages from 1 and the grid from 0, so a mark page of 0 matches none.
    paintMarks(painter, pageIndex + 1, page.topLeft());
    ++m_pagesPainted;
}

void PageCanvas::setMarks(const Marks &marks)
{
    m_marks = marks;
    update();
}

void PageCanvas::paintMarks(QPainter &painter, int pageNo, QPointF origin)
{
    auto onScreen
        = [&](const QRectF &mm) { return QRectF(origin + mm.topLeft() * m_pixelsPerMm, mm.size() * m_pixelsPerMm); };
    const bool current = m_marks.currentPage == pageNo && !m_marks.current.isNull();
    painter.setPen(Qt::NoPen);
    if (m_marks.selectionPage == pageNo && !m_marks.selection.isNull()) {
        painter.setBrush(QColor(0, 120, 215, 45));
        painter.drawRect(onScreen(m_marks.selection));
    }
    painter.setBrush(QColor(255, 215, 0, 90));
    for (const auto &[page, rect] : m_marks.found) {
        // The current match may also be in found; skipping it keeps two translucent fills from
        // stacking.
        if (page == pageNo && !(current && rect == m_marks.current))
            painter.drawRect(onScreen(rect));
    }
    if (current) {
        painter.setBrush(QColor(255, 140, 0, 110));
        painter.setPen(QPen(QColor(200, 90, 0), 1));
        painter.drawRect(onScreen(m_marks.current));
    }
}

} // namespace report
