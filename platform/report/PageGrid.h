#pragma once

#include <QRect>
#include <QSize>

namespace report {

// Where pages sit on the viewer's canvas, in pixels: rows of equal pages with a margin of
// background around them and a narrower gap between them. The preview's single page is a
// grid of one; continuous pages are every page laid out so far, as many a row as fit.
class PageGrid {
public:
    static constexpr int Gap = 12; // pixels of background between neighbouring pages

    PageGrid() = default;
    // count pages from index first on, columns to a row.
    PageGrid(QSize page, int first, int count, int columns, int margin);

    // How many pages of pageWidth fit side by side in width, margins included; at least one.
    static int columnsFor(int width, int pageWidth, int margin);

    int first() const { return m_first; }
    int count() const { return m_count; }
    int columns() const { return m_columns; }
    int rows() const;
    QSize pageSize() const { return m_page; }
    QSize size() const; // the whole grid, margins included

    QRect pageRect(int index) const; // index: of the document's pages
    int rowOf(int index) const;
    int rowTop(int row) const;
    // The row at height y; a gap belongs to the row after it. Clamped to the rows there are.
    int rowAt(int y) const;
    // The page under point, or -1 over the background.
    int pageAt(QPoint point) const;

private:
    QSize m_page;
    int m_first = 0;
    int m_count = 0;
    int m_columns = 1;
    int m_margin = 0;
};

} // namespace report
