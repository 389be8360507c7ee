/*
 * Mirrors a search run's hits as list rows: the run's signals drive the row count, and a row's
 * text is composed from the hit's page on request.
 */
#include "SearchHitModel.h"

#include "PageSearchRun.h"

#include "platform/report/PageTextSearch.h"

SearchHitModel::SearchHitModel(const PageSearchRun &run, QObject *parent) : QAbstractListModel(parent), m_run(run)
{
    connect(&run, &PageSearchRun::reset, this, [this] {
        beginResetModel();
        m_rows = 0;
        m_pageNo = 0;
        m_page = report::Page();
        endResetModel();
    });
    connect(&run, &PageSearchRun::hitsAdded, this, [this](int first, int last) {
        beginInsertRows(QModelIndex(), first, last);
        // first and last are inclusive row numbers: a batch of 3 to 5 leaves six rows.
        m_rows = last + 1;
        endInsertRows();
    });
}

int SearchHitModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant SearchHitModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows || !m_run.documentAlive())
        return QVariant();
    const report::PageTextSearch::Hit &hit = m_run.hits().at(index.row());
    return QStringLiteral("Pág. %1: %2").arg(hit.page).arg(report::PageTextSearch::lineOf(page(hit.page), hit.text));
}

const report::Page &SearchHitModel::page(int pageNo) const
{
    // Hits count pages from 1, content() from 0, so 0 in m_pageNo matches no hit and forces a
    // read.
    if (pageNo != m_pageNo) {
        m_page = m_run.document()->content(pageNo - 1);
        m_pageNo = pageNo;
    }
    return m_page;
}
