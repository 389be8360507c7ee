#pragma once

#include <QString>

// The summary without a window, for scheduled and scripted use: the session's working
// company (all companies when it has none) and a period given as DD/MM/YYYY texts.
class BatchExports final {
public:
    // Returns the number of pages written.
    static int exportarPdf(const QString &file, const QString &de, const QString &ate, bool grafico = false);
    static void exportarXlsx(const QString &file, const QString &de, const QString &ate);
    // The workbook that reads like the printed summary, with its chart sheet.
    static void exportarXlsxComoImpresso(const QString &file, const QString &de, const QString &ate);
    // Not batch: the export dialog for the summary's rows (Q_Relatorio) and report
    // (PP_Relatorio), modal; returns when the user closes it.
    static void exportarRelatorio(const QString &de, const QString &ate);
};
