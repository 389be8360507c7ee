/*
 * Shows a purchase summary in the preview window and checks how its pages are arranged, scrolled,
 * clicked and painted when they follow one another. The rows are filled once in memory; init
 * builds a new report and preview over them for each test, and cleanup takes both down. Pages are
 * laid out while the event loop runs, so tests that need the whole report call finishGeneration
 * first, while pagesComeWhileLaidOut works during the layout. Positions are compared through the
 * canvas's page rectangles, which count pages from 0, and the viewer's page numbers, which count
 * from 1.
 */
#include "../report/SummaryFixture.h"
#include "PreviewFixture.h"

#include "platform/report/BandHitTest.h"
#include "platform/report/PageCanvas.h"
#include "platform/report/ReportViewer.h"
#include "report_framework/PageThumbnails.h"
#include "report_framework/TF_Preview.h"
#include "report_framework/TNumEdit.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QComboBox>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>

using previewfixture::UnhurriedRows;

// Continuous pages: every page one after the other, as many a row as fit the viewer's width,
// read through with the wheel and the page keys; the page box, the miniatures and the clicks
// follow the page the reader is at.
class ContinuousPagesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pagesPerRow_data();
    void pagesPerRow();
    void wheelRunsOnIntoTheNextPage();
    void togglingBackShowsTheSamePageAlone();
    void pagesComeWhileLaidOut();
    void pageKeysKeepTheirMeaning_data();
    void pageKeysKeepTheirMeaning();
    void aClickPicksALineOfAnyPageInView();
    void onlyThePagesInViewArePainted();

private:
    void continuous(bool on);
    // The page shown at a height of the view (a fraction of it), half-way across its first column.
    int pageAtHeight(double fraction) const;

    // Filled once in initTestCase and read by every test, so a test must not change them.
    report::MemoryPipeline m_main, m_sub;
    std::unique_ptr<UnhurriedRows> m_rows;
    std::unique_ptr<PurchaseSummaryReport> m_summary;
    TF_Preview *m_preview = nullptr;
    report::ReportViewer *m_viewer = nullptr;
};

void ContinuousPagesTest::initTestCase()
{
    // Set before any preview exists: a default locale applies to the QLocale objects created after
    // it.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    fixture::fill(m_main, m_sub, fixture::lines(150, 12));
}

void ContinuousPagesTest::init()
{
    m_rows = std::make_unique<UnhurriedRows>(m_main);
    m_summary = std::make_unique<PurchaseSummaryReport>(*m_rows, m_sub, [](const SummaryParameters &) {});
    m_summary->parameters() = SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 7, 28));
    m_preview = new TF_Preview;
    // A maximised window would take the screen's size; the pages-per-row table holds only for this
    // width of 1000.
    m_preview->setWindowState(Qt::WindowNoState);
    m_preview->resize(1000, 700);
    m_preview->attach(m_summary->report());
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_preview));
    m_viewer = m_preview->ppViewer1;
    // The first page comes once the event loop runs, so the tests start with page 1 current.
    QTRY_COMPARE(m_viewer->absolutePageNo(), 1);
}

void ContinuousPagesTest::cleanup()
{
    // Taken down from user to used: the preview shows the report, and the report reads its rows
    // through m_rows.
    delete m_preview;
    m_preview = nullptr;
    m_summary.reset();
    m_rows.reset();
}

void ContinuousPagesTest::continuous(bool on)
{
    // Goes through the toolbar button, as the reader does. A click toggles, so it is made only
    // when the state differs.
    QToolButton *button = m_preview->B_Continuas;
    QVERIFY(button && button->isCheckable());
    if (button->isChecked() != on)
        button->click();
    QCOMPARE(m_viewer->isContinuous(), on);
}

