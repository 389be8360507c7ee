/*
 * Reads a report through in a real preview, driven by the viewer's own signals. Execute returns
 * only once the preview is closed, so the handlers are connected before it: the first page shown
 * selects the view and asks for the last page, and the end of the layout starts readThrough and
 * then closes the window. The counters are read after that.
 */
#include "ThumbnailsMemory.h"

#include "platform/report/PageCanvas.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "report_framework/PageThumbnails.h"
#include "report_framework/TF_Preview.h"
#include "report_framework/ThumbnailModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int Step = 25; // every 25th page visited: 400 stops over 10,000 pages

// Every page visited one at a time, or every screenful of continuous pages.
int readThrough(TF_Preview &preview, PreviewView view)
{
    report::ReportViewer *viewer = preview.ppViewer1;
    int visited = 0;
    if (view != PreviewView::Continuous) {
        // With 60 pages the stops are 1, 26 and 51, so three visits.
        for (int page = 1; page <= viewer->pageCount(); page += Step) {
            viewer->gotoPage(page);
            // Lets each stop be painted; without it the repaints of successive jumps would merge
            // into one.
            QCoreApplication::processEvents();
            ++visited;
        }
        return visited;
    }
    // Set before the scroll bar is read, because its range and page step depend on the zoom.
    viewer->setZoomPercentage(25);
    QScrollBar *bar = viewer->verticalScrollBar();
    for (int at = 0; at <= bar->maximum(); at += bar->pageStep()) {
        bar->setValue(at);
        QCoreApplication::processEvents();
        ++visited;
    }
    return visited;
}

} // namespace

ThumbnailsRun previewReadThrough(report::Report &report, PreviewView view)
{
    const bool open = view == PreviewView::Thumbnails;
    TF_Preview preview;
    ThumbnailsRun run;
    QElapsedTimer t;
    bool started = false;
    QObject::connect(preview.ppViewer1, &report::ReportViewer::pageChanged, &preview, [&] {
        // The signal comes again for later pages, also during readThrough; the flag keeps the view
        // buttons from being clicked twice.
        if (started)
            return;
        started = true;
        if (open)
            preview.findChild<QToolButton *>(QStringLiteral("B_Miniaturas"))->click();
        if (view == PreviewView::Continuous)
            preview.B_Continuas->click();
        // Left to the next turn of the loop, so the viewer is not sent to another page from within
        // its own signal.
        QTimer::singleShot(0, &preview, [&] { preview.ppViewer1->lastPage(); });
    });
    QObject::connect(preview.ppViewer1, &report::ReportViewer::generationFinished, &preview, [&] {
        QTimer::singleShot(0, &preview, [&] {
            run.pages = preview.ppViewer1->pageCount();
            // The panel follows the viewer's page and draws the miniatures it brings into view.
            run.visited = readThrough(preview, view);
            preview.close();
        });
    });
    t.start();
    preview.Execute(report);
    run.ms = t.elapsed();
    // Closing has not destroyed the preview, a local object, so its children can still be asked.
    run.drawings = preview.PageThumbnails1->thumbnails()->drawings();
    run.painted = preview.findChild<report::PageCanvas *>()->pagesPainted();
    return run;
}
