#pragma once

#include "PurchaseSummaryQueries.h"
#include "PurchaseSummaryReport.h"
#include "PrintedSummary.h"
#include "SexSummary.h"

#include "report_framework/QueryPipeline.h"

class QDate;

// One summary of a company and a period as the batch exports, the tests and the benchmarks run
// it: Q_Relatorio open, the printed summary wired to its rows and to the summary by sex summed
// from them, the parameters bound. The report window holds the same parts as its own
// components, opened through its cancellable statement.
class SummaryRun {
public:
    SummaryRun(double empresa, const QDate &de, const QDate &ate);

    PurchaseSummaryQueries &queries() { return m_queries; }
    PurchaseSummaryReport &summary() { return m_summary; }
    report::Report &report() { return m_summary.report(); }
    // The printed lines, read from the start of the rows (the workbook as printed, the chart).
    PrintedSummary printed();

private:
    PurchaseSummaryQueries m_queries;
    QueryPipeline m_relatorio;
    SexSummary m_sexos;
    PurchaseSummaryReport m_summary;
};
