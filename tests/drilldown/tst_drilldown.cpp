// From a printed number to the purchases behind it, on the demo database and both backends:
// every detail line, date total, grand total and line of the summary by sex of the report
// is hit-tested on its page, opened in "Compras do Resumo", and the window's totals must
// print as the page printed them. Then the same through the report window and a real
// double-click, with Esc back to the same page and scroll position.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/BandHitTest.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/PageCanvas.h"
#include "platform/report/ReportViewer.h"
#include "forms/TDBGrid.h"
#include "forms/TDataSource.h"
#include "platform/ui/CreateForm.h"
#include "platform/ui/DateField.h"
#include "platform/ui/GuardedHandler.h"
#include "platform/ui/LookupComboBox.h"
#include "platform/ui/MessageBoxes.h"
#include "report_framework/TF_Preview.h"
#include "reports/purchase_summary/DrillDown.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"
#include "reports/purchase_summary/SummaryRun.h"
#include "reports/purchase_summary/TF_ComprasDoResumo.h"
#include "report_framework/TF_RelatorioExportar.h"
#include "report_framework/TNumEdit.h"
#include "reports/purchase_summary/TF_RResumo_Compras_Animais.h"
#include "tests/report/Tools.h"
#include "tests/support/Child.h"
#include "tests/support/ModalWatch.h"
#include "tests/support/TestErp.h"
#include "tests/support/WorkbookReader.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <memory>

using testsupport::child;
using testsupport::ModalWatch;
using testsupport::TestErp;
using testsupport::whenModal;

namespace {

const QDate From(2024, 1, 1);
const QDate To(2024, 2, 29);

// The five sums a line prints, in the order of its columns after the caption or sex.
QStringList shownTotals(const TF_ComprasDoResumo::Totais &t)
{
    const QLocale locale = i18n::ModuleLocale::locale();
    auto shown = [&](const char *picture, const std::optional<double> &v) {
        return v ? report::DisplayFormat(QString::fromLatin1(picture), locale).format(*v) : QString();
    };
    return {shown("#,0.00;-#,0.00", t.valor), shown("#,0;-#,0", t.cabecas), shown("#,0.000;-#,0.000", t.peso),
            shown("#,0.00;-#,0.00", t.frete), shown("#,0.00;-#,0.00", t.comissao)};
}

// Value, heads, weight, freight and commission as the page printed them inside the band:
// the band's texts left to right, after the sex or the "Total Geral" caption when it has one.
QStringList printedTotals(const report::Document &doc, int pageIndex, const report::PageBand &band)
{
    const QRectF strip = report::BandHitTest::strip(doc, band);
    const report::Page page = doc.content(pageIndex);
    QVector<const report::PageText *> texts;
    for (const report::PageText &t : page.texts) {
        if (strip.contains(t.rect.center()))
            texts.append(&t);
    }
    std::sort(texts.begin(), texts.end(), [](auto *a, auto *b) { return a->rect.left() < b->rect.left(); });
    const bool captioned = band.kind == report::PageBand::Detail || band.kind == report::PageBand::Summary
                           || band.kind == report::PageBand::SubDetail;
    QStringList out;
    for (qsizetype i = captioned ? 1 : 0; i < texts.size() && out.size() < 5; ++i)
        out << texts.at(i)->text;
    return out;
}

// A preview is ready once it runs modally, has laid out every page and is the active
// window: its keys (Ctrl+D) are shortcuts of the window, which reach it only then.
bool previewReady(TF_Preview *p)
{
    return p->executed() && !p->ppViewer1->isGenerating() && p->isActiveWindow();
}

// "Compras do Resumo" is shown while its statement runs; it is looked into once its rows are read.
bool loaded(TF_ComprasDoResumo *window)
{
    return !window->loading();
}

} // namespace

class TestDrillDown : public QObject {
    Q_OBJECT

    void companies_data()
    {
        QTest::addColumn<double>("company");
        for (const double company : {0.0, 1.0})
            QTest::addRow("company %g", company) << company;
    }

private slots:
    // Every case runs on each backend.
    void initTestCase_data();
    void init();
    void cleanup();
    void everyPrintedNumberEqualsItsPurchases_data() { companies_data(); }
    void everyPrintedNumberEqualsItsPurchases();
    void doubleClickOpensThePurchasesAndEscapeComesBack_data() { companies_data(); }
    void doubleClickOpensThePurchasesAndEscapeComesBack();
    void purchasesSortAndExportAndTheReportExportsFromThePreview();

private:
    void openDemo(const QString &backend);

    std::unique_ptr<TestErp> m_erp;
    std::unique_ptr<db::Database> m_base;
    QStringList m_failures;
};

void TestDrillDown::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestDrillDown::init()
{
    m_failures.clear();
    ui::GuardedHandler::install([this](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception &e) {
            m_failures << QString::fromUtf8(e.what());
        }
    });
}

void TestDrillDown::cleanup()
{
    m_base.reset();
    m_erp.reset();
    ui::GuardedHandler::uninstall();
}

