/*
 * Shows the summary's chart above a comparison table that stays hidden until it is asked for. The
 * viewer's end-of-generation signal and the panel's own show event both lead to refresh(), which
 * turns the printed rows into m_chart and m_subtitle and sets m_ready; paintEvent() draws from
 * those members alone and never reads the report. comparar() takes a separate path: it queries the
 * database for the report's company and period and hands the result to fillComparison(), which
 * rebuilds the table from nothing.
 */
#include "PurchaseChartPanel.h"

#include "PeriodComparison.h"
#include "PrintedSummary.h"
#include "PrintedWorkbook.h"
#include "PurchaseSummaryQueries.h"
#include "PurchaseChartPainter.h"
#include "PurchaseSummaryReport.h"
#include "SummaryChartPdf.h"

#include "platform/report/ReportViewer.h"

#include "platform/i18n/ModuleLocale.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/ConnectGuarded.h"
#include "platform/ui/HourglassGuard.h"

#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Leaves out Qt::ItemIsEditable, so the table's cells can be selected but not typed into.
QTableWidgetItem *cell(const QString &text, Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(alignment);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// The value must already be a percentage, since nothing is multiplied by 100 here: 12.34 becomes
// "+12,3%". Negative numbers bring their own sign, so only positive ones get one added, and a
// missing value leaves the cell empty.
QString percentText(const std::optional<double> &percent)
{
    if (!percent)
        return {};
    const QString number = i18n::ModuleLocale::locale().toString(*percent, 'f', 1);
    return (*percent > 0 ? QStringLiteral("+") : QString()) + number + QStringLiteral("%");
}

} // namespace

PurchaseChartPanel::PurchaseChartPanel(PurchaseSummaryReport &summary, report::ReportViewer *viewer, QWidget *parent)
    : QWidget(parent), m_summary(summary)
{
    setObjectName(QStringLiteral("PurchaseChartPanel"));
    setMinimumWidth(640);
    // The white Window colour is filled in by Qt before paintEvent() runs, which is why that
    // method draws without clearing first.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *column = new QVBoxLayout(this);
    // An empty stretch keeps the chart's room. While the table is hidden it takes the spare
    // height; once the table shows, the two share it 3 to 2. The button's top is thus the chart's
    // lower edge, and paintEvent() relies on that.
    column->addStretch(3); // the chart is drawn above
    B_Comparar = new QPushButton(tr("Comparar"), this);
    B_Comparar->setObjectName(QStringLiteral("B_Comparar"));
    B_Comparar->setToolTip(
        tr("O resumo por sexo do período ao lado do período anterior e do mesmo período um ano antes"));
    B_Comparar->setFocusPolicy(Qt::NoFocus);
    column->addWidget(B_Comparar, 0, Qt::AlignLeft);
    G_Comparacao = new QTableWidget(this);
    G_Comparacao->setObjectName(QStringLiteral("G_Comparacao"));
    G_Comparacao->verticalHeader()->hide();
    G_Comparacao->verticalHeader()->setDefaultSectionSize(G_Comparacao->fontMetrics().height() + 4);
    G_Comparacao->setFocusPolicy(Qt::NoFocus);
    G_Comparacao->hide();
    column->addWidget(G_Comparacao, 2);
    ui::connectGuarded(B_Comparar, &QPushButton::clicked, this, &PurchaseChartPanel::comparar);
    // The signal's flag is ignored because refresh() asks the report itself whether its pages are
    // complete. A hidden panel only marks its chart as stale, which saves reading the rows for a
    // chart nobody sees; showEvent() reads them later.
    connect(viewer, &report::ReportViewer::generationFinished, this, [this](bool) {
        if (isVisible())
            refresh();
        else
            m_ready = false;
    });
}

void PurchaseChartPanel::refresh()
{
    report::Report &report = m_summary.report();
    // Both are needed: the chart is made from the printed lines, and a document still being laid
    // out would give only part of them.
    m_ready = report.isGenerated() && report.document().isComplete();
    // When the report isn't ready, the earlier chart stays in m_chart but is not painted, so
    // callers of chart() must look at ready() first.
    if (m_ready) {
        const PrintedSummary lines = SummaryChartPdf::printedLines(m_summary, report.document());
        m_chart = PurchaseChart::of(lines);
        m_subtitle = lines.empresa.isEmpty() ? lines.periodo : lines.empresa + QStringLiteral(" — ") + lines.periodo;
    }
    update();
}

void PurchaseChartPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A chart read before the panel was hidden is kept, so hiding and showing it again does not
    // read the rows twice.
    if (!m_ready)
        refresh();
}

void PurchaseChartPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_ready) {
        painter.drawText(rect(), Qt::AlignCenter, tr("O gráfico aparece quando todas as páginas estiverem geradas."));
        return;
    }
    // 25.4 mm to the inch: at 96 dpi this gives about 3.78 pixels per millimetre.
    const double pixelsPerMm = logicalDpiX() / 25.4;
    // Read at each paint, so the chart shrinks by itself when the table takes part of the height.
    const QRectF area(0, 0, width(), B_Comparar->geometry().top());
    painter.setClipRect(area);
    PurchaseChartPainter::paint(painter, area.adjusted(4, 4, -4, -4), pixelsPerMm, m_chart, m_subtitle);
}

void PurchaseChartPanel::comparar()
{
    // Lives to the end of the method, covering both the queries and the filling of the table.
    const ui::HourglassGuard hourglass;
    const SummaryParameters &parameters = m_summary.parameters();
    // Statements of their own: the report's may still be read by its pages.
    PurchaseSummaryQueries queries;
    // The comparison is complete before fillComparison() starts, so if a query throws, the table
    // keeps what it showed before.
    fillComparison(
        PeriodComparison::run(queries, parameters.codigoEmpresa, {parameters.dataInicial, parameters.dataFinal}));
    G_Comparacao->show();
    update(); // the chart above is drawn again in the height that is left
}

// Each sex takes MeasureCount consecutive rows, and a last group of the same size holds the
// totals. Columns 0 and 1 are labels, 2 to 4 the three periods' values, 5 and 6 the differences,
// so comparisonTitles() has to supply five titles for those columns to exist.
void PurchaseChartPanel::fillComparison(const PeriodComparison &comparison)
{
    QStringList titles{tr("Sexo"), tr("Medida")};
    titles << PrintedWorkbook::comparisonTitles(comparison);
    G_Comparacao->clear();
    G_Comparacao->setColumnCount(int(titles.size()));
    G_Comparacao->setHorizontalHeaderLabels(titles);
    const int groups = int(comparison.sexes.size()) + 1;
    G_Comparacao->setRowCount(groups * PeriodComparison::MeasureCount);
    const QLocale locale = i18n::ModuleLocale::locale();
    for (int g = 0; g < groups; ++g) {
        const bool total = g == groups - 1;
        // The total group lies one past the end of sexes, so the list must not be indexed for it.
        const QString sexo = total ? QString() : comparison.sexes[g];
        for (int m = 0; m < PeriodComparison::MeasureCount; ++m) {
            const auto which = PeriodComparison::Measure(m);
            const int row = g * PeriodComparison::MeasureCount + m;
            // The group's name stands only on its first row, so its measures read as one block.
            G_Comparacao->setItem(row, 0,
                                  cell(m > 0   ? QString()
                                       : total ? tr("Total")
                                               : PrintedWorkbook::sexName(sexo),
                                       Qt::AlignLeft | Qt::AlignVCenter));
            G_Comparacao->setItem(row, 1, cell(PeriodComparison::measureName(which), Qt::AlignLeft | Qt::AlignVCenter));
            std::optional<double> values[3];
            for (int p = 0; p < 3; ++p) {
                // A sex with no purchases in one of the periods is missing from that period's map
                // and gets default sums instead.
                const auto &bySex = comparison.sums[p].bySex;
                const PeriodComparison::Sums sums
                    = total ? comparison.sums[p].total : bySex.value(sexo, PeriodComparison::Sums{});
                values[p] = PeriodComparison::measure(sums, which);
                const QString text
                    = values[p] ? report::DisplayFormat(PeriodComparison::picture(which), locale).format(*values[p])
                                : QString();
                G_Comparacao->setItem(row, 2 + p, cell(text));
            }
            // values[0] is the base that each of the other two periods is compared with: p = 1
            // fills column 5 and p = 2 column 6. This has to follow the loop above, which fills
            // the values.
            for (int p = 1; p < 3; ++p)
                G_Comparacao->setItem(row, 4 + p,
                                      cell(percentText(PeriodComparison::difference(values[0], values[p]))));
        }
    }
    G_Comparacao->resizeColumnsToContents();
}
