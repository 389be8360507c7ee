// The zoom the user chose comes back with the next preview (kept in a settings folder of
// the test, never the user's), and Ctrl+wheel steps through the list's percentages at the
// mouse position.
#include "tests/report/SummaryFixture.h"
#include "tests/support/Child.h"

#include "platform/report/ReportViewer.h"
#include "report_framework/TF_Preview.h"
#include "report_framework/ZoomMemory.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QComboBox>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

using testsupport::child;

// Every test opens previews of one report, built once from fixture data, and compares the zoom
// combo box, the viewer and ZoomMemory with each other. init() gives each case an empty settings
// folder, so a zoom remembered by one case can't reach the next. open() hands out raw pointers
// while m_previews owns the windows until cleanup().
class PreviewZoomTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void nothingRememberedOpensAtPageWidth();
    void chosenZoomComesBack_data();
    void chosenZoomComesBack();
    void ctrlWheelStepsAtTheMouse_data();
    void ctrlWheelStepsAtTheMouse();
    void ctrlWheelKeepsThePointUnderTheMouse();

private:
    TF_Preview *open();
    void wheel(TF_Preview *preview, QPoint at, int notches);
    std::unique_ptr<QTemporaryDir> m_settings;
    // Declared before m_summary, which is built on them, so they are destroyed after it;
    // m_previews comes last and goes first, before the report its windows are attached to.
    report::MemoryPipeline m_main, m_sub;
    std::unique_ptr<PurchaseSummaryReport> m_summary;
    std::vector<std::unique_ptr<TF_Preview>> m_previews;
};

void PreviewZoomTest::initTestCase()
{
    fixture::fill(m_main, m_sub, fixture::lines(10, 6));
    m_summary = std::make_unique<PurchaseSummaryReport>(m_main, m_sub, [](const SummaryParameters &) {});
    m_summary->parameters() = SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 3, 10));
}

void PreviewZoomTest::init()
{
    m_settings = std::make_unique<QTemporaryDir>();
    // setPath() affects only QSettings objects built afterwards, so it has to run before a test
    // opens a preview.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings->path());
}

void PreviewZoomTest::cleanup()
{
    m_previews.clear();
}

// Returns nullptr when the window doesn't become active in time, and the unique_ptr then destroys
// it here. On success the pointer stays valid until cleanup(), even when a second preview is
// pushed, because the vector moves only its unique_ptrs.
TF_Preview *PreviewZoomTest::open()
{
    auto preview = std::make_unique<TF_Preview>();
    preview->setWindowState(Qt::WindowNoState);
    preview->resize(979, 692);
    preview->attach(m_summary->report());
    preview->show();
    preview->activateWindow();
    if (!QTest::qWaitForWindowActive(preview.get()))
        return nullptr;
    m_previews.push_back(std::move(preview));
    return m_previews.back().get();
}

void PreviewZoomTest::wheel(TF_Preview *preview, QPoint at, int notches)
{
    QWidget *viewport = preview->ppViewer1->viewport();
    // Wheel angles are in eighths of a degree and a usual notch is 15 degrees, hence 120; notches
    // = -1 gives a delta of -120.
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    // sendEvent() returns after the event is handled, so callers can compare the zoom at once.
    QApplication::sendEvent(viewport, &event);
}

void PreviewZoomTest::nothingRememberedOpensAtPageWidth()
{
    TF_Preview *preview = open();
    QVERIFY(preview);
    QCOMPARE(child<QComboBox>(preview, "KelvorComboBox1")->currentText(), QStringLiteral("Largura da Página"));
    QCOMPARE(preview->ppViewer1->zoomSetting(), report::ReportViewer::ZoomSetting::PageWidth);
    // Opening at the default must not count as a choice: nothing may be stored yet.
    QVERIFY(ZoomMemory::remembered().isEmpty());
}

void PreviewZoomTest::chosenZoomComesBack_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("percent");
    QTest::newRow("75%") << "75%" << int(report::ReportViewer::ZoomSetting::Percentage) << 75;
    // The percentage of this row isn't compared, as the viewer isn't in the Percentage setting.
    QTest::newRow("Página Inteira") << "Página Inteira" << int(report::ReportViewer::ZoomSetting::WholePage) << 100;
    // The viewer ends up as it would with "100%", but the list must show this name again, so the
    // text itself has to be remembered.
    QTest::newRow("Tamanho Normal") << "Tamanho Normal" << int(report::ReportViewer::ZoomSetting::Percentage) << 100;
}

