#include "PageThumbnails.h"

#include "ThumbnailModel.h"

#include "platform/report/ReportViewer.h"

PageThumbnails::PageThumbnails(report::ReportViewer *viewer, QWidget *parent)
    : QListView(parent), m_viewer(viewer), m_model(new ThumbnailModel(viewer, this))
{
    setObjectName(QStringLiteral("PageThumbnails"));
    setModel(m_model);
    // One column of same-sized items: the view asks only for those it shows.
    setUniformItemSizes(true);
    // The page number under its miniature, one column as wide as the panel.
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setIconSize(QSize(ThumbnailModel::Width, ThumbnailModel::Width * 3 / 2));
    setSpacing(4);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setFixedWidth(ThumbnailModel::Width + 60);
    // Pages keep coming while the viewer lays them out; the page count in its status follows.
    // Closed, the panel does nothing: it catches up when shown.
    auto follow = [this] {
        if (isVisible())
            m_model->follow();
    };
    connect(viewer, &report::ReportViewer::statusChanged, this, follow);
    connect(viewer, &report::ReportViewer::generationFinished, this, follow);
    connect(viewer, &report::ReportViewer::pageChanged, this, &PageThumbnails::markPage);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { m_viewer->gotoPage(index.row() + 1); });
}

void PageThumbnails::showEvent(QShowEvent *event)
{
    QListView::showEvent(event);
    m_model->follow();
    markPage(m_viewer->absolutePageNo());
}

void PageThumbnails::markPage(int page)
{
    const QModelIndex index = m_model->index(page - 1);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    scrollTo(index);
}