int ContinuousPagesTest::pageAtHeight(double fraction) const
{
    // Takes the middle of page 1's column, maps it from the canvas to the viewport and asks the
    // viewer which page lies there at the given height: 0.5 is the middle of the view, 0.1 just
    // below its upper edge.
    const auto *canvas = m_preview->findChild<report::PageCanvas *>();
    const QRect first = canvas->pageRect(0);
    const int x = canvas->mapTo(m_viewer->viewport(), QPoint(first.center().x(), 0)).x();
    return m_viewer->pageAt(QPoint(x, qRound(m_viewer->viewport()->height() * fraction)));
}

void ContinuousPagesTest::pagesPerRow_data()
{
    QTest::addColumn<int>("zoom"); // an item of the zoom list
    QTest::addColumn<int>("perRow");
    // The viewer is 984 pixels wide; the summary's landscape A4 page at 100% is 1,123.
    QTest::newRow("10%") << 3 << 7;
    // A page is about 281 pixels wide: three take 842 of the 984, a fourth would need 1,123. At
    // 10% eight pages of 112 would take 898, but the gaps between them leave room for seven.
    QTest::newRow("25%") << 4 << 3;
    // Two pages of about 561 pixels would need 1,123, so one is left.
    QTest::newRow("50%") << 5 << 1;
    QTest::newRow("75%") << 6 << 1;
    // About 1,685 pixels, wider than the view: the page still gets a row, and the horizontal bar
    // reaches the rest.
    QTest::newRow("150%") << 8 << 1;
    QTest::newRow("Largura da Página") << 0 << 1;
    QTest::newRow("Página Inteira") << 1 << 1;
}

void ContinuousPagesTest::pagesPerRow()
{
    QFETCH(int, zoom);
    QFETCH(int, perRow);
    // The loop below looks at page perRow + 1, so the pages have to be there first.
    m_viewer->finishGeneration();
    continuous(true);
    m_preview->KelvorComboBox1->setCurrentIndex(zoom);
    // Called directly, so that the zoom is applied whether or not setting the index triggers it.
    m_preview->KelvorComboBox1Change();
    const auto *canvas = m_preview->findChild<report::PageCanvas *>();
    const int width = m_viewer->viewport()->width();
    QVERIFY2(canvas->grid().columns() == perRow,
             qPrintable(QStringLiteral("%1 a row in a viewport %2 wide").arg(canvas->grid().columns()).arg(width)));
    // What the reader sees: the pages of the first row side by side, the next row below them.
    QWidget *viewport = m_viewer->viewport();
    // Runs one page past the first row. That page's centre may lie below the view, so being
    // visible is asked of the first row alone.
    for (int page = 1; page <= perRow + 1; ++page) {
        const QPoint centre = canvas->mapTo(viewport, canvas->pageRect(page - 1).center());
        if (page <= perRow)
            QVERIFY(viewport->rect().contains(centre));
        QCOMPARE(m_viewer->pageAt(centre), page);
    }
    // A page wider than the view has a row of its own and the horizontal bar.
    QVERIFY(canvas->pageRect(perRow - 1).right() < width
            || (perRow == 1 && m_viewer->horizontalScrollBar()->maximum() > 0));
    // The next row starts in the first column again: with three a row, page 4 stands under page 1.
    QCOMPARE(canvas->pageRect(perRow).left(), canvas->pageRect(0).left());
    QVERIFY(canvas->pageRect(perRow).top() > canvas->pageRect(0).bottom());
}