void PreviewZoomTest::chosenZoomComesBack()
{
    QFETCH(QString, choice);
    QFETCH(int, setting);
    QFETCH(int, percent);
    TF_Preview *first = open();
    QVERIFY(first);
    QComboBox *zoom = child<QComboBox>(first, "KelvorComboBox1");
    zoom->setFocus();
    QTRY_VERIFY(zoom->hasFocus());
    // Down in a closed combo box picks an item as a user would and emits activated(). The index
    // check ends the loop at the last item, so a missing choice fails in the comparison below
    // instead of looping forever.
    while (zoom->currentText() != choice && zoom->currentIndex() < zoom->count() - 1)
        QTest::keyClick(zoom, Qt::Key_Down);
    QCOMPARE(zoom->currentText(), choice);
    first->close();

    TF_Preview *second = open();
    QVERIFY(second);
    QCOMPARE(child<QComboBox>(second, "KelvorComboBox1")->currentText(), choice);
    QCOMPARE(int(second->ppViewer1->zoomSetting()), setting);
    if (setting == int(report::ReportViewer::ZoomSetting::Percentage))
        QCOMPARE(second->ppViewer1->zoomPercentage(), percent);
}

void PreviewZoomTest::ctrlWheelStepsAtTheMouse_data()
{
    QTest::addColumn<int>("startItem");
    QTest::addColumn<int>("notches");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up from 50%") << 5 << 1 << "75%";
    QTest::newRow("two up from 50%") << 5 << 2 << "100%";
    QTest::newRow("down from 100%") << 7 << -1 << "75%";
    // Item 3 is the lowest percentage; the wheel must not step on into the items above it in the
    // list.
    QTest::newRow("down from 10% stays") << 3 << -1 << "10%";
    QTest::newRow("up from 150% stays") << 8 << 1 << "150%";
}

void PreviewZoomTest::ctrlWheelStepsAtTheMouse()
{
    QFETCH(int, startItem);
    QFETCH(int, notches);
    QFETCH(QString, expected);
    TF_Preview *preview = open();
    QVERIFY(preview);
    QTRY_VERIFY(preview->executed());
    QComboBox *zoom = child<QComboBox>(preview, "KelvorComboBox1");
    zoom->setCurrentIndex(startItem);
    // setCurrentIndex() doesn't emit activated(), which Qt keeps for choices by the user, so the
    // test emits it.
    emit zoom->activated(startItem);
    report::ReportViewer *viewer = preview->ppViewer1;
    const QPoint at(viewer->viewport()->width() / 3, viewer->viewport()->height() / 2);
    // One event per notch, so each step starts from the result of the one before: two up from 50%
    // go through 75% to 100%.
    for (int i = 0; i < std::abs(notches); ++i)
        wheel(preview, at, notches > 0 ? 1 : -1);
    QCOMPARE(zoom->currentText(), expected);
    QCOMPARE(viewer->zoomPercentage(), expected.chopped(1).toInt());
    QCOMPARE(ZoomMemory::remembered(), expected);
}

void PreviewZoomTest::ctrlWheelKeepsThePointUnderTheMouse()
{
    TF_Preview *preview = open();
    QVERIFY(preview);
    QTRY_VERIFY(preview->executed());
    report::ReportViewer *viewer = preview->ppViewer1;
    viewer->setZoomPercentage(100); // the page is larger than the viewport both ways
    QScrollBar *h = viewer->horizontalScrollBar();
    QScrollBar *v = viewer->verticalScrollBar();
    QVERIFY(h->maximum() > 0 && v->maximum() > 0);
    // Halfway along, both bars have room to move either way, so the end of a range doesn't get in
    // the way of holding the point.
    h->setValue(h->maximum() / 2);
    v->setValue(v->maximum() / 2);
    // A third of the way across, so a zoom that held the centre of the viewport would shift x and
    // fail.
    const QPoint at(viewer->viewport()->width() / 3, viewer->viewport()->height() / 2);
    const QPointF under = viewer->pagePoint(at);
    wheel(preview, at, 1);
    QCOMPARE(viewer->zoomPercentage(), 150);
    const QPointF now = viewer->pagePoint(at);
    // To a pixel of the new zoom.
    QVERIFY2(std::abs(now.x() - under.x()) * viewer->pixelsPerMm() <= 1.0,
             qPrintable(QString::number(now.x() - under.x())));
    QVERIFY2(std::abs(now.y() - under.y()) * viewer->pixelsPerMm() <= 1.0,
             qPrintable(QString::number(now.y() - under.y())));
}

QTEST_MAIN(PreviewZoomTest)
#include "PreviewZoomTest.moc"
