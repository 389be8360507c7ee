// Searching every page of the preview: what the folding finds, which pages hold the
// matches (told apart by the rows printed there, not by the search itself), F3 order.
#include "tests/report/SummaryFixture.h"
#include "tests/support/Child.h"

#include "platform/report/PageCanvas.h"
#include "platform/report/PageTextSearch.h"
#include "platform/report/ReportViewer.h"
#include "report_framework/PreviewSearch.h"
#include "report_framework/TF_Preview.h"
#include "report_framework/TNumEdit.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using testsupport::child;

// Each test gets a new report and window from init(), with layout started but not necessarily
// finished. The rows and the settings folder are shared by the whole class.
class PreviewSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void folding_data();
    void folding();
    void matchesAreOnThePagesThatPrintThem_data();
    void matchesAreOnThePagesThatPrintThem();
    void f3AndShiftF3MoveThroughTheMatches();

private:
    void search(const QString &text);
    QTemporaryDir m_settings;
    report::MemoryPipeline m_main, m_sub;
    // Kept after filling the pipelines, because the expected matches are worked out by looking up
    // a printed row's number in this list.
    QVector<fixture::Line> m_lines;
    std::unique_ptr<PurchaseSummaryReport> m_summary;
    TF_Preview *m_preview = nullptr;
};

void PreviewSearchTest::initTestCase()
{
    // setPath() affects only QSettings objects created later, so it has to run before the first
    // preview is built. It keeps the user's own stored settings out of the tests.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    m_lines = fixture::lines(40, 6);
    fixture::fill(m_main, m_sub, m_lines);
}

void PreviewSearchTest::init()
{
    m_summary = std::make_unique<PurchaseSummaryReport>(m_main, m_sub, [](const SummaryParameters &) {});
    m_summary->parameters() = SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 4, 9));
    m_preview = new TF_Preview;
    m_preview->setWindowState(Qt::WindowNoState);
    m_preview->resize(979, 692);
    m_preview->attach(m_summary->report());
    m_preview->show();
    m_preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_preview));
    QTRY_VERIFY(m_preview->executed());
}

void PreviewSearchTest::cleanup()
{
    delete m_preview;
    m_preview = nullptr;
    m_summary.reset();
}

// Opens the search from the page box with Ctrl+F, enters the text and returns when the search has
// ended, so callers can read the matches at once. insert() adds to what the field already holds
// unless that is selected; a second search has to clear the field first.
void PreviewSearchTest::search(const QString &text)
{
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_F, Qt::ControlModifier);
    QTRY_VERIFY(child<QLineEdit>(m_preview, "E_Texto")->hasFocus());
    // As typed; QTest types ASCII only, so the text goes in as one input.
    child<QLineEdit>(m_preview, "E_Texto")->insert(text);
    QTRY_VERIFY(!m_preview->PreviewSearch1->isSearching());
}

void PreviewSearchTest::folding_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("found");
    QTest::newRow("case") << "femea"
                          << "FEMEA" << true;
    QTest::newRow("accent and case") << "comissao"
                                     << "Preço Médio Comissão" << true;
    QTest::newRow("accent typed, none printed") << "fêmea"
                                                << "FEMEA" << true;
    QTest::newRow("cedilla") << "PRECO MEDIO"
                             << "Preço Médio Frete" << true;
    QTest::newRow("other word") << "macho"
                                << "FEMEA" << false;
    // Folding may drop case and accents, but not spaces or word order.
    QTest::newRow("letters apart") << "pesomedio"
                                   << "Média Peso Kg" << false;
}

// Both sides are folded before the comparison, so accents may be missing from either one. It is a
// substring test: "PRECO MEDIO" is found in "Preço Médio Frete" although more text follows.
void PreviewSearchTest::folding()
{
    QFETCH(QString, typed);
    QFETCH(QString, printed);
    QFETCH(bool, found);
    QCOMPARE(report::PageTextSearch::fold(printed).contains(report::PageTextSearch::fold(typed)), found);
}

void PreviewSearchTest::matchesAreOnThePagesThatPrintThem_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sexo");
    QTest::newRow("macho") << "macho"
                           << "MACHO";
    QTest::newRow("Fêmea") << "Fêmea"
                           << "FEMEA";
}

