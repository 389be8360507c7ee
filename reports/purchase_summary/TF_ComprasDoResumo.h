#pragma once

#include "DrillDown.h"
#include "PurchaseRows.h"

#include "forms/TF_Consult_Form5.h"
#include "platform/db/Query.h"
#include "report_framework/ExportarExcel2.h"

#include <functional>

class QLabel;
class TDBGrid;
class PurchaseRowsBar;

// "Compras do Resumo": the priced lines behind one printed number of the summary, with their
// totals, which equal that number. The statement runs as the report's does (the window answers,
// "Cancelar" or Esc stop it) and its rows go to a spool the grid reads as it paints. A title
// click sorts, a second one reverses; the bar above groups with subtotals and filters; Ctrl+C
// copies the selected rows as shown. "E&xportar" hands this window's query to the export
// dialog; Esc and "&Sair" go back to the preview.
class TF_ComprasDoResumo : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_ComprasDoResumo(QWidget *parent = nullptr);
    ~TF_ComprasDoResumo() override;

    using Totais = PurchaseRows::Totais;

    // Runs the statement for the report's company and period restricted by the filter; throws
    // ui::Abort when it was cancelled.
    void abrir(const SummaryParameters &parameters, const DrillDown::Filter &filter);
    Totais totais() const { return DS_Compras->totais(); }
    bool loading() const { return m_loading; }

    // What "E&xportar" calls with this window's query and its column types.
    using Exportar = std::function<void(db::Query &query, const QVector<TipoCampo> &tipos)>;
    void setExportar(Exportar exportar) { m_exportar = std::move(exportar); }

    db::Query Q_Compras;
    PurchaseRows *DS_Compras = nullptr;
    PurchaseRowsBar *Bar_Linhas = nullptr;
    TDBGrid *DBGrid1 = nullptr;
    QLabel *L_Totais = nullptr;
    QToolButton *B_Exportar = nullptr;

    void B_ExportarClick();
    void DBGrid1TitleClick(int column);
    // The selected rows (the current one when none is) as the grid shows them, to the clipboard.
    void copiar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ler();
    void rearrange();
    QString textoTotais(const Totais &t) const;

    bool m_loading = false;
    Exportar m_exportar;
};
