#pragma once

#include <QDate>
#include <QString>

// What the summary's band events need from the report window: the company code and the
// period, with the texts the two date fields show (the header prints those texts, not a new
// formatting of the dates). The window fills it before every run.
class SummaryParameters {
public:
    double codigoEmpresa = 0; // 0: all companies
    QDate dataInicial;
    QDate dataFinal;
    QString dataInicialTexto;
    QString dataFinalTexto;

    // The texts as the window's date fields show them ("dd/mm/yyyy").
    static SummaryParameters of(double codigoEmpresa, const QDate &inicial, const QDate &final_);
    QString periodo() const;
};
