#pragma once

#include "SummaryParameters.h"

#include "platform/report/Document.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Query;
}

// From a printed number of the summary to the purchases behind it: which priced lines a
// detail line, a date's totals, the grand totals or a line of the summary by sex stand
// for, and the statement that lists them.
class DrillDown {
public:
    struct Filter {
        std::optional<QDate> data; // the slaughter date, or every date of the period
        bool porSexo = false;
        QString sexo; // null for lines without sex
        bool porUnidade = false;
        QString unidade;
        int empresaNaLinha = 0; // n-th company of the date, sex and unit; 0: all
        QString descricao;      // what the window's title adds
    };

    // The filter for a band the report printed, from the rows the report's generation read
    // (the statement's cursor is not moved: pages may still be being laid out from it);
    // nothing for a row that generation has not read.
    static std::optional<Filter> filterFor(const report::PageBand &band, const report::Document &doc);
    // The fields of the summary's rows a filter is made of; the report keeps them.
    static const QStringList &keptFields();

    // Sets the statement for the query's dialect and binds the report's company and period
    // and the filter; the caller opens it.
    static void prepare(db::Query &query, const SummaryParameters &parameters, const Filter &filter);

    static constexpr const char *Statement = ":/reports/purchase_summary/ComprasDoResumo";
    static constexpr const char *Columns = ":/reports/purchase_summary/ComprasDoResumo.columns.tsv";

private:
    static Filter detailFilter(const report::Document &doc, qint64 row);
    static QString dateText(const QDate &date);
};
