#include "DrillDown.h"

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/DataPipeline.h"

namespace {

struct LineKey {
    QDate data;
    QString sexo;
    QString unidade;
    bool operator==(const LineKey &) const = default;
};

// Moves the pipeline to row; false when it has fewer rows.
bool seek(report::DataPipeline &pipeline, int row)
{
    pipeline.first();
    for (int i = 0; i < row && !pipeline.eof(); ++i)
        pipeline.next();
    return !pipeline.eof();
}

LineKey keyOf(const report::DataPipeline &pipeline)
{
    return LineKey{db::Field(QString(), pipeline.value(QStringLiteral("DATA_EMISSAO"))).asDate(),
                   pipeline.value(QStringLiteral("SEXO")).toString(),
                   pipeline.value(QStringLiteral("UNIDADE_COMPRA")).toString()};
}

} // namespace

QString DrillDown::dateText(const QDate &date)
{
    return date.toString(i18n::ModuleLocale::shortDateFormat());
}

DrillDown::Filter DrillDown::detailFilter(report::DataPipeline &relatorio, int row)
{
    seek(relatorio, row);
    const LineKey key = keyOf(relatorio);
    // With all companies the line does not print its company; the summary orders the lines
    // of a date and sex by company, so the line's place among its equals names it.
    int place = 1;
    relatorio.first();
    for (int i = 0; i < row && !relatorio.eof(); ++i, relatorio.next()) {
        if (keyOf(relatorio) == key)
            ++place;
    }
    Filter f;
    f.data = key.data;
    f.porSexo = f.porUnidade = true;
    f.sexo = key.sexo;
    f.unidade = key.unidade;
    f.empresaNaLinha = place;
    f.descricao = QStringLiteral("%1 - %2").arg(dateText(key.data), key.sexo.isEmpty() ? QStringLiteral("(sem sexo)") : key.sexo);
    return f;
}

std::optional<DrillDown::Filter> DrillDown::filterFor(const report::PageBand &band, report::DataPipeline &relatorio,
                                                      report::DataPipeline &subRelatorio)
{
    const bool sub = band.kind == report::PageBand::SubDetail || band.kind == report::PageBand::SubSummary;
    if (!seek(sub ? subRelatorio : relatorio, band.row))
        return std::nullopt;
    switch (band.kind) {
    case report::PageBand::Detail:
        return detailFilter(relatorio, band.row);
    case report::PageBand::GroupFooter: {
        Filter f;
        f.data = keyOf(relatorio).data;
        f.descricao = QStringLiteral("%1 - Total").arg(dateText(*f.data));
        return f;
    }
    case report::PageBand::SubDetail: {
        Filter f;
        f.porSexo = f.porUnidade = true;
        f.sexo = subRelatorio.value(QStringLiteral("SEXO")).toString();
        f.unidade = subRelatorio.value(QStringLiteral("UNIDADE_COMPRA")).toString();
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
    query.setDate(QStringLiteral("DATA_INICIAL"), f.data.value_or(p.dataInicial));
    query.setDate(QStringLiteral("DATA_FINAL"), f.data.value_or(p.dataFinal));
    query.setInteger(QStringLiteral("POR_SEXO"), f.porSexo ? 1 : 0);
    query.setInteger(QStringLiteral("POR_UNIDADE"), f.porUnidade ? 1 : 0);
    for (const auto &[name, value] : {std::pair{QStringLiteral("SEXO"), f.sexo}, std::pair{QStringLiteral("UNIDADE"), f.unidade}}) {
        if (value.isEmpty())
            query.setNull(name);
        else
            query.setText(name, value);
    }
    query.setInteger(QStringLiteral("EMPRESA_NA_LINHA"), f.empresaNaLinha);
}
