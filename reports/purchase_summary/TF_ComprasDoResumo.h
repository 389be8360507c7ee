#pragma once

#include "DrillDown.h"

#include "forms/TF_Consult_Form5.h"
#include "platform/db/Query.h"
#include "report_framework/ExportarExcel2.h"

#include <functional>
#include <optional>

class QLabel;
class TDBGrid;
class TDataSource;

// "Compras do Resumo": the priced lines behind one printed number of the summary, with their
// totals, which equal that number. Title click sorts; "E&xportar" hands this window's query
// to the export dialog; Esc and "&Sair" go back to the preview.
class TF_ComprasDoResumo : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_ComprasDoResumo(QWidget *parent = nullptr);
    ~TF_ComprasDoResumo() override;

    // Sums of the listed lines; a sum of nothing but nulls is empty.
    struct Totais {
        int linhas = 0;
        std::optional<double> cabecas, peso, valor, frete, comissao;
    };

    // Runs the statement for the report's company and period restricted by the filter.
    void abrir(const SummaryParameters &parameters, const DrillDown::Filter &filter);
    Totais totais() const { return m_totais; }

    // What "E&xportar" calls with this window's query and its column types.
    using Exportar = std::function<void(db::Query &query, const QVector<TipoCampo> &tipos)>;
    void setExportar(Exportar exportar) { m_exportar = std::move(exportar); }

    db::Query Q_Compras;
    TDataSource *DS_Compras = nullptr;
    TDBGrid *DBGrid1 = nullptr;
    QLabel *L_Totais = nullptr;
    QToolButton *B_Exportar = nullptr;

    void B_ExportarClick();
    void DBGrid1TitleClick(int column);

private:
    void somar();
    QString textoTotais() const;

    Totais m_totais;
    Exportar m_exportar;
};
