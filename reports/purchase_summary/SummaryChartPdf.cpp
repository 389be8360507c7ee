/*
 * Writes a report's pages to a PDF and adds a page with a chart of the same rows. The report is
 * generated first; its document then supplies both the printed pages and the lines that the chart
 * is made from, so the two agree.
 */
#include "SummaryChartPdf.h"

#include "PrintedSummary.h"
#include "PurchaseChart.h"
#include "PurchaseChartPainter.h"
#include "PurchaseSummaryReport.h"

#include "platform/report/DocumentRows.h"
#include "platform/report/PdfDevice.h"

#include <QPainter>

PrintedSummary SummaryChartPdf::printedLines(PurchaseSummaryReport &summary, const report::Document &doc)
{
    // Main and sub rows are read separately from the one document.
    report::DocumentRows main(doc, report::Document::Rows::Main);
    report::DocumentRows bySex(doc, report::Document::Rows::Sub);
    return PrintedSummary::read(
        summary.report().layout(), main, bySex, [] {}, summary.parameters().periodo());
}

int SummaryChartPdf::render(PurchaseSummaryReport &summary, const QString &fileName)
{
    const report::Document &doc = summary.report().generate();
    const PrintedSummary lines = printedLines(summary, doc);
    const PurchaseChart chart = PurchaseChart::of(lines);
    const report::PageSetup &page = doc.page;
    // Without a company name the subtitle is the period alone, with no dangling dash.
    const QString subtitle
        = lines.empresa.isEmpty() ? lines.periodo : lines.empresa + QStringLiteral(" — ") + lines.periodo;
    report::PdfDevice::write(
        doc, fileName, summary.report().title(), {}, [&](QPainter &painter, const QRectF &paper, double pixelsPerMm) {
            // Page margins are in millimetres: 10 mm at 4 pixels per mm moves an edge inwards by
            // 40 pixels.
            const QRectF area = paper.adjusted(page.marginLeft * pixelsPerMm, page.marginTop * pixelsPerMm,
                                               -page.marginRight * pixelsPerMm, -page.marginBottom * pixelsPerMm);
            PurchaseChartPainter::paint(painter, area, pixelsPerMm, chart, subtitle);
        });
    // The document does not count the chart's page.
    return doc.pageCount() + 1;
}