void TestDrillDown::openDemo(const QString &backend)
{
    TestErp::Options options;
    options.demo = true;
    m_erp = std::make_unique<TestErp>(backend, options);
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
}

void TestDrillDown::everyPrintedNumberEqualsItsPurchases()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(double, company);
    openDemo(backend);
    if (QTest::currentTestFailed())
        return;
    SummaryRun run(company, From, To);
    PurchaseSummaryReport &summary = run.summary();
    // Each page is looked into as soon as it is laid out, while the statement's cursor is
    // still being read: the drill-down must neither need the rest nor disturb it.
    report::Document &doc = summary.report().startGeneration();

    QMap<int, int> seen; // bands by kind
    TF_ComprasDoResumo window;
    for (int page = 0; doc.layOutNext(); ++page) {
        const report::Page laidOut = doc.content(page);
        for (const report::PageBand &band : laidOut.bands) {
            const auto filter = DrillDown::filterFor(band, doc);
            QVERIFY(filter);
            window.abrir(summary.parameters(), *filter);
            const QString where = QStringLiteral("page %1, %2").arg(page + 1).arg(filter->descricao);
            QVERIFY2(window.totais().linhas > 0, qPrintable(where));
            QCOMPARE(shownTotals(window.totais()), printedTotals(doc, page, band));
            ++seen[int(band.kind)];
        }
    }
    // The demo has lines of every kind, several companies a day, and lines without sex.
    QVERIFY(seen.value(report::PageBand::Detail) > 50);
    QVERIFY(seen.value(report::PageBand::GroupFooter) > 20);
    QCOMPARE(seen.value(report::PageBand::Summary), 1);
    QVERIFY(seen.value(report::PageBand::SubDetail) >= 3);
    QCOMPARE(seen.value(report::PageBand::SubSummary), 1);
}

void TestDrillDown::doubleClickOpensThePurchasesAndEscapeComesBack()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(double, company);
    openDemo(backend);
    if (QTest::currentTestFailed())
        return;
    std::unique_ptr<TF_RResumo_Compras_Animais> form(ui::createForm<TF_RResumo_Compras_Animais>(nullptr));
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    child<ui::LookupComboBox>(form.get(), "DBLookupComboBox1")->setKeyValue(company);
    child<ui::DateField>(form.get(), "KelvorDateTimeEdit1")->setDate(From);
    child<ui::DateField>(form.get(), "KelvorDateTimeEdit2")->setDate(To);

    struct Seen {
        QString title;
        QStringList totals, printed;
        report::ReportViewer::Position before, after;
    } seen;
    std::unique_ptr<ModalWatch> drill;
    const auto preview = whenModal<TF_Preview>(QStringLiteral("the preview"), previewReady, [&](TF_Preview *p) {
        p->setWindowState(Qt::WindowNoState);
        p->resize(979, 692);
        report::ReportViewer *viewer = p->ppViewer1;
        viewer->setZoomPercentage(100);
        viewer->gotoPage(2);
        const report::Document &doc = viewer->report()->document();
        QVERIFY(doc.pageCount() >= 2 && doc.content(1).bands.size() > 3);
        const report::PageBand band = doc.content(1).bands.at(3);
        QScrollBar *v = viewer->verticalScrollBar();
        v->setValue(std::min(v->maximum(), int(band.top * viewer->pixelsPerMm()) - 100));
        seen.printed = printedTotals(doc, 1, band);
        seen.before = viewer->position();
        const QPoint at = viewer->viewportPoint(QPointF(100, (band.top + band.bottom) / 2));
        auto *canvas = viewer->widget();
        drill = whenModal<TF_ComprasDoResumo>(QStringLiteral("\"Compras do Resumo\""), loaded,
                                              [&](TF_ComprasDoResumo *window) {
                                                  seen.title = window->windowTitle();
                                                  seen.totals = shownTotals(window->totais());
                                                  QTest::keyClick(window, Qt::Key_Escape);
                                              });
        QTest::mouseDClick(canvas, Qt::LeftButton, {}, canvas->mapFrom(viewer->viewport(), at));
        QVERIFY2(drill->done(), qPrintable(drill->failure()));
        seen.after = viewer->position();
        child<QToolButton>(p, "B_Sair")->click();
    });
    child<QToolButton>(form.get(), "B_Visualiza")->click();
    QVERIFY2(preview->done(), qPrintable(preview->failure()));
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));
    QVERIFY(seen.title.startsWith(QStringLiteral("Compras do Resumo - ")));
    QCOMPARE(seen.totals, seen.printed);
    QCOMPARE(seen.after.page, 2);
    QCOMPARE(seen.after.page, seen.before.page);
    QCOMPARE(seen.after.vertical, seen.before.vertical);
    QCOMPARE(seen.after.horizontal, seen.before.horizontal);
}

