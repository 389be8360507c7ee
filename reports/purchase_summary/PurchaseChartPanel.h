#pragma once

#include "PurchaseChart.h"

#include "platform/i18n/ModuleTranslator.h"

#include <QWidget>

class PeriodComparison;
class PurchaseSummaryReport;
class QPushButton;
class QTableWidget;
namespace report {
class ReportViewer;
}

// The preview's "Gráfico" panel beside the pages: the summary's chart drawn by the same
// painter as the PDF's chart page, made of the rows the preview's generation read once every
// page is laid out (until then it says the pages are still being laid out). "Comparar" adds
// below it the summary by sex of the period beside the previous one and one year earlier.
class PurchaseChartPanel : public QWidget {
    COMPRAS_TR_FUNCTIONS(PurchaseChartPanel)

public:
    PurchaseChartPanel(PurchaseSummaryReport &summary, report::ReportViewer *viewer, QWidget *parent = nullptr);

    // Reads the chart again from the report's current generation.
    void refresh();
    const PurchaseChart &chart() const { return m_chart; }
    bool ready() const { return m_ready; }
    // Runs the comparison for the report's company and period and shows it in the table.
    void comparar();

    QPushButton *B_Comparar = nullptr;
    QTableWidget *G_Comparacao = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fillComparison(const PeriodComparison &comparison);

    PurchaseSummaryReport &m_summary;
    PurchaseChart m_chart;
    QString m_subtitle;
    bool m_ready = false;
};
