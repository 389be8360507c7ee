/*
 * Shows a TDataSource as a read-only table and keeps a current cell across its refreshes. Each
 * refreshed signal leads to sourceRefreshed, which prepares columns and current cell and then
 * emits afterRefresh for the owner. Clicks on a title are only passed on as titleClick; the
 * sorting is done elsewhere.
 */
#include "TDBGrid.h"

#include "TDataSource.h"

#include <QHeaderView>

TDBGrid::TDBGrid(QWidget *parent) : QTableView(parent)
{
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(true);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    QFont titles = horizontalHeader()->font();
    titles.setBold(true);
    horizontalHeader()->setFont(titles);
    verticalHeader()->setDefaultSectionSize(18);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TDBGrid::titleClick);
}

// The source is not owned and may be null, which leaves a grid without columns.
void TDBGrid::setDataSource(TDataSource *source)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    setModel(source);
    if (source)
        connect(source, &TDataSource::refreshed, this, &TDBGrid::sourceRefreshed);
    sourceRefreshed();
}

// Runs after the model reset, which has cleared the current cell. Columns hidden by the owner are
// shown again here, so hiding has to be repeated on afterRefresh.
void TDBGrid::sourceRefreshed()
{
    for (int c = 0; c < fieldCount(); ++c)
        setColumnHidden(c, false);
    if (m_source && m_source->rowCount() > 0)
        setCurrentIndex(m_source->index(0, 0));
    resizeColumnsToContents();
    emit afterRefresh();
}

int TDBGrid::fieldCount() const
{
    return m_source ? m_source->fieldCount() : 0;
}

QString TDBGrid::columnFieldName(int column) const
{
    return m_source ? m_source->fieldName(column) : QString();
}

// Gives 0 without a current cell, whereas currentRow gives -1.
int TDBGrid::selectedIndex() const
{
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

void TDBGrid::setSelectedIndex(int column)
{
    if (!m_source || column < 0 || column >= fieldCount())
        return;
    // Only the column moves; the current row is kept.
    const int row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (m_source->rowCount() > 0)
        setCurrentIndex(m_source->index(row, column));
}

int TDBGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}
