// The chart of the summary and the workbook that reads like the printed summary, on the demo
// database, both backends, in process and through erp-host. The workbook, read back by
// openpyxl, holds every number the pages print, written as the page writes it; the chart's
// numbers equal the statement's own rows, its chart sheet refers to its cells, and the PDF
// with the chart is the report's pages plus one, read back by pdftotext.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/DisplayFormat.h"
#include "report_framework/TF_Preview.h"
#include "reports/purchase_summary/PeriodComparison.h"
#include "reports/purchase_summary/PrintedSummary.h"
#include "reports/purchase_summary/PurchaseChartPanel.h"
#include "reports/purchase_summary/PrintedWorkbook.h"
#include "reports/purchase_summary/PurchaseChart.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"
#include "reports/purchase_summary/SummaryChartPdf.h"
#include "reports/purchase_summary/SummaryRun.h"
#include "platform/i18n/ModuleLocale.h"
#include "tests/report/Tools.h"
#include "tests/support/Child.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using testsupport::child;
using testsupport::TestErp;

namespace {

// The tests that start erp-host repeat this period as text in --de and --ate, and the title checks
// repeat it as well, so a change here has to be made there too.
const QDate From(2024, 1, 1);
const QDate To(2024, 2, 29);

// Each number cell as a pt-BR reader sees it under its number format, the sheet's frozen
// cell, the titles row, the chart sheet's cells and its charts' references.
const char *kReader = R"PY(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
def shown(v, fmt):
    section = fmt.split(';')[0]
    decimals = len(section.split('.')[1]) if '.' in section else 0
    text = f"{abs(v):,.{decimals}f}".replace(',', '_').replace('.', ',').replace('_', '.')
    return ('-' if v < 0 and any(c not in '0,.' for c in text) else '') + text
def plain(v):
    return v.date().isoformat() if isinstance(v, datetime.datetime) else v
def ref(r):
    return None if r is None else (r.numRef or r.strRef).f
summary, chart = book[sys.argv[2]], book[sys.argv[3]]
out = {"sheets": book.sheetnames, "freeze": summary.freeze_panes, "numbers": [], "formats": [],
       "rows": [[plain(c.value) for c in row] for row in summary.iter_rows()],
       "chartRows": [[plain(c.value) for c in row] for row in chart.iter_rows()],
       "charts": [{"type": type(c).__name__, "series": [{"cat": ref(s.cat), "val": ref(s.val)} for s in c.series]}
                  for c in chart._charts]}
for row in summary.iter_rows():
    for c in row:
        if isinstance(c.value, (int, float)) and not isinstance(c.value, bool):
            out["numbers"].append(shown(c.value, c.number_format))
            out["formats"].append(c.number_format)
print(json.dumps(out))
)PY";

