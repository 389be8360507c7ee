#pragma once

#include "report_framework/FormatoExportacao.h"

#include "platform/i18n/ModuleTranslator.h"

#include <QDate>
#include <QVector>

// The summary's own formats for the export dialog, each run afresh for the company and period
// of the shown report: the workbook that reads like the printed summary (with its chart and
// comparison sheets) and the PDF with the chart as its last page. The batch exports write the
// same files.
class SummaryExportFormats {
    COMPRAS_TR_FUNCTIONS(SummaryExportFormats)

public:
    static QVector<FormatoExportacao> of(double empresa, const QDate &de, const QDate &ate);

    static void writePrintedWorkbook(const QString &file, double empresa, const QDate &de, const QDate &ate);
    // Returns the pages written, the chart's included.
    static int writeChartPdf(const QString &file, double empresa, const QDate &de, const QDate &ate);
};