void ContinuousPagesTest::wheelRunsOnIntoTheNextPage()
{
    m_viewer->finishGeneration();
    m_preview->PageThumbnails1->setVisible(true);
    continuous(true);
    QScrollBar *bar = m_viewer->verticalScrollBar();
    QCOMPARE(bar->value(), 0);
    // At page width a page is taller than the view: notches scroll down page 1 and on into 2.
    int notches = 0;
    int last = bar->value();
    // The limit of 200 notches ends the loop if page 2 never becomes current; the page check after
    // it then fails.
    while (m_viewer->absolutePageNo() == 1 && notches < 200) {
        previewfixture::wheel(m_preview->ppViewer1->viewport(), -120);
        ++notches;
        QVERIFY2(bar->value() > last, "every notch scrolls on; none jumps back to a page's top");
        last = bar->value();
    }
    QCOMPARE(m_viewer->absolutePageNo(), 2);
    // More than three notches show that page 1 was scrolled through, not skipped at the first one.
    QVERIFY(notches > 3);
    QCOMPARE(m_preview->NumEdit1->text(), QStringLiteral("2"));
    // Rows of the miniatures count from 0, so row 1 is page 2.
    QCOMPARE(m_preview->PageThumbnails1->currentIndex().row(), 1);
    // Page 2 is what the upper half of the view shows, page 1's foot may still be above it.
    QCOMPARE(pageAtHeight(0.5), 2);
    // Allows at most as many notches up as it took to come down.
    while (m_viewer->absolutePageNo() == 2 && notches-- > 0)
        previewfixture::wheel(m_preview->ppViewer1->viewport(), 120);
    QCOMPARE(m_viewer->absolutePageNo(), 1);
    QCOMPARE(m_preview->NumEdit1->text(), QStringLiteral("1"));
    QCOMPARE(m_preview->PageThumbnails1->currentIndex().row(), 0);
}

void ContinuousPagesTest::togglingBackShowsTheSamePageAlone()
{
    m_viewer->finishGeneration();
    continuous(true);
    m_viewer->gotoPage(5);
    QCOMPARE(pageAtHeight(0.1), 5);
    // Scrolls until page 6 has just become current, when the foot of page 5 may still be in view;
    // switching back has to keep 6.
    for (int i = 0; i < 200 && m_viewer->absolutePageNo() == 5; ++i)
        previewfixture::wheel(m_preview->ppViewer1->viewport(), -120);
    QCOMPARE(m_viewer->absolutePageNo(), 6);
    continuous(false);
    const auto *canvas = m_preview->findChild<report::PageCanvas *>();
    QCOMPARE(m_viewer->absolutePageNo(), 6);
    QCOMPARE(m_preview->NumEdit1->text(), QStringLiteral("6"));
    // The grid counts from 0: it starts at index 5, page 6, and holds that page alone.
    QCOMPARE(canvas->grid().first(), 5);
    QCOMPARE(canvas->grid().count(), 1);
    QCOMPARE(m_viewer->verticalScrollBar()->value(), 0);
    // The canvas shrinks to the one page with a margin of DeadSpace above and below it.
    QCOMPARE(canvas->height(), canvas->pageRect().height() + 2 * report::ReportViewer::DeadSpace);
    QCOMPARE(m_viewer->pageAt(canvas->mapTo(m_viewer->viewport(), canvas->pageRect().center())), 6);
    // And on again, at the same page.
    continuous(true);
    QCOMPARE(m_viewer->absolutePageNo(), 6);
    QCOMPARE(pageAtHeight(0.1), 6);
}

void ContinuousPagesTest::pagesComeWhileLaidOut()
{
    continuous(true);
    // The test means something only while pages are still coming, so this is checked here and
    // again around the jump.
    QVERIFY(m_viewer->isGenerating());
    const auto *canvas = m_preview->findChild<report::PageCanvas *>();
    const report::Document &doc = m_summary->report().document();
    QScrollBar *bar = m_viewer->verticalScrollBar();
    const int firstRange = bar->maximum();
    QCOMPARE(canvas->grid().count(), doc.pageCount());
    // A page asked for before it is laid out is shown from its top once it comes.
    QTRY_VERIFY(doc.pageCount() >= 2);
    // Three pages beyond those laid out: with 2 there, page 5 is asked for. The viewer has to
    // remember the request until that page comes.
    const int wanted = doc.pageCount() + 3;
    QVERIFY(m_viewer->isGenerating());
    m_viewer->gotoPage(wanted);
    QTRY_COMPARE_WITH_TIMEOUT(m_viewer->absolutePageNo(), wanted, 30000);
    QCOMPARE(pageAtHeight(0.1), wanted);
    QVERIFY(bar->maximum() > firstRange);
    QVERIFY(m_viewer->isGenerating());
    QCOMPARE(canvas->grid().count(), doc.pageCount());
    QTRY_VERIFY_WITH_TIMEOUT(!m_viewer->isGenerating(), 30000);
    QCOMPARE(canvas->grid().count(), m_viewer->pageCount());
    // The pages laid out after the jump extend the document below the reader without moving the
    // view.
    QCOMPARE(m_viewer->absolutePageNo(), wanted);
    m_viewer->lastPage();
    QCOMPARE(bar->value(), bar->maximum());
    QCOMPARE(m_preview->NumEdit1->text(), QString::number(m_viewer->pageCount()));
}

