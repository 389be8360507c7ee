/*
 * Drives the preview window by keyboard, zoom list and focus changes, and checks the page, scroll
 * position, zoom and page box that result. init() opens a new window on a report of several pages
 * and returns only when it is fully laid out with the focus in the page box, so the tests start on
 * page 1 with a scrollable page. A callback handed to the report counts its generations, which
 * lets several tests prove that entering the box again, restoring the window or running it modally
 * causes no extra one. Most keys are sent to the page box, because the window is steered from
 * there.
 */
#include "tests/report/SummaryFixture.h"

#include "report_framework/TF_Preview.h"
#include "report_framework/TNumEdit.h"
#include "platform/report/ReportViewer.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"
#include "tests/support/Child.h"
#include "tests/support/ModalWatch.h"

#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

using testsupport::child;

class PreviewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opensOnPageOneAtPageWidth();
    void typedPageAndEnterGoesThere();
    void typedPageAndTabGoesThere();
    void pageDownAtTheBottomShowsTheNextTop();
    void pageUpAtTheTopShowsThePreviousBottom();
    void ctrlHomeAndHome();
    void zoomChoiceLeavesTheFocusInThePageBox();
    void ctrlZMovesToTheZoomList();
    void escapeCloses();
    void executeRunsModallyAndGeneratesOnce();
    void minimiseAndRestoreKeepThePage();
    void anotherWindowTakingTheFocusIsNoExit();
    void pageBoxTakesNoMoreThanFits();

private:
    void typePage(const QString &page);
    std::unique_ptr<QTemporaryDir> m_settings; // the zoom a test chose is not the next one's
    report::MemoryPipeline m_main, m_sub;
    std::unique_ptr<PurchaseSummaryReport> m_summary;
    TF_Preview *m_preview = nullptr;
    // Raised by the callback that init() gives to the report and set back to 0 before each window,
    // so 1 means the data was prepared exactly once.
    int m_generations = 0;
};

void PreviewTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    fixture::fill(m_main, m_sub, fixture::lines(40, 6)); // several pages
}

void PreviewTest::init()
{
    // Assigning the new folder deletes the one before it, whose window cleanup() has already
    // destroyed. The path must be set before the preview is created, since it affects only
    // QSettings objects made afterwards.
    m_settings = std::make_unique<QTemporaryDir>();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
    m_generations = 0;
    m_summary = std::make_unique<PurchaseSummaryReport>(m_main, m_sub,
                                                        [this](const SummaryParameters &) { ++m_generations; });
    // 1 March to 9 April 2023 is 40 days, the same number that initTestCase() gives to
    // fixture::lines().
    m_summary->parameters() = SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 4, 9));
    m_preview = new TF_Preview;
    m_preview->setWindowState(Qt::WindowNoState); // a known size for the scroll positions
    m_preview->resize(979, 692);
    m_preview->attach(m_summary->report());
    m_preview->show();
    m_preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_preview));
    // The order of the waits matters: a window that has not started generating could already pass
    // the second one.
    QTRY_VERIFY(m_preview->executed());
    QTRY_VERIFY(!m_preview->ppViewer1->isGenerating());
    QTRY_VERIFY(m_preview->NumEdit1->hasFocus());
}

// The window is attached to the report, so it goes first. Deleting a null pointer does nothing,
// which covers the test that destroys the window itself.
void PreviewTest::cleanup()
{
    delete m_preview;
    m_preview = nullptr;
    m_summary.reset();
}

// Replaces the box's content but does not confirm it. The caller decides how the box is left: by
// Enter, by Tab or by a change of focus.
void PreviewTest::typePage(const QString &page)
{
    m_preview->NumEdit1->selectAll();
    QTest::keyClicks(m_preview->NumEdit1, page);
}

void PreviewTest::opensOnPageOneAtPageWidth()
{
    QCOMPARE(m_generations, 1);
    QVERIFY(m_preview->ppViewer1->pageCount() > 3);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
    QCOMPARE(m_preview->ppViewer1->zoomSetting(), report::ReportViewer::ZoomSetting::PageWidth);
    QCOMPARE(child<QComboBox>(m_preview, "KelvorComboBox1")->currentText(), QString("Largura da Página"));
    QCOMPARE(m_preview->NumEdit1->Value(), 1.0L);
    QCOMPARE(child<QLabel>(m_preview, "L_Status")->text(),
             QString("Página 1 de %1").arg(m_preview->ppViewer1->pageCount()));
    QCOMPARE(child<QComboBox>(m_preview, "KelvorComboBox1")->count(), 9);
    // Entering the box again does not generate again.
    child<QComboBox>(m_preview, "KelvorComboBox1")->setFocus();
    m_preview->NumEdit1->setFocus();
    QTRY_VERIFY(m_preview->NumEdit1->hasFocus());
    QCOMPARE(m_generations, 1);
}

