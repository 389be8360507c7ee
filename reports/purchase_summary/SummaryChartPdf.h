#pragma once

#include <QString>

class PurchaseSummaryReport;
class PrintedSummary;
namespace report {
class Document;
}

// The summary's PDF with its chart as the last page, the chart made of the rows the
// report's own generation read.
class SummaryChartPdf {
public:
    // Lays the pages out, writes them and the chart; returns the pages written, chart included.
    static int render(PurchaseSummaryReport &summary, const QString &fileName);
    // The printed lines of a complete generation, from the rows it read.
    static PrintedSummary printedLines(PurchaseSummaryReport &summary, const report::Document &doc);
};
