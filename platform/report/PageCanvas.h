#pragma once

#include "PageGrid.h"

#include <QPair>
#include <QRectF>
#include <QVector>
#include <QWidget>

class QPainter;

namespace report {

class Document;

// The viewer's inner widget: the background with pages drawn on it where a PageGrid puts
// them. Only the pages that meet the area being repainted are drawn, each laid out again from
// its state, so a canvas over ten thousand pages costs what the few in view cost.
class PageCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PageCanvas(QWidget *parent = nullptr);

    // One page, the canvas as large as the page and its margin.
    void show(const Document *doc, int pageIndex, double pixelsPerMm, int margin);
    // Continuous pages: the canvas keeps its size (the viewport's) and shows the grid from
    // offset on, the grid being taller than any widget may be.
    void showGrid(const Document *doc, const PageGrid &grid, double pixelsPerMm);
    void setOffset(QPoint offset);
    QPoint offset() const { return m_offset; }
    const PageGrid &grid() const { return m_grid; }

    QRect pageRect() const; // the first page of the grid, in the canvas's coordinates
    QRect pageRect(int pageIndex) const;
    int pageAt(QPoint canvasPos) const; // -1 over the background
    double pixelsPerMm() const { return m_pixelsPerMm; }
    qint64 pagesPainted() const { return m_pagesPainted; }

    // Rectangles in mm drawn over the pages: found texts (page number, rect; it may hold the
    // current one), the current one, a picked line.
    struct Marks {
        QVector<QPair<int, QRectF>> found;
        int currentPage = 0;
        QRectF current;
        int selectionPage = 0;
        QRectF selection;
    };
    void setMarks(const Marks &marks);
    const Marks &marks() const { return m_marks; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintPage(QPainter &painter, int pageIndex);
    void paintMarks(QPainter &painter, int pageNo, QPointF origin);

    const Document *m_doc = nullptr;
    PageGrid m_grid;
    QPoint m_offset;
    double m_pixelsPerMm = 1;
    Marks m_marks;
    qint64 m_pagesPainted = 0;
};

} // namespace report
