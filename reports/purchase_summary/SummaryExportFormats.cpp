/*
 * Offers two export formats as captions with writer functions, and holds the writers themselves,
 * which start a run of their own for the company and period given.
 */
#include "SummaryExportFormats.h"

#include "PeriodComparison.h"
#include "PrintedWorkbook.h"
#include "SummaryChartPdf.h"
#include "SummaryRun.h"

QVector<FormatoExportacao> SummaryExportFormats::of(double empresa, const QDate &de, const QDate &ate)
{
    // The writers capture company and dates by value, since they are called after this function
    // has returned.
    return {
        {tr("Excel (como impresso)"), false,
         [=](const QString &caminho) { writePrintedWorkbook(caminho, empresa, de, ate); }},
        {tr("PDF com gráfico"), true, [=](const QString &caminho) { writeChartPdf(caminho, empresa, de, ate); }},
    };
}

void SummaryExportFormats::writePrintedWorkbook(const QString &file, double empresa, const QDate &de, const QDate &ate)
{
    SummaryRun run(empresa, de, ate);
    const PrintedSummary printed = run.printed();
    // The comparison gets its own set of queries, apart from those of the run above.
    PurchaseSummaryQueries comparing;
    const PeriodComparison comparison = PeriodComparison::run(comparing, empresa, {de, ate});
    PrintedWorkbook::write(printed, file, &comparison);
}

int SummaryExportFormats::writeChartPdf(const QString &file, double empresa, const QDate &de, const QDate &ate)
{
    SummaryRun run(empresa, de, ate);
    return SummaryChartPdf::render(run.summary(), file);
}
