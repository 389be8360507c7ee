// Searching a report of ten thousand pages from the preview's panel: what is found (case and
// accents aside, up to the last page), pages laid out after the search began, and Esc in the
// panel closing the panel only.
#include "tests/report/NumbersLayout.h"
#include "platform/report/MemoryPipeline.h"
#include "platform/report/Report.h"
#include "platform/report/ReportViewer.h"
#include "report_framework/PreviewSearch.h"
#include "report_framework/TF_Preview.h"
#include "report_framework/TNumEdit.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QThread>
#include <QToolButton>

#include <memory>

using namespace report;

namespace {

// One row is printed a page, so this is the number of rows, of pages and of the last page.
constexpr int Pages = 10000;

// The last page is tested first because 10,000 is a multiple of 1,000 too; so FÊMEA stands on nine
// pages, 1000 to 9000, and Total Geral on one.
QString printedOn(int page)
{
    if (page == Pages)
        return QStringLiteral("Total Geral");
    if (page % 1000 == 0)
        return QStringLiteral("FÊMEA %1").arg(page);
    return QStringLiteral("MACHO %1").arg(page);
}

// Rows that take their time, as a long statement's do.
class SlowRows final : public DataPipeline {
public:
    // Keeps a reference: the wrapped rows must outlive this object.
    SlowRows(DataPipeline &rows, int delayUs) : m_rows(rows), m_delayUs(delayUs) {}
    QStringList fieldNames() const override { return m_rows.fieldNames(); }
    void first() override { m_rows.first(); }
    void next() override
    {
        // Each step to the next row sleeps first, so the layout of n pages takes at least n times
        // the delay.
        QThread::usleep(m_delayUs);
        m_rows.next();
    }
    bool eof() const override { return m_rows.eof(); }
    QVariant value(const QString &field) const override { return m_rows.value(field); }
    QVariant value(int fieldIndex) const override { return m_rows.value(fieldIndex); }

private:
    DataPipeline &m_rows;
    int m_delayUs;
};

} // namespace

class LongSearchTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void findsOnEveryPage_data();
    void findsOnEveryPage();
    void escClosesThePanelOnly();

private:
    // Lays out the report with the given delay per row, in microseconds, and shows it; returns
    // once at least one page is there.
    void open(int delayUs);
    MemoryPipeline m_rows;
    std::unique_ptr<SlowRows> m_slow;
    std::unique_ptr<Report> m_report;
    std::unique_ptr<TF_Preview> m_preview;
};

void LongSearchTest::initTestCase()
{
    m_rows.setFields({"N"});
    for (int page = 1; page <= Pages; ++page)
        m_rows.addRow({printedOn(page)});
}

void LongSearchTest::init()
{
    m_preview = std::make_unique<TF_Preview>();
}

void LongSearchTest::cleanup()
{
    // The preview goes first because it shows the report, then the report, which reads from
    // m_slow.
    m_preview.reset();
    m_report.reset();
    m_slow.reset();
}

void LongSearchTest::open(int delayUs)
{
    m_slow = std::make_unique<SlowRows>(m_rows, delayUs);
    // One row a page; every thousandth a female's, the last the grand total.
    m_report = std::make_unique<Report>(tools::numbersLayout(200, 80));
    m_report->setPipeline("main", m_slow.get());
    m_preview->attach(*m_report);
    m_preview->show();
    m_preview->activateWindow();
    // Ctrl+F has to move the keyboard focus, which needs an active window.
    QVERIFY(QTest::qWaitForWindowActive(m_preview.get()));
    QTRY_VERIFY(m_preview->ppViewer1->pageCount() > 0);
}

void LongSearchTest::findsOnEveryPage_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("whileLaidOut");
    QTest::addColumn<QList<int>>("pages");
    // 10,000 is missing because that page prints the total.
    const QList<int> females{1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000};
    QTest::newRow("accents and case") << "femea" << false << females;
    QTest::newRow("accent typed") << "Fêmea" << false << females;
    QTest::newRow("last page") << "GERAL" << false << QList<int>{Pages};
    // The word stands on the last page alone, so a search that stopped at the pages present when
    // it began would find nothing.
    QTest::newRow("last page, typed while laid out") << "geral" << true << QList<int>{Pages};
    QTest::newRow("none") << "novilha" << false << QList<int>{};
}

void LongSearchTest::findsOnEveryPage()
{
    QFETCH(QString, typed);
    QFETCH(bool, whileLaidOut);
    QFETCH(QList<int>, pages);
    // 10,000 rows at 300 microseconds take at least 3 seconds, enough for the search to start
    // while pages are still coming.
    open(whileLaidOut ? 300 : 0);
    TF_Preview &preview = *m_preview;
    if (!whileLaidOut)
        QTRY_VERIFY_WITH_TIMEOUT(!preview.ppViewer1->isGenerating(), 60000);
    QTest::keyClick(preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
    PreviewSearch &search = *preview.PreviewSearch1;
    QTRY_VERIFY(search.E_Texto->hasFocus());
    // Puts the text in as one change, so no search for a mere beginning of the word comes before
    // it.
    search.E_Texto->insert(typed);
    // Guards the case itself: with the layout already over, this row would test no more than the
    // one before.
    if (whileLaidOut)
        QVERIFY(preview.ppViewer1->isGenerating());
    QTRY_VERIFY_WITH_TIMEOUT(!search.isSearching(), 120000);
    // One entry for each match, in the order listed, so a page found twice or out of order fails
    // too.
    QList<int> found;
    for (const auto &hit : search.matches())
        found << hit.page;
    QCOMPARE(found, pages);
    QCOMPARE(search.L_Ocorrencias->model()->rowCount(), pages.size());
    if (!pages.isEmpty()) {
        // Checks the last line of the list, such as "Pág. 9000: FÊMEA 9000", page number and
        // printed text together.
        QCOMPARE(search.L_Ocorrencias->model()->index(pages.size() - 1, 0).data().toString(),
                 QStringLiteral("Pág. %1: %2").arg(pages.last()).arg(printedOn(pages.last())));
    }
    // None, one and several have their own wording: the nine females give "9 ocorrências".
    const QString count = pages.isEmpty()     ? QStringLiteral("Nenhuma ocorrência")
                          : pages.size() == 1 ? QStringLiteral("1 ocorrência")
                                              : QStringLiteral("%1 ocorrências").arg(pages.size());
    QCOMPARE(search.L_Contagem->text(), count);
}

void LongSearchTest::escClosesThePanelOnly()
{
    open(0);
    TF_Preview &preview = *m_preview;
    PreviewSearch &search = *preview.PreviewSearch1;
    // First by Esc, then by the button; the second round also shows that the panel opens again
    // after being closed.
    for (const bool byButton : {false, true}) {
        QTest::keyClick(preview.NumEdit1, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(search.E_Texto->hasFocus());
        if (byButton)
            search.B_Fechar->click();
        else
            QTest::keyClick(search.E_Texto, Qt::Key_Escape);
        QVERIFY(!search.isVisible());
        QVERIFY(preview.isVisible());
        // The focus has to return to the page box, where the next Ctrl+F and the final Esc are
        // typed.
        QTRY_VERIFY(preview.NumEdit1->hasFocus());
    }
    // With the panel closed, Esc closes the preview as before.
    QTest::keyClick(preview.NumEdit1, Qt::Key_Escape);
    QTRY_VERIFY(!preview.isVisible());
}

QTEST_MAIN(LongSearchTest)
#include "LongSearchTest.moc"
