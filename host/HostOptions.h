#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// erp-host's command line. Its own parser, on QCommandLineParser's terms for what it shares
// (an unknown option or a missing value is an error) and stricter where that one is lenient:
// an option given twice, or one that does not apply to the action asked for, is refused.
struct HostOptions {
    QString databaseUrl;
    int language = 1;
    std::optional<double> empresa; // the session's working company; none when absent
    bool modeless = false;
    bool catalog = false;
    bool help = false;
    bool exportar = false; // the export dialog for the summary's rows and report
    QString pdfFile;
    QString xlsxFile;
    bool grafico = false;      // --pdf with the chart as its last page
    bool comoImpresso = false; // --xlsx as the printed summary reads, instead of its rows
    QDate de;
    QDate ate;
    // Try-it additions: a lookup offered by the module, a failure raised inside it.
    std::optional<QString> pesquisa; // the lookup's SQL
    int campo = 1;                   // ResultField
    int busca = 1;                   // DefaultField
    QString ordem;                   // OrderField
    std::optional<QString> falha;    // the failure's text

    // Throws std::invalid_argument with a Portuguese message on bad input.
    static HostOptions parse(const QStringList &arguments);
    // A company code: a whole number from 0 (all companies) to the largest 32-bit code.
    static double parseEmpresa(const QString &text);
    // A whole number from 0 to largest written plainly (no blanks, sign or leading zeros);
    // otherwise refused with "<option> espera <expects>".
    static int parseWhole(const QString &option, const QString &text, int largest, const QString &expects);
    static QString usage();
    // How dates are written on the command line and handed to the module's batch exports. The
    // host never links the module, so it spells the module's short date format itself.
    static QString dateFormat();
};