void PreviewTest::typedPageAndEnterGoesThere()
{
    typePage("3");
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Return);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 3);
    // Enter goes to the page without leaving the box, so another number can be typed straight
    // away.
    QVERIFY(m_preview->NumEdit1->hasFocus());
    QCOMPARE(m_preview->NumEdit1->text(), QString("3"));
}

// Here the move comes from leaving the box, not from a confirming key.
void PreviewTest::typedPageAndTabGoesThere()
{
    typePage("3");
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Tab);
    QTRY_COMPARE(m_preview->ppViewer1->absolutePageNo(), 3);
}

void PreviewTest::pageDownAtTheBottomShowsTheNextTop()
{
    QScrollBar *v = m_preview->ppViewer1->verticalScrollBar();
    QVERIFY2(v->maximum() > 0, "the page must be taller than the viewer at page width");
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_PageDown);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
    // Page Down scrolls ten single steps, but no further than the end. With a step of 20 and a
    // maximum of 500 the bar stands at 200; with a maximum of 150 it stops at 150.
    QCOMPARE(v->value(), std::min(v->maximum(), 10 * v->singleStep()));
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_End);
    QCOMPARE(v->value(), v->maximum());
    // Only from the very bottom does the same key turn the page, and the new page starts at its
    // top.
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_PageDown);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 2);
    QCOMPARE(v->value(), 0);
    QCOMPARE(m_preview->NumEdit1->Value(), 2.0L);
}

// The mirror of Page Down: at the top of page 2 the key goes to the foot of page 1, so reading
// backwards skips nothing.
void PreviewTest::pageUpAtTheTopShowsThePreviousBottom()
{
    m_preview->ppViewer1->gotoPage(2);
    QScrollBar *v = m_preview->ppViewer1->verticalScrollBar();
    QCOMPARE(v->value(), 0);
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_PageUp);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
    QCOMPARE(v->value(), v->maximum());
}

void PreviewTest::ctrlHomeAndHome()
{
    QScrollBar *v = m_preview->ppViewer1->verticalScrollBar();
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), m_preview->ppViewer1->pageCount());
    // Moves the bar off 0, so that the Home key below has something to undo. The same is done
    // again before Ctrl+Shift+Home.
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Down);
    QVERIFY(v->value() > 0);
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Home);
    QCOMPARE(v->value(), 0);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), m_preview->ppViewer1->pageCount());
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Down);
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(v->value(), 0); // not exactly Ctrl: only scrolls
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), m_preview->ppViewer1->pageCount());
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
}

void PreviewTest::zoomChoiceLeavesTheFocusInThePageBox()
{
    QComboBox *zoom = child<QComboBox>(m_preview, "KelvorComboBox1");
    // The scale at page width, kept to show that the whole page is drawn smaller.
    const double pageWidth = m_preview->ppViewer1->pixelsPerMm();
    zoom->setFocus();
    QTRY_VERIFY(zoom->hasFocus());
    QTest::keyClick(zoom, Qt::Key_Down); // "Página Inteira"
    QCOMPARE(zoom->currentText(), QString("Página Inteira"));
    QCOMPARE(m_preview->ppViewer1->zoomSetting(), report::ReportViewer::ZoomSetting::WholePage);
    QVERIFY(m_preview->ppViewer1->pixelsPerMm() < pageWidth);
    QTRY_VERIFY(m_preview->NumEdit1->hasFocus());
    // The key goes straight to the list although the focus is back in the page box; QTest delivers
    // it to the widget it is given.
    QTest::keyClick(zoom, Qt::Key_Down); // "Tamanho Normal"
    const double normal = m_preview->ppViewer1->pixelsPerMm();
    // Puts the list one entry before "100%", so that the choice itself is still made by a key, as
    // a user would make it.
    zoom->setCurrentIndex(6);
    QTest::keyClick(zoom, Qt::Key_Down); // "100%"
    QCOMPARE(zoom->currentText(), QString("100%"));
    // "Tamanho Normal" and "100%" must give the same scale.
    QCOMPARE(m_preview->ppViewer1->pixelsPerMm(), normal);
    QCOMPARE(m_preview->ppViewer1->zoomPercentage(), 100);
    QTRY_VERIFY(m_preview->NumEdit1->hasFocus());
}

