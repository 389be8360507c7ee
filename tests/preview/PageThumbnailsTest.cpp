#include "../report/SummaryFixture.h"
#include "PreviewFixture.h"

#include "platform/report/PagePainter.h"
#include "platform/report/ReportViewer.h"
#include "report_framework/PageThumbnails.h"
#include "report_framework/TNumEdit.h"
#include "report_framework/TF_Preview.h"
#include "report_framework/ThumbnailModel.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>

using previewfixture::UnhurriedRows;

// The miniatures panel and the wheel that reads on across pages: miniatures follow the pages
// laid out, are drawn from the pages' own state (the same drawing as the page, nothing kept
// besides a few pixmaps), mark the current page and take the viewer there on a click.
class PageThumbnailsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void followsThePagesAndAClickNavigates();
    void drawnFromThePageStateAlone();
    void wheelReadsOnAcrossPages_data();
    void wheelReadsOnAcrossPages();

private:
    report::MemoryPipeline m_main, m_sub;
    std::unique_ptr<UnhurriedRows> m_rows;
    std::unique_ptr<PurchaseSummaryReport> m_summary;
    TF_Preview *m_preview = nullptr;
};

void PageThumbnailsTest::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    fixture::fill(m_main, m_sub, fixture::lines(150, 12));
}

void PageThumbnailsTest::init()
{
    m_rows = std::make_unique<UnhurriedRows>(m_main);
    m_summary = std::make_unique<PurchaseSummaryReport>(*m_rows, m_sub, [](const SummaryParameters &) {});
    m_summary->parameters() = SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 7, 28));
    m_preview = new TF_Preview;
    m_preview->resize(1000, 700);
    m_preview->attach(m_summary->report());
    m_preview->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_preview));
}

void PageThumbnailsTest::cleanup()
{
    delete m_preview;
    m_preview = nullptr;
    m_summary.reset();
    m_rows.reset();
}

void PageThumbnailsTest::followsThePagesAndAClickNavigates()
{
    PageThumbnails *panel = m_preview->PageThumbnails1;
    QVERIFY(panel->isHidden());
    auto *button = m_preview->findChild<QToolButton *>(QStringLiteral("B_Miniaturas"));
    QVERIFY(button && button->isCheckable());
    QTRY_COMPARE(m_preview->ppViewer1->absolutePageNo(), 1);
    button->click();
    QVERIFY(panel->isVisible());
    // Shown while pages are still laid out, one row a page laid out so far.
    QVERIFY(m_preview->ppViewer1->isGenerating());
    const report::Document &doc = m_summary->report().document();
    QCOMPARE(panel->model()->rowCount(), doc.pageCount());
    QTRY_VERIFY(panel->model()->rowCount() > 1 && m_preview->ppViewer1->isGenerating());
    QCOMPARE(panel->model()->rowCount(), doc.pageCount());
    QTRY_VERIFY_WITH_TIMEOUT(!m_preview->ppViewer1->isGenerating(), 30000);
    const int pages = m_preview->ppViewer1->pageCount();
    QVERIFY(pages > 6);
    QCOMPARE(panel->model()->rowCount(), pages);
    QCOMPARE(panel->currentIndex().row(), 0);

    const QModelIndex fifth = panel->model()->index(4, 0);
    panel->scrollTo(fifth);
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, panel->visualRect(fifth).center());
    QCOMPARE(m_preview->ppViewer1->absolutePageNo(), 5);
    QCOMPARE(m_preview->NumEdit1->text(), QStringLiteral("5"));
    // The viewer's page is the marked one, whoever moved it.
    m_preview->ppViewer1->lastPage();
    QCOMPARE(panel->currentIndex().row(), pages - 1);
    button->click();
    QVERIFY(panel->isHidden());
}

void PageThumbnailsTest::drawnFromThePageStateAlone()
{
    m_preview->ppViewer1->finishGeneration();
    const report::Document &doc = m_summary->report().document();
    const qint64 state = doc.stateBytes();
    m_preview->findChild<QToolButton *>(QStringLiteral("B_Miniaturas"))->click();
    PageThumbnails *panel = m_preview->PageThumbnails1;
    ThumbnailModel *model = panel->thumbnails();
    // Every miniature drawn once, as a reader scrolling the panel would have them drawn.
    for (int row = 0; row < model->rowCount(); ++row) {
        panel->scrollTo(model->index(row));
        QCoreApplication::processEvents();
    }
    QVERIFY(model->drawings() >= model->rowCount());
    QVERIFY(model->drawnKept() <= ThumbnailModel::Kept);
    QCOMPARE(doc.stateBytes(), state);

    // A miniature is the page as the page painter draws it from its state, at its scale.
    const int third = 2;
    const QPixmap miniature = model->data(model->index(third), Qt::DecorationRole).value<QPixmap>();
    QPixmap expected(miniature.size());
    expected.fill(Qt::white);
    {
        QPainter painter(&expected);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        report::PagePainter::paint(doc, third, painter, ThumbnailModel::Width / doc.page.paperSize().width());
    }
    QCOMPARE(miniature.toImage(), expected.toImage());
    QVERIFY(miniature.toImage() != model->data(model->index(third + 1), Qt::DecorationRole).value<QPixmap>().toImage());
}

void PageThumbnailsTest::wheelReadsOnAcrossPages_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("atFoot"); // the scroll position the wheel starts from
    QTest::addColumn<int>("delta");
    QTest::addColumn<int>("expectedPage");
    QTest::addColumn<bool>("expectedAtHead");
    QTest::newRow("down at the foot: next page, its head") << 2 << true << -120 << 3 << true;
    QTest::newRow("up at the head: previous page, its foot") << 2 << false << 120 << 1 << false;
    QTest::newRow("up at the head of page 1 stays") << 1 << false << 120 << 1 << true;
}

void PageThumbnailsTest::wheelReadsOnAcrossPages()
{
    QFETCH(int, page);
    QFETCH(bool, atFoot);
    QFETCH(int, delta);
    QFETCH(int, expectedPage);
    QFETCH(bool, expectedAtHead);
    report::ReportViewer *viewer = m_preview->ppViewer1;
    viewer->finishGeneration();
    viewer->setZoomPercentage(150);
    viewer->gotoPage(page);
    QScrollBar *bar = viewer->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    bar->setValue(atFoot ? bar->maximum() : 0);
    previewfixture::wheel(m_preview->ppViewer1->viewport(), delta);
    QCOMPARE(viewer->absolutePageNo(), expectedPage);
    QCOMPARE(bar->value(), expectedAtHead ? 0 : bar->maximum());
    // Within a page the wheel scrolls as before.
    previewfixture::wheel(m_preview->ppViewer1->viewport(), expectedAtHead ? -120 : 120);
    QCOMPARE(viewer->absolutePageNo(), expectedPage);
    QVERIFY(bar->value() > 0 && bar->value() < bar->maximum());
}

QTEST_MAIN(PageThumbnailsTest)
#include "PageThumbnailsTest.moc"
