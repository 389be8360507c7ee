/*
 * Keeps a list of page miniatures in step with a report that may still be laying out pages.
 * follow() is the only place where the row count changes; data() answers from that count and draws
 * a missing miniature on demand, keeping it in a cache keyed by row. Whatever makes kept
 * miniatures stale must therefore clear the cache in follow().
 */
#include "ThumbnailModel.h"

#include "platform/report/Document.h"
#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"

#include <QPainter>

ThumbnailModel::ThumbnailModel(report::ReportViewer *viewer, QObject *parent)
    : QAbstractListModel(parent), m_viewer(viewer), m_drawn(Kept)
{}

int ThumbnailModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

void ThumbnailModel::follow()
{
    report::Report *shown = m_viewer->report();
    const bool generated = shown && shown->isGenerated();
    const int pages = generated ? shown->document().pageCount() : 0;
    const bool complete = generated && shown->document().isComplete();
    // Fewer pages, or no generated report, means the old rows no longer stand, so views must drop
    // what they hold.
    if (pages < m_rows || (!generated && m_rows > 0)) {
        beginResetModel();
        m_rows = pages;
        m_drawn.clear();
        endResetModel();
    } else if (pages > m_rows) {
        // The last row is inclusive: going from 3 rows to 5 pages inserts rows 3 to 4.
        beginInsertRows(QModelIndex(), m_rows, pages - 1);
        m_rows = pages;
        endInsertRows();
    }
    // Runs once, on the change to complete; the cache is emptied before the signal so that
    // repaints draw anew.
    if (complete && !m_complete && m_rows > 0) {
        m_drawn.clear();
        emit dataChanged(index(0), index(m_rows - 1), {Qt::DecorationRole});
    }
    m_complete = complete;
}

QSize ThumbnailModel::paperSize() const
{
    const QSizeF paper = m_viewer->report()->document().page.paperSize();
    // A 210 by 297 page gives 120 by 170 pixels.
    return QSize(Width, qRound(Width * paper.height() / paper.width()));
}

QPixmap ThumbnailModel::draw(int pageIndex) const
{
    const report::Document &doc = m_viewer->report()->document();
    QPixmap paper(paperSize());
    paper.fill(Qt::white);
    QPainter painter(&paper);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    report::PagePainter::paint(doc, pageIndex, painter, Width / doc.page.paperSize().width());
    ++m_drawings;
    return paper;
}

QVariant ThumbnailModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole)
        return QString::number(index.row() + 1);
    if (role != Qt::DecorationRole)
        return {};
    if (const QPixmap *kept = m_drawn.object(index.row()))
        return *kept;
    const QPixmap drawn = draw(index.row());
    // The cache owns its heap copy and may delete it on a later insert, so callers get a pixmap by
    // value.
    m_drawn.insert(index.row(), new QPixmap(drawn));
    return drawn;
}