void ContinuousPagesTest::pageKeysKeepTheirMeaning_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("ctrl");
    QTest::addColumn<bool>("fromFoot"); // page 3 read from its top or its foot
    // -1 stands for the last page, whose number is known only once the report is laid out.
    QTest::addColumn<int>("page");      // the current page after the key
    QTest::addColumn<QString>("where"); // "top", "foot", "within" (of that page)
    QTest::newRow("PgDn within the page") << int(Qt::Key_PageDown) << false << false << 3 << "within";
    QTest::newRow("PgDn at the foot: the next page's top") << int(Qt::Key_PageDown) << false << true << 4 << "top";
    QTest::newRow("PgUp at the top: the previous page's foot") << int(Qt::Key_PageUp) << false << false << 2 << "foot";
    QTest::newRow("PgUp within the page") << int(Qt::Key_PageUp) << false << true << 3 << "within";
    QTest::newRow("End: the page's foot") << int(Qt::Key_End) << false << false << 3 << "foot";
    QTest::newRow("Home: the page's top") << int(Qt::Key_Home) << false << true << 3 << "top";
    QTest::newRow("Ctrl+End: the last page") << int(Qt::Key_End) << true << false << -1 << "top";
    QTest::newRow("Ctrl+Home: the first page") << int(Qt::Key_Home) << true << true << 1 << "top";
}

void ContinuousPagesTest::pageKeysKeepTheirMeaning()
{
    QFETCH(int, key);
    QFETCH(bool, ctrl);
    QFETCH(bool, fromFoot);
    QFETCH(int, page);
    QFETCH(QString, where);
    m_viewer->finishGeneration();
    continuous(true);
    // At 150% a page is taller than the view, so it has a top, a foot and lines between them.
    m_viewer->setZoomPercentage(150);
    m_viewer->gotoPage(3);
    // gotoPage leaves page 3 at its top; the rows read from the foot start at the other end of the
    // same page.
    if (fromFoot)
        m_viewer->scrollToPageBottom();
    QScrollBar *bar = m_viewer->verticalScrollBar();
    const int before = bar->value();
    // The key goes to the page box, not to the viewer, so this also checks that the box passes the
    // page keys on.
    QTest::keyClick(m_preview->NumEdit1, Qt::Key(key), ctrl ? Qt::ControlModifier : Qt::NoModifier);
    const int expected = page < 0 ? m_viewer->pageCount() : page;
    QCOMPARE(m_viewer->absolutePageNo(), expected);
    QCOMPARE(m_preview->NumEdit1->Value(), expected);
    const auto *canvas = m_preview->findChild<report::PageCanvas *>();
    const QRect shown = canvas->pageRect(expected - 1);
    const int height = m_viewer->viewport()->height();
    if (where == QLatin1String("top")) {
        QVERIFY(m_viewer->atPageTop());
        // Rectangles follow the scrolling, so a page shown from its top begins within DeadSpace of
        // the view's upper edge. The last page is exempt: the document may end before its top gets
        // that high.
        QVERIFY(expected == m_viewer->pageCount()
                || (shown.top() > 0 && shown.top() <= report::ReportViewer::DeadSpace));
    } else if (where == QLatin1String("foot")) {
        QVERIFY(m_viewer->atPageBottom());
        // The page's foot lies inside the view, less than DeadSpace above its lower edge.
        QVERIFY(shown.bottom() < height && shown.bottom() > height - report::ReportViewer::DeadSpace);
    } else {
        // PgDn and PgUp move ten single steps, in opposite directions, hence the absolute
        // difference.
        QCOMPARE(qAbs(bar->value() - before), 10 * bar->singleStep());
    }
}

