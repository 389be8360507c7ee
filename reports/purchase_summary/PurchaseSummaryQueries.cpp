/*
 * Loads the report's SQL statements and column lists from the resource folder and opens the
 * queries on them. The abrir methods that take a period follow one order: prepare() closes the
 * query and sets its text, bind() fills the parameters, then the query opens. The static methods
 * read only the column files, so they need no open query.
 */
#include "PurchaseSummaryQueries.h"

#include "platform/db/Database.h"
#include "platform/db/Dialect.h"

#include <QFile>

namespace {

// Statement names are appended directly, so the trailing slash is needed.
constexpr QStringView kFolder = u":/reports/purchase_summary/";

} // namespace

PurchaseSummaryQueries::PurchaseSummaryQueries(const QString &databaseAlias)
    : Q_Empresa(databaseAlias), Q_Relatorio(databaseAlias), Q_Sub_Relatorio(databaseAlias)
{
    // The summary's lines are read once, start to end, by the report or an export: a long
    // period must not be held whole in memory.
    Q_Relatorio.setUniDirectional(true);
}

void PurchaseSummaryQueries::prepare(db::Query &query, const QString &statement)
{
    // Closed before the text or the parameters change, so a query left open by an earlier run can
    // be opened again.
    query.close();
    const QString text = db::statementText(kFolder.toString() + statement, query.database()->dialect());
    // Reopening with an unchanged dialect finds the same text and leaves the query's SQL as it is.
    if (query.sqlText() != text)
        query.setSql(text);
}

void PurchaseSummaryQueries::bind(db::Query &query, double codigoEmpresa, const QDate &dataInicial,
                                  const QDate &dataFinal)
{
    // Both period statements share these three parameter names; renaming one in a statement means
    // changing it here and in the other.
    query.setFloat(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    query.setDate(QStringLiteral("DATA_INICIAL"), dataInicial);
    query.setDate(QStringLiteral("DATA_FINAL"), dataFinal);
}

void PurchaseSummaryQueries::abrirEmpresas()
{
    prepare(Q_Empresa, QStringLiteral("Q_Empresa"));
    Q_Empresa.open();
}

void PurchaseSummaryQueries::abrirRelatorio(double codigoEmpresa, const QDate &dataInicial, const QDate &dataFinal)
{
    prepare(Q_Relatorio, QStringLiteral("Q_Relatorio"));
    bind(Q_Relatorio, codigoEmpresa, dataInicial, dataFinal);
    Q_Relatorio.open();
}

void PurchaseSummaryQueries::abrirSubRelatorio(double codigoEmpresa, const QDate &dataInicial, const QDate &dataFinal)
{
    prepare(Q_Sub_Relatorio, QStringLiteral("Q_Sub_Relatorio"));
    bind(Q_Sub_Relatorio, codigoEmpresa, dataInicial, dataFinal);
    Q_Sub_Relatorio.open();
}

QVector<db::TipoCampo> PurchaseSummaryQueries::tiposRelatorio()
{
    return db::lerTiposCampos(kFolder.toString() + QStringLiteral("Q_Relatorio.columns.tsv"));
}

QVector<db::TipoCampo> PurchaseSummaryQueries::tiposSubRelatorio()
{
    return db::lerTiposCampos(kFolder.toString() + QStringLiteral("Q_Sub_Relatorio.columns.tsv"));
}

QStringList PurchaseSummaryQueries::colunas(const QString &statement)
{
    // Each line holds one column with its name before the first tab, so "PESO<tab>x" gives "PESO".
    // A file that cannot be opened gives an empty list, not an error.
    QFile file(kFolder.toString() + statement + QStringLiteral(".columns.tsv"));
    QStringList names;
    if (!file.open(QIODevice::ReadOnly))
        return names;
    for (const QString &line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        names << line.section(QLatin1Char('\t'), 0, 0);
    return names;
}
