// The preview's page box on reports of a few and of a thousand pages: every page number of
// the report can be typed, and after a move the box shows the page on screen.
#include "report_framework/TF_Preview.h"
#include "report_framework/TNumEdit.h"
#include "tests/report/NumbersLayout.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "tests/support/Child.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <memory>

using namespace report;
using testsupport::child;

namespace {

// Rows that take their time, as a long statement's do: the pages come a few at a time.
class SlowRows final : public DataPipeline {
public:
    explicit SlowRows(DataPipeline &rows) : m_rows(rows) {}
    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    void first() override { m_rows.first(); }
    void next() override
    {
        QThread::usleep(150);
        m_rows.next();
    }
    bool eof() const override { return m_rows.eof(); }
    QVariant value(const QString &field) const override { return m_rows.value(field); }
    QVariant value(int fieldIndex) const override { return m_rows.value(fieldIndex); }

private:
    DataPipeline &m_rows;
};

} // namespace

class PageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void typedPageIsThePageShown_data();
    void typedPageIsThePageShown();
    void pageTypedWhileLaidOut_data();
    void pageTypedWhileLaidOut();
};

void PageBoxTest::typedPageIsThePageShown_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("leaveKey");
    QTest::addColumn<int>("shown");
    const int enter = Qt::Key_Return, tab = Qt::Key_Tab;
    QTest::newRow("1,104 pages: 1050") << 1104 << "1050" << enter << 1050;
    QTest::newRow("1,104 pages: the last") << 1104 << "1104" << tab << 1104;
    QTest::newRow("5 pages: 599") << 5 << "599" << enter << 5;
    QTest::newRow("5 pages: 0") << 5 << "0" << enter << 1;
    QTest::newRow("5 pages: 7 by Tab") << 5 << "7" << tab << 5;
}

void PageBoxTest::typedPageIsThePageShown()
{
    QFETCH(int, pages);
    QFETCH(QString, typed);
    QFETCH(int, leaveKey);
    QFETCH(int, shown);
    MemoryPipeline main;
    main.setFields({"N"});
    for (int n = 1; n <= pages; ++n)
        main.addRow({n});
    Report report(tools::numbersLayout(200)); // one record a page
    report.setPipeline("main", &main);
    std::unique_ptr<TF_Preview> preview(new TF_Preview);
    preview->attach(report);
    preview->show();
    preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview.get()));
    QTRY_VERIFY(preview->executed());
    QCOMPARE(preview->ppViewer1->pageCount(), pages);
    TNumEdit *box = preview->NumEdit1;
    QTRY_VERIFY(box->hasFocus());

    box->selectAll();
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed); // every digit was taken
    QTest::keyClick(box, Qt::Key(leaveKey));
    QTRY_COMPARE(preview->ppViewer1->absolutePageNo(), shown);
    QCOMPARE(box->Value(), (long double)shown);
    QCOMPARE(child<QLabel>(preview.get(), "L_Status")->text(), QString("Página %1 de %2").arg(shown).arg(pages));
    // The number of the last page, grouped as the unfocused box paints it, is not cut.
    QVERIFY(box->widthFor(box->groupedText(pages)) <= box->width());
    // The buttons after the box are not covered by it.
    QVERIFY(preview->SpeedButton5->x() > box->geometry().right());
}

void PageBoxTest::pageTypedWhileLaidOut_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("shown");
    QTest::newRow("4 digits") << "1050" << 1050;
    QTest::newRow("5 digits") << "10000" << 10000;
    QTest::newRow("past the end") << "99999" << 12000;
    QTest::newRow("0") << "0" << 1;
}

void PageBoxTest::pageTypedWhileLaidOut()
{
    QFETCH(QString, typed);
    QFETCH(int, shown);
    const int pages = 12000;
    MemoryPipeline rows;
    rows.setFields({"N"});
    for (int n = 1; n <= pages; ++n)
        rows.addRow({n});
    SlowRows main(rows);
    Report report(tools::numbersLayout(200)); // one record a page
    report.setPipeline("main", &main);
    std::unique_ptr<TF_Preview> preview(new TF_Preview);
    preview->attach(report);
    preview->show();
    preview->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(preview.get()));
    TNumEdit *box = preview->NumEdit1;
    QTRY_VERIFY(box->hasFocus());
    QTRY_VERIFY(preview->ppViewer1->pageCount() > 0);
    // The box is still narrower than the number typed: it has room for the pages so far.
    QVERIFY(preview->ppViewer1->isGenerating());
    QVERIFY(box->widthFor(typed) > box->width() || typed.size() < 4);

    QSignalSpy moves(preview->ppViewer1, &ReportViewer::pageChanged);
    box->selectAll();
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), typed); // every digit was taken
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(preview->ppViewer1->isGenerating());
    QTRY_VERIFY_WITH_TIMEOUT(!preview->ppViewer1->isGenerating(), 60000);
    // Never another page meanwhile: from page 1 straight to the one asked for.
    for (const QList<QVariant> &move : moves)
        QCOMPARE(move.at(0).toInt(), shown);
    QCOMPARE(preview->ppViewer1->absolutePageNo(), shown);
    QCOMPARE(box->Value(), (long double)shown);
    QCOMPARE(child<QLabel>(preview.get(), "L_Status")->text(), QString("Página %1 de %2").arg(shown).arg(pages));
}

QTEST_MAIN(PageBoxTest)
#include "PageBoxTest.moc"
