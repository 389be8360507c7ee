#include "SummaryParameters.h"

SummaryParameters SummaryParameters::of(double codigoEmpresa, const QDate &inicial, const QDate &final_)
{
    SummaryParameters p;
    p.codigoEmpresa = codigoEmpresa;
    p.dataInicial = inicial;
    p.dataFinal = final_;
    p.dataInicialTexto = inicial.toString(QStringLiteral("dd/MM/yyyy"));
    p.dataFinalTexto = final_.toString(QStringLiteral("dd/MM/yyyy"));
    return p;
}

QString SummaryParameters::periodo() const
{
    return dataInicialTexto + QStringLiteral(" a ") + dataFinalTexto;
}
