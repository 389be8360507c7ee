/*
 * Turns a printed band of the purchase summary into the filter for the purchases behind it, then
 * binds that filter to a query. filterFor() picks the filter by band kind, reading only rows the
 * document already holds; the fewer fields it sets, the wider the result, down to the filter of
 * the grand totals, which restricts nothing. prepare() then turns unset fields into the report's
 * whole period, zero flags and null texts.
 */
#include "DrillDown.h"

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/i18n/ModuleLocale.h"

namespace {

using Rows = report::Document::Rows;

struct LineKey {
    QDate data;
    QString sexo;
    QString unidade;
    bool operator==(const LineKey &) const = default;
};

LineKey keyOf(const report::Document &doc, qint64 row)
{
    return LineKey{db::Field(QString(), doc.value(Rows::Main, row, QStringLiteral("DATA_EMISSAO"))).asDate(),
                   doc.value(Rows::Main, row, QStringLiteral("SEXO")).toString(),
                   doc.value(Rows::Main, row, QStringLiteral("UNIDADE_COMPRA")).toString()};
}

} // namespace

const QStringList &DrillDown::keptFields()
{
    static const QStringList fields{QStringLiteral("DATA_EMISSAO"), QStringLiteral("SEXO"),
                                    QStringLiteral("UNIDADE_COMPRA")};
    return fields;
}

QString DrillDown::dateText(const QDate &date)
{
    return date.toString(i18n::ModuleLocale::shortDateFormat());
}

DrillDown::Filter DrillDown::detailFilter(const report::Document &doc, qint64 row)
{
    const LineKey key = keyOf(doc, row);
    // With all companies the line does not print its company; the summary orders the lines
    // of a date and sex by company, so the line's place among its equals names it. Lines
    // come in date order: its equals are among the lines of its date above it.
    int place = 1;
    // Counts upwards from the line to the first line of another date. With M, F, M on one date,
    // all in the same unit, the second M finds one equal above it and gets place 2; the F between
    // them is skipped without ending the count.
    for (qint64 above = row - 1; above >= 0; --above) {
        const LineKey other = keyOf(doc, above);
        if (other.data != key.data)
            break;
        if (other == key)
            ++place;
    }
    Filter f;
    f.data = key.data;
    f.porSexo = f.porUnidade = true;
    f.sexo = key.sexo;
    f.unidade = key.unidade;
    f.empresaNaLinha = place;
    f.descricao = QStringLiteral("%1 - %2").arg(dateText(key.data),
                                                key.sexo.isEmpty() ? QStringLiteral("(sem sexo)") : key.sexo);
    return f;
}

std::optional<DrillDown::Filter> DrillDown::filterFor(const report::PageBand &band, const report::Document &doc)
{
    const bool sub = band.kind == report::PageBand::SubDetail || band.kind == report::PageBand::SubSummary;
    const Rows rows = sub ? Rows::Sub : Rows::Main;
    // The row index counts within the list chosen above, so it is checked against that list's own
    // number of rows read.
    if (band.row < 0 || band.row >= doc.rowsRead(rows))
        return std::nullopt;
    switch (band.kind) {
    case report::PageBand::Detail:
        return detailFilter(doc, band.row);
    case report::PageBand::GroupFooter: {
        Filter f;
        f.data = keyOf(doc, band.row).data;
        f.descricao = QStringLiteral("%1 - Total").arg(dateText(*f.data));
        return f;
    }
    // A line by sex spans the whole period, so data stays unset and empresaNaLinha stays 0.
    case report::PageBand::SubDetail: {
        Filter f;
        f.porSexo = f.porUnidade = true;
        f.sexo = doc.value(Rows::Sub, band.row, QStringLiteral("SEXO")).toString();
        f.unidade = doc.value(Rows::Sub, band.row, QStringLiteral("UNIDADE_COMPRA")).toString();
        f.descricao = QStringLiteral("Período - %1").arg(f.sexo.isEmpty() ? QStringLiteral("(sem sexo)") : f.sexo);
        return f;
    }
    case report::PageBand::Summary:
    case report::PageBand::SubSummary: {
        Filter f;
        f.descricao = QStringLiteral("Total Geral");
        return f;
    }
    }
    return std::nullopt;
}

void DrillDown::prepare(db::Query &query, const SummaryParameters &p, const Filter &f)
{
    query.close();
    query.setSql(db::statementText(QString::fromLatin1(Statement), query.database()->dialect()));
    query.setFloat(QStringLiteral("CODIGO_EMPRESA"), p.codigoEmpresa);
    // A filter with a date sets both ends to it, which narrows the period to one day.
    query.setDate(QStringLiteral("DATA_INICIAL"), f.data.value_or(p.dataInicial));
    query.setDate(QStringLiteral("DATA_FINAL"), f.data.value_or(p.dataFinal));
    // The flags tell a total from a line without sex: both bind SEXO as null, but only the line
    // sends POR_SEXO as 1.
    query.setInteger(QStringLiteral("POR_SEXO"), f.porSexo ? 1 : 0);
    query.setInteger(QStringLiteral("POR_UNIDADE"), f.porUnidade ? 1 : 0);
    for (const auto &[name, value] :
         {std::pair{QStringLiteral("SEXO"), f.sexo}, std::pair{QStringLiteral("UNIDADE"), f.unidade}}) {
        if (value.isEmpty())
            query.setNull(name);
        else
            query.setText(name, value);
    }
    query.setInteger(QStringLiteral("EMPRESA_NA_LINHA"), f.empresaNaLinha);
}
