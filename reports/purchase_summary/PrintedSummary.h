#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace report {
class DataPipeline;
struct ReportLayout;
} // namespace report

// The summary's printed lines as data, in the order the pages show them: the lines of each
// slaughter date and its total, "Total Geral", then the summary by sex and its total. What
// each line holds, its column titles and pictures are read from the layout's bands, so this
// follows the printed report instead of a copy of it. Values are kept as the statements gave
// them; asPrinted() rounds one as its picture prints it.
class PrintedSummary {
public:
    enum class Kind { Detail, DateTotal, GrandTotal, BySex, BySexTotal };

    struct Line {
        Kind kind = Kind::Detail;
        QDate date;                            // the slaughter date of a date's line or total
        QString sexo;                          // the sex of a detail line or a line of the summary by sex
        QVector<std::optional<double>> values; // one per numeric column; none where the page prints nothing
    };

    QString title;      // the report's title, as the page header prints it
    QString empresa;    // the company as the page header prints it
    QString periodo;    // "dd/mm/aaaa a dd/mm/aaaa"
    QString sexCaption; // the title of the sex column
    QString grandTotalCaption;
    QString bySexTitle;   // the title of the summary by sex
    QStringList captions; // titles of the numeric columns, left to right
    QStringList pictures; // their display pictures
    QStringList fields;   // the detail line's field of each numeric column
    QVector<Line> lines;

    // Reads the rows of the report's pipelines as the layout prints them. reopenBySex opens the
    // summary by sex for the same company and period, as the summary band's event does.
    static PrintedSummary read(const report::ReportLayout &layout, report::DataPipeline &relatorio,
                               report::DataPipeline &porSexo, const std::function<void()> &reopenBySex,
                               const QString &periodo);

    // The value as the page shows it: rounded to the picture's decimals, half away from zero.
    static double asPrinted(double value, const QString &picture);
    int column(const QString &field) const { return int(fields.indexOf(field)); }
};
