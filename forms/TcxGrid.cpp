/*
 * Stacks a read-only table view, selecting one whole row at a time, above a 20-pixel strip whose
 * label lines up with one column. setDataSource and setFooterCount each store their part and call
 * rebuild, which applies the columns and rewrites the footer text, and the source's refreshed
 * signal runs it again. placeFooter then positions the label, also after a header section is
 * resized or moved.
 */
#include "TcxGrid.h"

#include "TDataSource.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/ui/EnterAsTab.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

TcxGrid::TcxGrid(QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_view = new QTableView(this);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setWordWrap(false);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->verticalHeader()->hide();
    ui::EnterAsTab::treatAsControl(m_view);
    m_view->verticalHeader()->setDefaultSectionSize(18);
    column->addWidget(m_view, 1);

    auto *footerRow = new QWidget(this);
    footerRow->setFixedHeight(20);
    footerRow->setAutoFillBackground(true);
    // The label sits in no layout: placeFooter sets its geometry by hand inside footerRow.
    m_footer = new QLabel(footerRow);
    m_footer->setObjectName(QStringLiteral("footer"));
    m_footer->setAlignment(Qt::AlignVCenter | Qt::AlignRight);
    column->addWidget(footerRow);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionResized, this, &TcxGrid::placeFooter);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionMoved, this, &TcxGrid::placeFooter);
}

void TcxGrid::setDataSource(TDataSource *source, const QVector<Column> &columns)
{
    m_source = source;
    m_columns = columns;
    for (const Column &c : columns)
        source->setDisplayLabel(c.field, c.caption);
    m_view->setModel(source);
    connect(source, &TDataSource::refreshed, this, &TcxGrid::rebuild);
    rebuild();
}

void TcxGrid::setFooterCount(const QString &field, const QString &prefix)
{
    m_countField = field;
    m_prefix = prefix;
    // Without a source this does nothing yet; the stored field and prefix take effect when
    // setDataSource rebuilds.
    rebuild();
}

int TcxGrid::count() const
{
    // A missing source or unknown field gives a negative index, so the loop never starts and the
    // count is 0.
    const int column = m_source ? m_source->fieldIndex(m_countField) : -1;
    int n = 0;
    for (int row = 0; column >= 0 && row < m_source->rowCount(); ++row)
        if (!m_source->value(row, column).isNull())
            ++n;
    return n;
}

QString TcxGrid::footerText() const
{
    return m_footer->text();
}

// Only the chosen columns show, in their order, with their widths.
void TcxGrid::rebuild()
{
    if (!m_source)
        return;
    QHeaderView *header = m_view->horizontalHeader();
    // Hiding everything first keeps fields that no chosen column names out of sight.
    for (int c = 0; c < m_source->fieldCount(); ++c)
        m_view->setColumnHidden(c, true);
    int visual = 0;
    for (const Column &column : m_columns) {
        const int logical = m_source->fieldIndex(column.field);
        if (logical < 0)
            continue;
        m_view->setColumnHidden(logical, false);
        // Columns fill up from the left: for logical fields 4 then 0, field 4 moves to position 0
        // and field 0 to position 1. An unknown field is skipped above without using up a
        // position.
        header->moveSection(header->visualIndex(logical), visual++);
        if (column.width > 0)
            m_view->setColumnWidth(logical, column.width);
    }
    m_footer->setText(m_prefix + i18n::ModuleLocale::locale().toString(count()));
    placeFooter();
}

void TcxGrid::placeFooter()
{
    const int logical = m_source ? m_source->fieldIndex(m_countField) : -1;
    if (logical < 0)
        return;
    QHeaderView *header = m_view->horizontalHeader();
    // The section position is relative to the viewport, so the view's frame is added to reach the
    // footer row's coordinates.
    const int left = m_view->frameWidth() + header->sectionViewportPosition(logical);
    // Text wider than its column is not cut to it: a 60-pixel column with an 85-pixel text gives
    // an 85-pixel label.
    m_footer->setGeometry(left, 0, std::max(header->sectionSize(logical), m_footer->sizeHint().width()), 20);
}