QJsonObject readBack(const QString &path)
{
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReader), path,
                                                      PrintedWorkbook::summarySheet(), PrintedWorkbook::chartSheet()});
    // waitForFinished is also false when the interpreter could not be started, so that case ends
    // here too.
    if (!python.waitForFinished(120000) || python.exitCode() != 0) {
        qWarning("reader failed: %s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// A value that is not an array gives an empty list, and an element that is not a string gives an
// empty string.
QStringList strings(const QJsonValue &value)
{
    QStringList list;
    for (const QJsonValue &v : value.toArray())
        list << v.toString();
    return list;
}

// The decimal numbers a page prints (money and weight: "1.234,56", "-0,50", "12,345").
QStringList printedDecimals(const QString &pdfText)
{
    // A comma with digits after it is required, so whole numbers such as head counts are passed
    // over. The guards at both ends keep the match from starting or stopping inside a longer run
    // of digits or a date: 1.234,56 is taken whole and 01/01/2024 not at all.
    static const QRegularExpression number(QStringLiteral(R"((?<![\d.,/:])-?\d{1,3}(?:\.\d{3})*,\d+(?![\d,/]))"));
    QStringList found;
    for (auto it = number.globalMatch(pdfText); it.hasNext();)
        found << it.next().captured();
    return found;
}

// The list is taken by value, so the caller's order is kept. Sorting both sides compares how often
// each number occurs without depending on the order in which pdftotext reads the page.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Spreadsheet references put quotes around some sheet names; the expected references are built
// without them.
QString withoutQuotes(QString reference)
{
    return reference.remove(QLatin1Char('\''));
}

} // namespace

class TestPrintedWorkbook : public QObject {
    Q_OBJECT

private slots:
    // Data given for initTestCase is global: Qt Test repeats all the tests for each backend, and
    // init picks up the current one.
    void initTestCase_data();
    // Runs before each data row, so every row starts on a newly built demo database with Data_Base
    // attached to it.
    void init();
    void cleanup();
    void everyPrintedNumberIsInTheWorkbook_data();
    void everyPrintedNumberIsInTheWorkbook();
    void chartSeriesAreTheStatementsNumbers();
    void pdfEndsWithTheChart();
    void previewPanelDrawsTheRowsThePagesRead();
    void hostWritesItWithComoImpresso_data();
    void hostWritesItWithComoImpresso();

private:
    // The order matters: m_base works on the handle of m_erp, and fields are destroyed in reverse
    // order, so m_base goes first even when cleanup has not run.
    std::unique_ptr<TestErp> m_erp;
    std::unique_ptr<db::Database> m_base;
    // Kept for the whole run, so later rows and backends write over files of the same name.
    QTemporaryDir m_dir;
};

void TestPrintedWorkbook::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestPrintedWorkbook::init()
{
    // Fetches from the table filled by initTestCase_data; the test's own columns are read with
    // QFETCH.
    QFETCH_GLOBAL(QString, backend);
    TestErp::Options options;
    options.demo = true;
    m_erp = std::make_unique<TestErp>(backend, options);
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
}

void TestPrintedWorkbook::cleanup()
{
    // The database is let go before the fixture whose handle it was given.
    m_base.reset();
    m_erp.reset();
}

void TestPrintedWorkbook::everyPrintedNumberIsInTheWorkbook_data()
{
    QTest::addColumn<double>("company");
    // Company 0 stands for all companies; the erp-host test also compares a run without --empresa
    // with SummaryRun(0, ...).
    QTest::newRow("all companies") << 0.0;
    QTest::newRow("company 1") << 1.0;
}

void TestPrintedWorkbook::everyPrintedNumberIsInTheWorkbook()
{
    QFETCH(double, company);
    const QString pdf = m_dir.filePath(QStringLiteral("resumo.pdf"));
    const QString xlsx = m_dir.filePath(QStringLiteral("resumo.xlsx"));
    // The PDF and the workbook come from two separate runs of the same summary, so neither can
    // borrow rows the other has already read.
    SummaryRun(company, From, To).summary().renderPdf(pdf);
    SummaryRun run(company, From, To);
    PrintedWorkbook::write(run.printed(), xlsx);

    const QString text = tools::pdfText(pdf);
    const QStringList printed = printedDecimals(text);
    // Without this floor, a PDF whose text came out empty could match an equally empty workbook
    // and the test would pass.
    QVERIFY2(printed.size() > 500, qPrintable(QString::number(printed.size())));
    const QJsonObject book = readBack(xlsx);
    QVERIFY(!book.isEmpty());
    QStringList decimals = strings(book.value(QStringLiteral("numbers")));
    // The page pattern skips whole numbers, so they are dropped here too: a head count shown as
    // 1.234 has no comma and goes, while 1.234,00 stays.
    decimals.removeIf([](const QString &n) { return !n.contains(QLatin1Char(',')); });
    // The same numbers as many times: one row per printed line, nothing more or less.
    QCOMPARE(sorted(decimals), sorted(printed));

    // Freezing at A6 keeps rows 1 to 5 in view, the last of them being the column titles.
    QCOMPARE(book.value(QStringLiteral("freeze")).toString(), QStringLiteral("A6"));
    const QStringList formats = strings(book.value(QStringLiteral("formats")));
    // Money, whole numbers and weights each need their format to occur at least once in the sheet.
    for (const char *format : {"[$-416]#,##0.00;-#,##0.00", "[$-416]#,##0;-#,##0", "[$-416]#,##0.000;-#,##0.000"})
        QVERIFY2(formats.contains(QString::fromLatin1(format)), format);
    // JSON indexes start at 0 while sheet rows start at 1: rows.at(2) with at(1) is cell B3, and
    // rows.at(4) is the titles row.
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    QCOMPARE(rows.at(0).toArray().at(0).toString(), QStringLiteral("Resumo de Compra de Animais"));
    QCOMPARE(rows.at(2).toArray().at(1).toString(), QStringLiteral("01/01/2024 a 29/02/2024"));
    const QJsonArray titles = rows.at(4).toArray();
    QCOMPARE(titles.at(1).toString(), QStringLiteral("Sexo"));
    QCOMPARE(titles.at(2).toString(), QStringLiteral("Valor Compra"));
    QCOMPARE(titles.at(11).toString(), QStringLiteral("Média Peso Kg"));
    QVERIFY(text.contains(QStringLiteral("Total Geral")));
    bool grandTotal = false;
    // The label is looked for in column B of any row, because the position of the grand total
    // depends on how many lines the data gives.
    for (const QJsonValue &row : rows)
        grandTotal = grandTotal || row.toArray().at(1).toString() == QStringLiteral("Total Geral");
    QVERIFY(grandTotal);
}

void TestPrintedWorkbook::chartSeriesAreTheStatementsNumbers()
{
    // The statement's own rows, read apart from the report: a date's heads, and the price per
    // arroba of a date and sex bought in one purchase unit, arrobas.
    PurchaseSummaryQueries queries;
    queries.abrirRelatorio(1, From, To);
    QMap<QDate, double> heads;
    QMap<QPair<QDate, QString>, QPair<double, double>> valueAndWeight;
    QMap<QPair<QDate, QString>, QStringList> units;
    QMap<QPair<QDate, QString>, double> price;
    for (queries.Q_Relatorio.first(); !queries.Q_Relatorio.eof(); queries.Q_Relatorio.next()) {
        const QDate date = queries.Q_Relatorio.field(QStringLiteral("DATA_EMISSAO")).asDate();
        const QString sexo = queries.Q_Relatorio.field(QStringLiteral("SEXO")).asString();
        // Assigned, not added: the column carries the date's total on each of its rows, so adding
        // would count it once per line.
        heads[date] = queries.Q_Relatorio.field(QStringLiteral("QUANTIDADE_TOTAL_DATA")).asFloat();
        // One entry per statement line, repeats included, so the list tells both how many lines a
        // date and sex have and in which units.
        units[{date, sexo}] << queries.Q_Relatorio.field(QStringLiteral("UNIDADE_COMPRA")).asString();
        price[{date, sexo}] = queries.Q_Relatorio.field(QStringLiteral("MEDIA_PRECO")).asFloat();
        // Value and weight are summed over the lines of the date and sex, because the chart's
        // price is total value over total weight and not a mean of the lines' prices.
        valueAndWeight[{date, sexo}].first += queries.Q_Relatorio.field(QStringLiteral("VALOR_TOTAL")).asFloat();
        valueAndWeight[{date, sexo}].second += queries.Q_Relatorio.field(QStringLiteral("PESO")).asFloat();
    }
    queries.Q_Relatorio.close();

    SummaryRun run(1, From, To);
    const PurchaseChart chart = PurchaseChart::of(run.printed());
    // One point per date in the statement; a date missing or doubled in the chart shows up here
    // before the values are compared.
    QCOMPARE(chart.points.size(), heads.size());
    int compared = 0;
    for (const PurchaseChart::Point &point : chart.points) {
        QCOMPARE(point.heads, heads.value(point.date));
        for (int s = 0; s < chart.sexes.size(); ++s) {
            const QPair<QDate, QString> key{point.date, chart.sexes[s]};
            // A sex without purchases on a date must have no price, rather than a price of zero.
            // This also makes the dereference below valid, as a key found in units has a value.
            QCOMPARE(point.price[s].has_value(), units.contains(key));
            if (point.price[s]) // every line of the date and sex, in whatever unit it was bought
                QCOMPARE(*point.price[s], *PurchaseChart::pricePerArroba(valueAndWeight.value(key).first,
                                                                         valueAndWeight.value(key).second));
            // The list equals {A} when there is exactly one line and it was bought in arrobas.
            // Then the statement's own MEDIA_PRECO is already a price per arroba and gives an
            // independent check. Two lines, or another unit, would make that column no match for
            // the chart's price.
            if (units.value(key) == QStringList{QStringLiteral("A")}) {
                QCOMPARE(*point.price[s], price.value(key));
                ++compared;
            }
        }
    }
    // Shows that the independent check above really ran for a fair number of dates, as the
    // condition could otherwise skip them all unnoticed.
    QVERIFY2(compared > 50, qPrintable(QString::number(compared)));

    // The chart sheet holds these numbers, and its charts refer to its cells.
    const QString xlsx = m_dir.filePath(QStringLiteral("grafico.xlsx"));
    PrintedWorkbook::write(run.printed(), xlsx);
    const QJsonObject book = readBack(xlsx);
    const QJsonArray cells = book.value(QStringLiteral("chartRows")).toArray();
    // One row per date, plus the titles row.
    QCOMPARE(cells.size(), chart.points.size() + 1);
    // The columns are the date, one price per sex, the period's average and then the heads. With
    // two sexes the heads are at index 4, which is column E.
    const int headsColumn = 2 + int(chart.sexes.size());
    for (int i = 0; i < chart.points.size(); ++i) {
        const QJsonArray row = cells.at(i + 1).toArray();
        // The reader turns date cells into ISO text, hence the same form here.
        QCOMPARE(row.at(0).toString(), chart.points[i].date.toString(Qt::ISODate));
        QCOMPARE(row.at(headsColumn).toDouble(), chart.points[i].heads);
        for (int s = 0; s < chart.sexes.size(); ++s) {
            // A missing price must be an empty cell, which the reader passes on as null. On the
            // next line null reads as 0, matching value_or(0), so it is this check that tells a
            // gap from a real zero.
            QCOMPARE(row.at(1 + s).isNull(), !chart.points[i].price[s].has_value());
            QCOMPARE(row.at(1 + s).toDouble(), chart.points[i].price[s].value_or(0));
        }
    }
    const QJsonArray charts = book.value(QStringLiteral("charts")).toArray();
    QCOMPARE(charts.size(), 2);
    const QString sheet = PrintedWorkbook::chartSheet();
    const int last = int(chart.points.size()) + 1;
    // Builds the absolute reference of a data column from its zero-based index, starting at row 2
    // to leave out the titles. Column 1 with 40 dates gives $B$2:$B$41 after the sheet name. The
    // single letter limits it to columns A to Z.
    auto column = [&](int c) {
        const QChar letter(QLatin1Char('A').unicode() + c);
        return QStringLiteral("%1!$%2$2:$%2$%3").arg(sheet, letter).arg(last);
    };
    const QJsonArray priceSeries = charts.at(0).toObject().value(QStringLiteral("series")).toArray();
    QCOMPARE(priceSeries.size(), chart.sexes.size() + 1); // each sex and the period's average
    for (int s = 0; s < priceSeries.size(); ++s) {
        const QJsonObject series = priceSeries.at(s).toObject();
        QCOMPARE(withoutQuotes(series.value(QStringLiteral("cat")).toString()), column(0));
        // The price series follow the sheet's columns in order, so the last one, at index
        // sexes.size(), points at the period's average.
        QCOMPARE(withoutQuotes(series.value(QStringLiteral("val")).toString()), column(1 + s));
    }
    const QJsonArray headsSeries = charts.at(1).toObject().value(QStringLiteral("series")).toArray();
    QCOMPARE(headsSeries.size(), 2);
    QCOMPARE(withoutQuotes(headsSeries.at(0).toObject().value(QStringLiteral("val")).toString()), column(headsColumn));
    // The type is the openpyxl class name of the chart as read back from the file.
    QCOMPARE(charts.at(1).toObject().value(QStringLiteral("type")).toString(), QStringLiteral("BarChart"));
}

void TestPrintedWorkbook::pdfEndsWithTheChart()
{
    // The same summary is rendered with and without the chart, and the text of the shared pages is
    // compared. The Emissão entry is cut out of both up to its line end, as it can differ between
    // two renderings.
    const QString plain = m_dir.filePath(QStringLiteral("plain.pdf"));
    const QString withChart = m_dir.filePath(QStringLiteral("chart.pdf"));
    const int pages = SummaryRun(1, From, To).summary().renderPdf(plain);
    SummaryRun run(1, From, To);
    // render returns the page count including the chart; the next line counts the pages in the
    // file itself, so a wrong return value cannot hide a missing page.
    QCOMPARE(SummaryChartPdf::render(run.summary(), withChart), pages + 1);
    QCOMPARE(tools::pdfPages(withChart), pages + 1);
    // The report's pages are the same pages.
    QCOMPARE(tools::pdfText(withChart, 1, pages).remove(QRegularExpression(QStringLiteral("Emissão:[^\n]*"))),
             tools::pdfText(plain).remove(QRegularExpression(QStringLiteral("Emissão:[^\n]*"))));

    // The chart's reference line: the period's price per arroba from the statement's totals.
    PurchaseSummaryQueries queries;
    queries.abrirRelatorio(1, From, To);
    // The period's totals are columns of the statement's rows, so the row the query stands on
    // after opening is enough and no loop is needed.
    const double valor = queries.Q_Relatorio.field(QStringLiteral("VALOR_TOTAL_GERAL")).asFloat();
    const double peso = queries.Q_Relatorio.field(QStringLiteral("PESO_GERAL")).asFloat();
    queries.Q_Relatorio.close();
    // Formatted with the module's locale and two decimals, because the text is searched for in the
    // page exactly as printed.
    const QString average = i18n::ModuleLocale::locale().toString(*PurchaseChart::pricePerArroba(valor, peso), 'f', 2);
    // The first and last page are the same number, so the text comes from the chart page alone and
    // a match in the report's pages cannot satisfy the checks.
    const QString last = tools::pdfText(withChart, pages + 1, pages + 1);
    QVERIFY2(last.contains(QStringLiteral("Preço médio por arroba e cabeças por data de abate")), qPrintable(last));
    QVERIFY2(last.contains(QStringLiteral("Média do período: ") + average), qPrintable(last));
    QVERIFY2(last.contains(QStringLiteral("01/01/2024 a 29/02/2024")), qPrintable(last));

    // erp-host --pdf F --grafico says so.
    QProcess host;
    // COMPRAS_BIN must name the folder that holds erp-host. The program runs as a process of its
    // own and reaches this row's database through its URL.
    host.start(qEnvironmentVariable("COMPRAS_BIN") + QStringLiteral("/erp-host"),
               {QStringLiteral("--db"), m_erp->url(), QStringLiteral("--empresa"), QStringLiteral("1"),
                QStringLiteral("--pdf"), m_dir.filePath(QStringLiteral("host.pdf")), QStringLiteral("--grafico"),
                QStringLiteral("--de"), QStringLiteral("01/01/2024"), QStringLiteral("--ate"),
                QStringLiteral("29/02/2024")});
    QVERIFY(host.waitForFinished(180000));
    QVERIFY2(host.exitCode() == 0, host.readAllStandardError().constData());
    // The page count printed by the program must include the chart page too, in agreement with the
    // file counted next.
    QCOMPARE(QString::fromUtf8(host.readAllStandardOutput()).trimmed(), QStringLiteral("%1 páginas").arg(pages + 1));
    QCOMPARE(tools::pdfPages(m_dir.filePath(QStringLiteral("host.pdf"))), pages + 1);
}

void TestPrintedWorkbook::previewPanelDrawsTheRowsThePagesRead()
{
    SummaryRun run(1, From, To);
    TF_Preview preview;
    auto *panel = new PurchaseChartPanel(run.summary(), preview.ppViewer1);
    // addSidePanel returns the button that opens and closes the panel. The panel starts hidden, is
    // shown by the first click and is hidden again by the last one of the test.
    QToolButton *button = preview.addSidePanel(panel, QStringLiteral("B_Grafico"), QStringLiteral("Gráfico"), {});
    preview.attach(run.report());
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    QVERIFY(!panel->isVisible());
    button->click();
    QVERIFY(panel->isVisible());
    // The chart becomes ready while the event loop runs, so the test polls and lets events through
    // instead of checking once.
    QTRY_VERIFY_WITH_TIMEOUT(panel->ready(), 60000);

    // The chart of the preview's own rows is the chart of the statements read apart.
    SummaryRun apart(1, From, To);
    const PurchaseChart expected = PurchaseChart::of(apart.printed());
    const PurchaseChart &shown = panel->chart();
    QCOMPARE(shown.sexes, expected.sexes);
    QCOMPARE(shown.points.size(), expected.points.size());
    // Guards against two charts that agree because both have hardly any points.
    QVERIFY(shown.points.size() > 20);
    for (int i = 0; i < shown.points.size(); ++i) {
        QCOMPARE(shown.points[i].date, expected.points[i].date);
        QCOMPARE(shown.points[i].heads, expected.points[i].heads);
        // Compared with == and thus exactly, including which sexes have no price on that date.
        QVERIFY(shown.points[i].price == expected.points[i].price);
    }
    // The first half is needed because two empty optionals also compare equal.
    QVERIFY(shown.averagePrice && shown.averagePrice == expected.averagePrice);
    QCOMPARE(shown.averageHeads, expected.averageHeads);

    // Comparar: a row per sex and measure, and the total's value of each period as printed.
    panel->comparar();
    // Read right after comparar without waiting, so the test expects the grid to be filled and
    // visible by the time the call returns.
    const QTableWidget *grid = child<QTableWidget>(panel, "G_Comparacao");
    QVERIFY(grid->isVisible());
    PurchaseSummaryQueries queries;
    const PeriodComparison comparison = PeriodComparison::run(queries, 1, {From, To});
    // Each sex takes MeasureCount rows and the total's block follows them. With two sexes it
    // starts at row 2 * MeasureCount, and Valor is the offset inside the block.
    const int total = int(comparison.sexes.size()) * PeriodComparison::MeasureCount + PeriodComparison::Valor;
    // One block per sex plus one for the total.
    QCOMPARE(grid->rowCount(), (int(comparison.sexes.size()) + 1) * PeriodComparison::MeasureCount);
    QCOMPARE(grid->item(total, 1)->text(), QStringLiteral("Valor Compra"));
    QStringList row;
    // Collected for the failure message; a cell without an item is shown as a dash because
    // QTableWidget returns null for it.
    for (int c = 0; c < grid->columnCount(); ++c)
        row << (grid->item(total, c) ? grid->item(total, c)->text() : QStringLiteral("-"));
    // Columns 0 and 1 hold the labels, so the three compared periods are in columns 2 to 4.
    for (int p = 0; p < 3; ++p) {
        const double valor = PeriodComparison::measure(comparison.sums[p].total, PeriodComparison::Valor).value();
        QVERIFY2(
            grid->item(total, 2 + p)->text()
                == report::DisplayFormat(QStringLiteral("#,0.00;-#,0.00"), i18n::ModuleLocale::locale()).format(valor),
            qPrintable(row.join(QLatin1Char('|'))));
    }
    button->click();
    QVERIFY(!panel->isVisible());
}

// The second locale writes numbers with a point, which shows that the workbook does not depend on
// the language settings of the process that makes it.
void TestPrintedWorkbook::hostWritesItWithComoImpresso_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("pt_BR") << QStringLiteral("pt_BR.UTF-8");
    QTest::newRow("C") << QStringLiteral("C.UTF-8");
}