// Answers the next export dialog: the format, the path, "&Salvar", then "&Sair".
static std::unique_ptr<ModalWatch> exportWhenShown(int format, const QString &path)
{
    return whenModal<TF_RelatorioExportar>(QStringLiteral("the export dialog"), nullptr,
                                           [format, path](TF_RelatorioExportar *dialog) {
                                               dialog->cxComboFormaExportar->setCurrentIndex(format);
                                               dialog->caminho->setText(path);
                                               child<QToolButton>(dialog, "B_Localiza")->click();
                                               child<QToolButton>(dialog, "B_Sair")->click();
                                           });
}

void TestDrillDown::purchasesSortAndExportAndTheReportExportsFromThePreview()
{
    QFETCH_GLOBAL(QString, backend);
    openDemo(backend);
    if (QTest::currentTestFailed())
        return;
    QTemporaryDir out;
    ui::MessageBoxes::setInterceptor([](const ui::MessageBoxes::Shown &) { return QMessageBox::No; });
    std::unique_ptr<TF_RResumo_Compras_Animais> form(ui::createForm<TF_RResumo_Compras_Animais>(nullptr));
    form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    child<ui::LookupComboBox>(form.get(), "DBLookupComboBox1")->setKeyValue(0.0);
    child<ui::DateField>(form.get(), "KelvorDateTimeEdit1")->setDate(From);
    child<ui::DateField>(form.get(), "KelvorDateTimeEdit2")->setDate(From.addDays(6));

    std::unique_ptr<ModalWatch> purchasesExport, reportExport, drill;
    int lines = 0, previewPages = 0;
    QVector<double> values;
    const auto preview = whenModal<TF_Preview>(QStringLiteral("the preview"), previewReady, [&](TF_Preview *p) {
        previewPages = p->ppViewer1->pageCount();
        // The keyboard path: a click marks the grand total's line, Ctrl+D opens it.
        const report::Document &doc = p->ppViewer1->report()->document();
        p->ppViewer1->lastPage();
        const report::Page last = doc.content(doc.pageCount() - 1);
        for (const report::PageBand &band : last.bands) {
            if (band.kind == report::PageBand::Summary)
                QVERIFY(p->pickLineAt(QPointF(50, (band.top + band.bottom) / 2)));
        }
        drill = whenModal<TF_ComprasDoResumo>(
            QStringLiteral("\"Compras do Resumo\""), loaded, [&](TF_ComprasDoResumo *window) {
                lines = window->totais().linhas;
                const int valor = window->DS_Compras->fieldIndex(QStringLiteral("VALOR"));
                child<TDBGrid>(window, "DBGrid1")->scrollTo(window->DS_Compras->index(0, valor));
                QHeaderView *titles = child<TDBGrid>(window, "DBGrid1")->horizontalHeader();
                QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                                  QPoint(titles->sectionViewportPosition(valor) + 5, titles->height() / 2));
                // Sorting runs from the event loop; the grid shows the new order once it is done.
                QTRY_VERIFY_WITH_TIMEOUT(
                    window->DS_Compras->pedido().coluna == valor && !window->DS_Compras->arranging(), 20000);
                for (int r = 0; r < window->DS_Compras->rowCount(); ++r)
                    values << window->DS_Compras->value(r, valor).toDouble();
                purchasesExport = exportWhenShown(0, out.filePath(QStringLiteral("compras.xlsx")));
                child<QToolButton>(window, "B_Exportar")->click();
                QVERIFY2(purchasesExport->done(), qPrintable(purchasesExport->failure()));
                QTest::keyClick(window, Qt::Key_Escape);
            });
        QTest::keyClick(p->NumEdit1, Qt::Key_D, Qt::ControlModifier);
        QVERIFY2(drill->done(), qPrintable(drill->failure()));
        reportExport = exportWhenShown(1, out.filePath(QStringLiteral("resumo")));
        p->Exportar1->trigger();
        QVERIFY2(reportExport->done(), qPrintable(reportExport->failure()));
        child<QToolButton>(p, "B_Sair")->click();
    });
    child<QToolButton>(form.get(), "B_Visualiza")->click();
    QVERIFY2(preview->done(), qPrintable(preview->failure()));
    ui::MessageBoxes::setInterceptor(nullptr);
    QVERIFY2(m_failures.isEmpty(), qPrintable(m_failures.join(QLatin1Char('\n'))));

    // Title click sorted the purchases by value.
    QVERIFY(lines > 10);
    QCOMPARE(values.size(), lines);
    QVERIFY(std::is_sorted(values.begin(), values.end()));
    // "E&xportar" wrote this window's rows, a header and one row per purchase line.
    const QJsonObject book = testsupport::readWorkbook(out.filePath(QStringLiteral("compras.xlsx")));
    const QJsonArray rows = testsupport::rowsOf(book, book.value(QStringLiteral("sheets")).toArray().at(0).toString());
    QCOMPARE(rows.size(), lines + 1);
    // "Exportar…" of the preview wrote the report being shown.
    QCOMPARE(tools::pdfPages(out.filePath(QStringLiteral("resumo.pdf"))), previewPages);
}

QTEST_MAIN(TestDrillDown)
#include "tst_drilldown.moc"
