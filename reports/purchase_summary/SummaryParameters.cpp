/*
 * Fixes both period texts when the parameters are built, in the module's short date format;
 * periodo() joins the stored texts, so a caller that replaces them changes the period shown.
 */
#include "SummaryParameters.h"

#include "platform/i18n/ModuleLocale.h"

SummaryParameters SummaryParameters::of(double codigoEmpresa, const QDate &inicial, const QDate &final_)
{
    SummaryParameters p;
    p.codigoEmpresa = codigoEmpresa;
    p.dataInicial = inicial;
    p.dataFinal = final_;
    p.dataInicialTexto = inicial.toString(i18n::ModuleLocale::shortDateFormat());
    p.dataFinalTexto = final_.toString(i18n::ModuleLocale::shortDateFormat());
    return p;
}

QString SummaryParameters::periodo() const
{
    return dataInicialTexto + QStringLiteral(" a ") + dataFinalTexto;
}
