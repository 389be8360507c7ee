#include "ThumbnailsMemory.h"

#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "report_framework/PageThumbnails.h"
#include "report_framework/TF_Preview.h"
#include "report_framework/ThumbnailModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr int Step = 25; // every 25th page visited: 400 stops over 10,000 pages

} // namespace

ThumbnailsRun previewWithThumbnails(report::Report &report, bool open)
{
    TF_Preview preview;
    ThumbnailsRun run;
    QElapsedTimer t;
    bool started = false;
    QObject::connect(preview.ppViewer1, &report::ReportViewer::pageChanged, &preview, [&] {
        if (started)
            return;
        started = true;
        if (open)
            preview.findChild<QToolButton *>(QStringLiteral("B_Miniaturas"))->click();
        QTimer::singleShot(0, &preview, [&] { preview.ppViewer1->lastPage(); });
    });
    QObject::connect(preview.ppViewer1, &report::ReportViewer::generationFinished, &preview, [&] {
        QTimer::singleShot(0, &preview, [&] {
            run.pages = preview.ppViewer1->pageCount();
            // The panel follows the viewer's page and draws the miniatures it brings into view.
            for (int page = 1; page <= run.pages; page += Step) {
                preview.ppViewer1->gotoPage(page);
                QCoreApplication::processEvents();
                ++run.visited;
            }
            preview.close();
        });
    });
    t.start();
    preview.Execute(report);
    run.ms = t.elapsed();
    run.drawings = preview.PageThumbnails1->thumbnails()->drawings();
    return run;
}
