/*
 * Runs the preview over report rows that arrive slowly, so that pages are still being laid out
 * while the tests look at the window. A pipeline wrapper sleeps on each step to the next row,
 * counts the steps and can throw at a chosen one; the report reads its main rows through it, and
 * the preview shows that report. init() builds a new wrapper, report and window for each test,
 * while the rows underneath are filled once and shared. The tests use the step counter to tell how
 * far the layout has got, whether it has stopped, and where to place a failure.
 */
#include "tests/report/SummaryFixture.h"
#include "tests/support/Child.h"

#include "platform/db/DatabaseError.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/GuardedHandler.h"
#include "report_framework/TF_Preview.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QLabel>
#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <QTest>

using testsupport::child;

namespace {

// Rows that take their time to arrive, as a long statement's do.
class SlowPipeline final : public report::DataPipeline {
public:
    explicit SlowPipeline(report::DataPipeline &rows) : m_rows(rows) {}
    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    void first() override { m_rows.first(); }
    // The step is counted before the failure check, and the throw comes before the wrapped
    // pipeline moves, so a failing read leaves the wrapped rows where they were. The check is for
    // equality: with failAt at 240 the 240th call throws, and a 241st would go through again.
    void next() override
    {
        QThread::usleep(1500);
        ++reads;
        // A server that goes away half-way through the rows.
        if (failAt > 0 && reads == failAt)
            throw db::DatabaseError(QStringLiteral("server closed the connection unexpectedly"));
        m_rows.next();
    }
    bool eof() const override { return m_rows.eof(); }
    QVariant value(const QString &field) const override { return m_rows.value(field); }
    QVariant value(int fieldIndex) const override { return m_rows.value(fieldIndex); }
    int reads = 0;
    int failAt = 0; // the read that fails, 0 for none

private:
    report::DataPipeline &m_rows;
};

} // namespace

// The preview while a long report is laid out: page 1 at once, a window that answers, and
// closing it stops the generation.
class PreviewGenerationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageOneShowsWhileTheRestIsLaidOut();
    void closingStopsTheGeneration_data();
    void closingStopsTheGeneration();
    void failureHalfWayStopsThePreviewAndSaysWhy();
    void failureHalfWayFailsTheExportAndWritesNothing();

private:
    report::MemoryPipeline m_main, m_sub;
    std::unique_ptr<SlowPipeline> m_slow;
    std::unique_ptr<PurchaseSummaryReport> m_summary;
    TF_Preview *m_preview = nullptr;
};

void PreviewGenerationTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    fixture::fill(m_main, m_sub, fixture::lines(60, 12));
}

void PreviewGenerationTest::init()
{
    m_slow = std::make_unique<SlowPipeline>(m_main);
    m_summary = std::make_unique<PurchaseSummaryReport>(*m_slow, m_sub, [](const SummaryParameters &) {});
    // 1 March to 29 April 2023 is 60 days, the same number that initTestCase() gives to
    // fixture::lines().
    m_summary->parameters() = SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 4, 29));
    m_preview = new TF_Preview;
    m_preview->attach(m_summary->report());
    m_preview->show();
    m_preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_preview));
}

// The window goes first because it is attached to the report, and the report goes before the
// pipeline it was built on.
void PreviewGenerationTest::cleanup()
{
    delete m_preview;
    m_preview = nullptr;
    m_summary.reset();
    m_slow.reset();
}

