#pragma once

#include "platform/i18n/ModuleTranslator.h"

#include <QString>

class PeriodComparison;
class PrintedSummary;

// The workbook that reads like the printed summary, for a manager to pass on: sheet "Resumo"
// with the printed titles and header, one row per printed line (the lines of each date, its
// total, "Total Geral", then the summary by sex), numbers rounded as printed under pt-BR number
// formats, the column titles frozen and the widths fitted; sheet "Gráfico" with the chart's
// numbers and two native charts over those cells, which a spreadsheet user can restyle. The
// described workbook of the summary's rows is another export and stays as it is.
class PrintedWorkbook {
    COMPRAS_TR_FUNCTIONS(PrintedWorkbook)

public:
    // Replaces caminho only with a complete workbook; throws std::runtime_error on failure.
    // With a comparison, sheet "Comparação" holds it.
    static void write(const PrintedSummary &summary, const QString &caminho,
                      const PeriodComparison *comparison = nullptr);

    // A layout picture ("#,0.00;-#,0.00") as a spreadsheet number format shown in pt-BR.
    static QString numberFormat(const QString &picture);
    static QString summarySheet() { return tr("Resumo"); }
    static QString chartSheet() { return tr("Gráfico"); }
    static QString comparisonSheet() { return tr("Comparação"); }
    // The titles of the comparison's columns: the three periods, then the two differences.
    static QStringList comparisonTitles(const PeriodComparison &comparison);
    static QString sexName(const QString &sexo) { return sexo.isEmpty() ? tr("(sem sexo)") : sexo; }
};
