#pragma once

#include <QAbstractListModel>
#include <QCache>
#include <QPixmap>

namespace report {
class ReportViewer;
}

// The pages of the viewer's report as miniatures. A miniature is drawn only when the view asks
// for it (the visible ones), from the page's stored state, as the viewer draws its page; a few
// dozen are kept as pixmaps for repaints, so memory does not grow with the pages. Rows follow
// the pages laid out so far.
class ThumbnailModel : public QAbstractListModel {
    Q_OBJECT

public:
    static constexpr int Width = 120; // pixels of a miniature's paper
    static constexpr int Kept = 24;   // miniatures kept drawn: a few screens of the panel

    explicit ThumbnailModel(report::ReportViewer *viewer, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // Rows for the pages laid out since; every miniature again when the count is final
    // (pages drawn meanwhile read "page n of m" with the count so far).
    void follow();
    int drawnKept() const { return m_drawn.count(); }
    int drawings() const { return m_drawings; }

private:
    QPixmap draw(int pageIndex) const;
    QSize paperSize() const;

    report::ReportViewer *m_viewer;
    int m_rows = 0;
    bool m_complete = false;
    mutable QCache<int, QPixmap> m_drawn;
    mutable int m_drawings = 0;
};
