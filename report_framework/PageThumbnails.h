#pragma once

#include <QListView>

class ThumbnailModel;
namespace report {
class ReportViewer;
}

// The preview's miniatures panel: one miniature per page laid out so far, the viewer's page
// marked as current, a click goes to that page. Shown beside the pages by a tool-bar button.
class PageThumbnails : public QListView {
    Q_OBJECT

public:
    explicit PageThumbnails(report::ReportViewer *viewer, QWidget *parent = nullptr);

    ThumbnailModel *thumbnails() const { return m_model; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void markPage(int page);

    report::ReportViewer *m_viewer;
    ThumbnailModel *m_model;
};