void TestPrintedWorkbook::hostWritesItWithComoImpresso()
{
    QFETCH(QString, locale);
    const QString xlsx = m_dir.filePath(QStringLiteral("host.xlsx"));
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides LANG and the other LC_ variables, so a value inherited from the test's own
    // environment cannot win.
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    // The offscreen platform lets the program run where there is no display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(environment);
    // Both output channels are merged so that readAll can put everything the program said into the
    // failure message.
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(qEnvironmentVariable("COMPRAS_BIN") + QStringLiteral("/erp-host"),
               {QStringLiteral("--db"), m_erp->url(), QStringLiteral("--xlsx"), xlsx, QStringLiteral("--como-impresso"),
                QStringLiteral("--de"), QStringLiteral("01/01/2024"), QStringLiteral("--ate"),
                QStringLiteral("29/02/2024")});
    QVERIFY(host.waitForFinished(180000));
    QVERIFY2(host.exitCode() == 0, host.readAll().constData());

    // The same workbook as in process.
    const QString own = m_dir.filePath(QStringLiteral("own.xlsx"));
    // No --empresa was passed to the program, so the workbook made here for comparison is the one
    // for company 0.
    SummaryRun run(0, From, To);
    PrintedWorkbook::write(run.printed(), own);
    const QJsonObject written = readBack(xlsx);
    QVERIFY(!written.isEmpty());
    // Compares the names and their order, so an extra, missing or moved sheet fails.
    QCOMPARE(written.value(QStringLiteral("sheets")).toArray(),
             QJsonArray(
                 {PrintedWorkbook::summarySheet(), PrintedWorkbook::chartSheet(), PrintedWorkbook::comparisonSheet()}));
    // Compared unsorted, unlike the check against the PDF: both workbooks come from the same
    // writer, so the numbers must also stand in the same order.
    QCOMPARE(written.value(QStringLiteral("numbers")), readBack(own).value(QStringLiteral("numbers")));
}

// The preview and its panel need the QApplication created by QTEST_MAIN, and the moc file belongs
// to the Q_OBJECT class defined above.
QTEST_MAIN(TestPrintedWorkbook)
#include "tst_chart_and_workbook.moc"