// A line edit takes Ctrl+Z as undo. The "4" is typed first so that an undo would show as changed
// text; the key has to move the focus instead, and Ctrl+G brings it back.
void PreviewTest::ctrlZMovesToTheZoomList()
{
    typePage("4");
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Z, Qt::ControlModifier);
    QTRY_VERIFY(child<QComboBox>(m_preview, "KelvorComboBox1")->hasFocus());
    QCOMPARE(m_preview->NumEdit1->text(), QString("4")); // not undone
    QTest::keyClick(child<QComboBox>(m_preview, "KelvorComboBox1"), Qt::Key_G, Qt::ControlModifier);
    QTRY_VERIFY(m_preview->NumEdit1->hasFocus());
}

void PreviewTest::escapeCloses()
{
    QTest::keyClick(m_preview->NumEdit1, Qt::Key_Escape);
    QTRY_VERIFY(!m_preview->isVisible());
}

void PreviewTest::executeRunsModallyAndGeneratesOnce()
{
    // Execute() is tried on a window of its own, so the one from init() is removed. Its pages and
    // its count go too, or the report would still hold pages and the count would not start from 0.
    delete m_preview;
    m_preview = nullptr;
    m_generations = 0;
    m_summary->report().discardPages(); // pages of the window init() showed
    TF_Preview preview;
    int pagesSeen = 0;
    // Closes the window once its first entry into the page box has generated the pages.
    const auto closer = testsupport::whenModal<TF_Preview>(
        QStringLiteral("the preview"),
        [](TF_Preview *p) { return p->executed() && !p->ppViewer1->isGenerating() && p->ppViewer1->pageCount() > 0; },
        [&](TF_Preview *p) {
            pagesSeen = p->ppViewer1->pageCount();
            child<QToolButton>(p, "B_Sair")->click();
        });
    // Returns only after the window is closed, so the closer has to be set up beforehand. It waits
    // for finished pages, notes their number and clicks B_Sair.
    preview.Execute(m_summary->report());
    // Checked before the page count, so that a closer that never got its window reports its own
    // reason.
    QVERIFY2(closer->done(), qPrintable(closer->failure()));
    QVERIFY(pagesSeen > 3);
    QCOMPARE(m_generations, 1);
}

// Restoring the window gives the page box the focus again. That must not count as a first entry,
// which would generate the report anew or lose page 3.
void PreviewTest::minimiseAndRestoreKeepThePage()
{
    m_preview->ppViewer1->gotoPage(3);
    m_preview->showMinimized();
    QCoreApplication::processEvents();
    m_preview->showNormal();
    m_preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_preview));
    QTRY_VERIFY(m_preview->NumEdit1->hasFocus());
    QVERIFY(m_preview->executed());
    QCOMPARE(m_generations, 1);
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 3);
    QCOMPARE(m_preview->NumEdit1->Value(), 3.0L);
}

// The box loses the focus twice here. When another window takes it, the typed 5 stays pending and
// page 1 stays on screen; when another control of the same window takes it, the viewer goes to
// page 5.
void PreviewTest::anotherWindowTakingTheFocusIsNoExit()
{
    typePage("5");
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!m_preview->NumEdit1->hasFocus());
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 1); // the typed page is not gone to
    m_preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_preview));
    QTRY_VERIFY(m_preview->NumEdit1->hasFocus());
    QCOMPARE(m_preview->NumEdit1->text(), QString("5")); // not normalised by a new entry
    QCOMPARE(m_generations, 1);
    // Leaving the box for another control of the window is an exit.
    child<QComboBox>(m_preview, "KelvorComboBox1")->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(m_preview->ppViewer1->absolutePageNo(), 5);
}

// The box refuses digits that do not fit its width and beeps for each one. If "1234" is kept of
// the nine digits typed, there must be 9 - 4 = 5 beeps.
void PreviewTest::pageBoxTakesNoMoreThanFits()
{
    QSignalSpy beeped(m_preview->NumEdit1, &TNumEdit::beeped);
    typePage("123456789");
    const QString kept = m_preview->NumEdit1->text();
    QVERIFY2(kept.size() >= 2 && kept.size() < 9, qPrintable(kept));
    // What is kept must be the start of what was typed: once a digit is refused, no later one may
    // slip in behind it.
    QVERIFY(QString("123456789").startsWith(kept));
    QCOMPARE(beeped.size(), 9 - kept.size());
    QVERIFY(m_preview->NumEdit1->fontMetrics().horizontalAdvance(kept) < m_preview->NumEdit1->width());
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
