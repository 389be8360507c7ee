#pragma once

#include "PurchaseSummaryQueries.h"
#include "PurchaseSummaryReport.h"
#include "SexSummary.h"
#include "SummaryMail.h"

#include "report_framework/QueryPipeline.h"
#include "report_framework/TF_Print_Form5.h"

class QLabel;
class TF_Preview;

namespace report {
struct PageBand;
}

namespace ui {
class DateField;
class LookupComboBox;
} // namespace ui

// The purchase-summary window: a company from the permitted ones and a period of slaughter
// dates; "&Visualiza" previews the summary, "&Imprime" prints it. One handler serves both
// buttons and tells them apart by the clicked button.
class TF_RResumo_Compras_Animais : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RResumo_Compras_Animais(QWidget *owner = nullptr);
    ~TF_RResumo_Compras_Animais() override;

    QLabel *Empresa = nullptr;
    ui::LookupComboBox *DBLookupComboBox1 = nullptr;
    QLabel *Label1 = nullptr;
    ui::DateField *KelvorDateTimeEdit1 = nullptr;
    ui::DateField *KelvorDateTimeEdit2 = nullptr;

    PurchaseSummaryQueries queries; // Q_Empresa, Q_Relatorio, Q_Sub_Relatorio on "Data_Base"
    QueryPipeline Relatorio;
    SexSummary Sub_Relatorio; // the summary by sex, summed from Relatorio's rows as they pass
    PurchaseSummaryReport PP_Relatorio;

    void FormShow() override;
    void B_VisualizaClick(QToolButton *sender) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildParameters();
    void fillCompanies();
    void requirePeriod();
    SummaryParameters chosenParameters() const;
    void preview();
    // The purchases behind a printed line, in "Compras do Resumo" over the preview.
    void abrirCompras(const report::PageBand &band, TF_Preview *preview);
    // The export dialog with rows to export and a copy of the summary for its PDF, so that
    // exporting never regenerates the pages the preview is showing.
    void exportar(db::Query &rows, const QVector<TipoCampo> &tipos);
    void finishShownPages();
    void enviarPorEmail(SummaryMail::Kind kind, QWidget *preview);
};