void PreviewGenerationTest::pageOneShowsWhileTheRestIsLaidOut()
{
    report::ReportViewer *viewer = m_preview->ppViewer1;
    QTRY_COMPARE(viewer->absolutePageNo(), 1);
    QVERIFY(viewer->isGenerating());
    // Fewer reads than rows shows that page 1 came up before the data had been read to its end.
    QVERIFY(m_slow->reads < m_main.rowCount());
    QTRY_VERIFY(child<QLabel>(m_preview, "L_Status")->text().contains(QStringLiteral("Gerando página")));
    QVERIFY2(child<QLabel>(m_preview, "L_Status")->text().startsWith(QStringLiteral("Página 1 de ")),
             qPrintable(child<QLabel>(m_preview, "L_Status")->text()));
    QVERIFY(child<QLabel>(m_preview, "L_Status")->text().contains(QStringLiteral("…")));

    // A page not laid out yet is shown once it is.
    m_preview->ppViewer1->lastPage();
    QTRY_VERIFY_WITH_TIMEOUT(!viewer->isGenerating(), 30000);
    const int pages = viewer->pageCount();
    QVERIFY(pages > 5);
    QCOMPARE(viewer->absolutePageNo(), pages);
    // arg() replaces both %1 marks, so 12 pages give "Página 12 de 12".
    QCOMPARE(child<QLabel>(m_preview, "L_Status")->text(), QStringLiteral("Página %1 de %1").arg(pages));
    // Page index 0 was on screen before the total was known, so the total it prints has to be
    // right once the layout ends.
    QVERIFY(m_summary->report().document().texts(0).contains(QStringLiteral("Página 1 de %1").arg(pages)));
}

void PreviewGenerationTest::closingStopsTheGeneration_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Esc") << true;
    QTest::newRow("Sair") << false;
}

void PreviewGenerationTest::closingStopsTheGeneration()
{
    QFETCH(bool, escape);
    QTRY_COMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
    QVERIFY(m_preview->ppViewer1->isGenerating());
    if (escape)
        QTest::keyClick(m_preview, Qt::Key_Escape);
    else
        child<QToolButton>(m_preview, "B_Sair")->click();
    QVERIFY(!m_preview->isVisible());
    QVERIFY(!m_preview->ppViewer1->isGenerating());
    QVERIFY(!m_summary->report().isGenerated());
    // At 1.5 ms a row, the 200 ms wait leaves room for over a hundred more reads if the layout
    // were still running. The last check rules out that the counter stands still only because the
    // rows ran out.
    const int reads = m_slow->reads;
    QTest::qWait(200);
    QCOMPARE(m_slow->reads, reads);
    QVERIFY(reads < m_main.rowCount());
}

// The rows fail after page 1 is on screen, while the rest is laid out from the event loop:
// the generation stops, the strip says why, the failure reaches the presenter once, and the
// window still answers.
void PreviewGenerationTest::failureHalfWayStopsThePreviewAndSaysWhy()
{
    QStringList presented;
    // An exception_ptr shows its type only when rethrown. Another type is recorded as "<other>",
    // so the comparison with a one-entry list below checks the type, the text and that it was
    // presented once.
    ui::GuardedHandler::install([&presented](std::exception_ptr failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const db::DatabaseError &e) {
            presented << e.text();
        } catch (...) {
            presented << QStringLiteral("<other>");
        }
    });
    QTRY_COMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
    // No event is handled between the wait above and this line, so the failing read is still
    // ahead: after 40 reads it would be the 240th.
    m_slow->failAt = m_slow->reads + 200; // some pages further on
    QTRY_VERIFY_WITH_TIMEOUT(!m_preview->ppViewer1->isGenerating(), 30000);
    ui::GuardedHandler::uninstall();
    QCOMPARE(presented, QStringList{QStringLiteral("server closed the connection unexpectedly")});
    QVERIFY2(
        child<QLabel>(m_preview, "L_Status")->text().startsWith(QStringLiteral("Geração interrompida por uma falha")),
        qPrintable(child<QLabel>(m_preview, "L_Status")->text()));
    QVERIFY(!m_summary->report().isGenerated());
    QVERIFY(m_preview->isVisible());
    child<QToolButton>(m_preview, "B_Sair")->click();
    QVERIFY(!m_preview->isVisible());
}

void PreviewGenerationTest::failureHalfWayFailsTheExportAndWritesNothing()
{
    child<QToolButton>(m_preview, "B_Sair")->click();
    // Closing the window has stopped its own layout, so the reads that lead to this failure come
    // from the export.
    m_slow->failAt = m_slow->reads + 200;
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("resumo.pdf"));
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, m_summary->renderPdf(target));
    // Hidden entries are listed too, so a leftover temporary file would fail the test as much as a
    // partial PDF.
    QVERIFY(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

QTEST_MAIN(PreviewGenerationTest)
#include "PreviewGenerationTest.moc"