void PreviewSearchTest::matchesAreOnThePagesThatPrintThem()
{
    QFETCH(QString, typed);
    QFETCH(QString, sexo);
    // Expected: one match per detail line of that sex and per line of the summary by sex,
    // on the page where the generator placed that row.
    const report::Document &doc = m_preview->ppViewer1->report()->document();
    // One entry per match, not per page: two matching rows on page 1 and one on page 2 give 1, 1,
    // 2. Pages and bands are walked in document order, so the order of the matches is compared
    // too.
    QVector<int> expected;
    for (int p = 0; p < doc.pageCount(); ++p) {
        for (const report::PageBand &band : doc.content(p).bands) {
            // The band kind is checked first because band.row is an index into m_lines only for
            // detail bands.
            const bool detail = band.kind == report::PageBand::Detail && m_lines.at(band.row).sexo == sexo;
            // In the summary by sex, row 0 is taken as FEMEA and any other row as MACHO.
            const bool bySex = band.kind == report::PageBand::SubDetail && m_sub.rowCount() > band.row
                               && (band.row == 0 ? QStringLiteral("FEMEA") : QStringLiteral("MACHO")) == sexo;
            if (detail || bySex)
                expected << p + 1;
        }
    }
    search(typed);
    QVector<int> pages;
    for (const auto &m : m_preview->PreviewSearch1->matches())
        pages << m.page;
    QCOMPARE(pages, expected);
    // Matches must reach beyond page 3, so that a search of just the first pages could not pass.
    QVERIFY(expected.last() > 3);
    const QAbstractItemModel *list = child<QListView>(m_preview, "L_Ocorrencias")->model();
    QCOMPARE(list->rowCount(), expected.size());
    // The list quotes the text as printed, not as typed: a search for "Fêmea" shows "Pág. 1: FEMEA
    // ".
    QVERIFY(list->index(0, 0).data().toString().startsWith(QStringLiteral("Pág. 1: %1 ").arg(sexo)));
    QCOMPARE(child<QLabel>(m_preview, "L_Contagem")->text(), QStringLiteral("%1 ocorrências").arg(expected.size()));
}

void PreviewSearchTest::f3AndShiftF3MoveThroughTheMatches()
{
    search(QStringLiteral("total geral"));
    // Held by reference, so the same name shows the single match of this search and later the
    // matches of "macho".
    const auto &matches = m_preview->PreviewSearch1->matches();
    QCOMPARE(matches.size(), 1);
    child<QLineEdit>(m_preview, "E_Texto")->clear();
    QTest::keyClicks(child<QLineEdit>(m_preview, "E_Texto"), QStringLiteral("macho"));
    QTRY_VERIFY(!m_preview->PreviewSearch1->isSearching());
    QVERIFY(matches.size() > 20);
    report::ReportViewer *viewer = m_preview->ppViewer1;
    // The viewer's inner widget is the canvas that holds the highlight rectangles.
    auto *canvas = static_cast<report::PageCanvas *>(viewer->widget());
    struct Step {
        Qt::KeyboardModifiers modifiers;
        int expected;
    };
    const int last = int(matches.size()) - 1;
    // F3 starts at the first match and both directions wrap round. With 25 matches the steps land
    // on 0, 1, 0, 24 and 0.
    for (const Step &step : {Step{Qt::NoModifier, 0}, Step{Qt::NoModifier, 1}, Step{Qt::ShiftModifier, 0},
                             Step{Qt::ShiftModifier, last}, Step{Qt::NoModifier, 0}}) {
        QTest::keyClick(m_preview, Qt::Key_F3, step.modifiers);
        // The current match, the page shown, the highlighted rectangle and the selected list row
        // must all agree after each key.
        QCOMPARE(m_preview->PreviewSearch1->current(), step.expected);
        QCOMPARE(viewer->absolutePageNo(), matches.at(step.expected).page);
        QCOMPARE(canvas->marks().current, matches.at(step.expected).rect);
        QCOMPARE(child<QListView>(m_preview, "L_Ocorrencias")->currentIndex().row(), step.expected);
    }
}

QTEST_MAIN(PreviewSearchTest)
#include "PreviewSearchTest.moc"
