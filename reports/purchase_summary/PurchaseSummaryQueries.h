#pragma once

#include "platform/db/Query.h"
#include "platform/db/TipoCampo.h"

#include <QDate>
#include <QString>
#include <QVector>

// The report's three statements, bound and opened in one place. The report window owns
// one; the batch exports use one of their own. Each statement is read for the dialect of
// the database it runs on when it opens, and is closed before it is opened again.
class PurchaseSummaryQueries {
public:
    explicit PurchaseSummaryQueries(const QString &databaseAlias = QStringLiteral("Data_Base"));

    db::Query Q_Empresa;
    db::Query Q_Relatorio;
    db::Query Q_Sub_Relatorio;

    // The permitted companies, for the company list.
    void abrirEmpresas();
    // Company 0 means all companies; both dates are included.
    void abrirRelatorio(double codigoEmpresa, const QDate &dataInicial, const QDate &dataFinal);
    void abrirSubRelatorio(double codigoEmpresa, const QDate &dataInicial, const QDate &dataFinal);

    // Field types of each statement's result, in column order (for the workbook export).
    static QVector<db::TipoCampo> tiposRelatorio();
    static QVector<db::TipoCampo> tiposSubRelatorio();
    // Result column names in order, as the statements name them.
    static QStringList colunas(const QString &statement);

private:
    void prepare(db::Query &query, const QString &statement);
    static void bind(db::Query &query, double codigoEmpresa, const QDate &dataInicial, const QDate &dataFinal);
};
