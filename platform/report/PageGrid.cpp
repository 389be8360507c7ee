/*
 * Computes where equal-sized pages lie in rows and columns, and which page lies at a point. Page
 * indexes are absolute, starting at m_first, while rows and columns count from 0.
 */
#include "PageGrid.h"

#include <algorithm>

namespace report {

PageGrid::PageGrid(QSize page, int first, int count, int columns, int margin)
    : m_page(page), m_first(first), m_count(std::max(0, count)), m_columns(std::max(1, columns)), m_margin(margin)
{}

int PageGrid::columnsFor(int width, int pageWidth, int margin)
{
    if (pageWidth <= 0)
        return 1;
    // Three pages need three widths but two gaps; adding one Gap to the room makes the division
    // exact.
    return std::max(1, (width - 2 * margin + Gap) / (pageWidth + Gap));
}

int PageGrid::rows() const
{
    // Rounds up: 7 pages in 3 columns take 3 rows.
    return (m_count + m_columns - 1) / m_columns;
}

QSize PageGrid::size() const
{
    const int across = std::min(std::max(1, m_count), m_columns);
    const int down = std::max(1, rows());
    return QSize(2 * m_margin + across * m_page.width() + (across - 1) * Gap,
                 2 * m_margin + down * m_page.height() + (down - 1) * Gap);
}

int PageGrid::rowOf(int index) const
{
    return (index - m_first) / m_columns;
}

int PageGrid::rowTop(int row) const
{
    return m_margin + row * (m_page.height() + Gap);
}

QRect PageGrid::pageRect(int index) const
{
    const int column = (index - m_first) % m_columns;
    return QRect(QPoint(m_margin + column * (m_page.width() + Gap), rowTop(rowOf(index))), m_page);
}

int PageGrid::rowAt(int y) const
{
    const int pitch = std::max(1, m_page.height() + Gap);
    // Adding Gap gives the space above a row to that row.
    const int row = (y - m_margin + Gap) / pitch;
    return std::clamp(y < m_margin - Gap ? 0 : row, 0, std::max(0, rows() - 1));
}

int PageGrid::pageAt(QPoint point) const
{
    if (m_count == 0)
        return -1;
    const int pitch = m_page.width() + Gap;
    const int x = point.x() - m_margin;
    // Division truncates towards zero, so a point left of the margin would otherwise land in
    // column 0.
    const int column = x < 0 ? -1 : x / std::max(1, pitch);
    if (column < 0 || column >= m_columns)
        return -1;
    const int index = m_first + rowAt(point.y()) * m_columns + column;
    // Rejects gaps, margins and the empty places of the last row.
    if (index >= m_first + m_count || !pageRect(index).contains(point))
        return -1;
    return index;
}

} // namespace report
