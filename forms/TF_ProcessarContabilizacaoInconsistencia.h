#pragma once

#include "forms/TF_Single_Form5.h"
#include "platform/db/Query.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"

class TDataSource;
class TcxGrid;

// The inconsistencies that a failed online accounting step recorded: listed in a grid with
// their count, printable as "Relação Inconsistências Contabilização". The error presenter
// creates it for one failure and releases it afterwards.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget *parent = nullptr);

    QString sEmpresaContabil;
    QString sPeriodoContabil;

    QToolButton *B_Imprime = nullptr;
    TcxGrid *cxGrid1 = nullptr;
    TDataSource *DS_Inconsistencia = nullptr;
    db::Query Q_Inconsistencia;
    report::MemoryPipeline Q_Relatorio;
    report::Report Relatorio;

    void FormCreate() override;
    void FormShow() override;

    // The report's pages for the rows of Q_Inconsistencia, as the printer receives them.
    const report::Document &gerarRelatorio();

public slots:
    void B_ImprimeClick();
    void RelatorioBeforePrint();

    // Closes and opens the list again.
    void reabrir();
};