void ContinuousPagesTest::aClickPicksALineOfAnyPageInView()
{
    QVector<report::PageBand> opened;
    m_preview->setLineHandler([&](const report::PageBand &band) { opened.append(band); });
    m_viewer->finishGeneration();
    continuous(true);
    // At this zoom page 2 is in view beside the current page 1, so the click itself has to make it
    // current.
    m_viewer->setZoomPercentage(25);
    const auto *canvas = m_preview->findChild<report::PageCanvas *>();
    QCOMPARE(canvas->grid().columns(), 3);
    QCOMPARE(m_viewer->absolutePageNo(), 1);
    // A line of page 2, the middle page of the first row.
    const report::Document &doc = m_summary->report().document();
    const report::PageBand band = doc.content(1).bands.at(3);
    // A point 60 mm from the page's left edge and half-way down the band, clear of its neighbours
    // above and below.
    const QPointF mm(60, (band.top + band.bottom) / 2);
    // From millimetres on the page to canvas pixels: scaled by the zoom, then moved by the corner
    // of page 2, index 1.
    const QPoint at = (QPointF(canvas->pageRect(1).topLeft()) + mm * m_viewer->pixelsPerMm()).toPoint();
    QTest::mouseDClick(const_cast<report::PageCanvas *>(canvas), Qt::LeftButton, {}, at);
    QCOMPARE(m_viewer->absolutePageNo(), 2);
    QCOMPARE(m_preview->NumEdit1->Value(), 2);
    QVERIFY(m_preview->pickedLine().has_value());
    QCOMPARE(m_preview->pickedLine()->page, 2);
    // The expected index comes from the hit test at the same point, so both have to agree on the
    // band.
    QCOMPARE(m_preview->pickedLine()->bandIndex, report::BandHitTest::at(doc, 1, mm));
    // A double click also contains a single click; the handler must still run just once.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.first(), band);
    QCOMPARE(canvas->marks().selectionPage, 2);
}

void ContinuousPagesTest::onlyThePagesInViewArePainted()
{
    m_viewer->finishGeneration();
    const report::Document &doc = m_summary->report().document();
    // Taken before scrolling and compared at the end: painting pages must not add to the
    // document's state.
    const qint64 state = doc.stateBytes();
    continuous(true);
    m_viewer->setZoomPercentage(25);
    auto *canvas = m_preview->findChild<report::PageCanvas *>();
    const int pages = m_viewer->pageCount();
    QScrollBar *bar = m_viewer->verticalScrollBar();
    // Makes sure the loop stops at three positions or more.
    QVERIFY(bar->maximum() > 2 * bar->pageStep());
    for (int at = 0; at <= bar->maximum(); at += bar->pageStep()) {
        bar->setValue(at);
        int inView = 0;
        // Counts the pages that touch the canvas. The 3 extra pixels at the right and below
        // include a page of which just that edge strip is in view.
        for (int index = 0; index < pages; ++index)
            inView += canvas->pageRect(index).adjusted(0, 0, 3, 3).intersects(canvas->rect()) ? 1 : 0;
        const qint64 painted = canvas->pagesPainted();
        // repaint paints at once, so the counter's difference belongs to this one painting.
        canvas->repaint();
        QCOMPARE(canvas->pagesPainted() - painted, qint64(inView));
        // Some pages must be out of view at each stop, or painting all of them would pass as well.
        QVERIFY(inView > 0 && inView < pages);
    }
    QCOMPARE(doc.stateBytes(), state);
}

QTEST_MAIN(ContinuousPagesTest)
#include "ContinuousPagesTest.moc"
