/*
 * Lays out small reports from rows held in memory and checks where every band ends up. Most tests
 * follow one course: rows fills a MemoryPipeline, layout builds the bands, makeReport joins the
 * two with event handlers, and generate returns a Document whose pages are read back as texts or
 * as positioned items. Positions are in millimetres from the top of the sheet, so expected values
 * can be worked out from the band heights. Others write a PDF or print to one and read the file
 * back, redraw single pages out of order, or measure the state kept per page.
 */
#include "Tools.h"

#include "platform/report/MemoryPipeline.h"
#include "platform/report/PdfDevice.h"
#include "platform/report/PrinterDevice.h"
#include "platform/report/Report.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

using namespace report;

// Small layouts on A4 portrait with 10 mm margins: a 10 mm header and footer leave a body
// of 257 mm; detail lines are 10 mm, so 25 fit on a page.
class PaginationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void groupThatWouldSplitMovesToTheNextPage();
    void groupLongerThanAPageIsSplitAndContinues();
    void pageNofMIsRightOnEveryPage_data();
    void pageNofMIsRightOnEveryPage();
    void summaryGrowsWithItsSubReport();
    void subReportLongerThanAPageContinuesOnNextPages();
    void carriedOverFooterGetsItsGroupHeader();
    void summaryItemsNeverRunIntoThePageFooter();
    void eventsRunPerPageAndBeforeTheSummary();
    void eventWithoutHandlerFails();
    void failingEventKeepsThePreviousPages();
    void pdfHasThePagesAndTheirSize();
    void printerHonoursRangeAndCopies();
    void pageDrawnAgainIsThePageDrawnInSequence_data();
    void pageDrawnAgainIsThePageDrawnInSequence();
    void pageStateIsSmallWhateverThePagesHold_data();
    void pageStateIsSmallWhateverThePagesHold();
    void rowsReadBackByNameOnlyWhatTheyKeep();

private:
    static ReportLayout layout(bool withGroup, bool withSub = false);
    static ItemDef text(const QString &name, const QString &field, double left = 0, double width = 40);
    static void rows(MemoryPipeline &p, const QVector<int> &groupSizes);
    // Holds the PDF files the tests write; QTemporaryDir removes the directory when the test
    // object is destroyed.
    QTemporaryDir m_dir;
};

void PaginationTest::initTestCase()
{
    // When initTestCase fails, Qt Test runs none of the test slots, so they can rely on the
    // directory being there.
    QVERIFY(m_dir.isValid());
}

// An empty field makes a label that prints its own name, while any other field makes an item
// printing that field of the current row. Tests can therefore look for a label by the name given
// here.
ItemDef PaginationTest::text(const QString &name, const QString &field, double left, double width)
{
    ItemDef d;
    d.kind = field.isEmpty() ? ItemKind::Label : ItemKind::DataText;
    d.name = name;
    d.field = field;
    d.caption = name;
    d.rect = QRectF(left, 0, width, 0);
    return d;
}

// Builds the fixture the tests share. Its heights are what the page arithmetic in the tests rests
// on: changing a margin or a band height changes the expected page counts and positions.
ReportLayout PaginationTest::layout(bool withGroup, bool withSub)
{
    ReportLayout l;
    l.name = "fixture";
    l.pipeline = "main";
    l.page.marginLeft = l.page.marginTop = l.page.marginRight = l.page.marginBottom = 10;
    // The band names an event, so a report using this layout needs a handler for it before it is
    // generated; makeReport supplies one.
    l.pageHeader = BandDef{"header", 10, "headerBeforePrint", {text("Cabecalho", "")}};
    ItemDef pageNo;
    pageNo.kind = ItemKind::SystemVariable;
    pageNo.variable = SystemVariableKind::PageNofM;
    pageNo.name = "pageNo";
    pageNo.rect = QRectF(100, 0, 40, 0);
    l.pageFooter = BandDef{"footer", 10, {}, {pageNo}};
    l.detail = BandDef{"detail", 10, {}, {text("key", "KEY"), text("n", "N", 50)}};
    // A group adds two bands to its rows, so n rows take (n + 2) × 10 mm when they are kept
    // together.
    if (withGroup) {
        GroupDef g;
        g.name = "group";
        g.breakField = "KEY";
        g.header = BandDef{"gh", 10, {}, {text("gkey", "KEY")}};
        g.footer = BandDef{"gf", 10, {}, {text("Fim", "")}};
        l.groups.append(g);
    }
    l.summary = BandDef{"summary", 20, "summaryBeforePrint", {text("Total", "")}};
    if (withSub) {
        SubReportDef s;
        s.name = "sub";
        s.pipeline = "sub";
        // Measured from the top of the summary. The title starts 15 mm down a band of 20 mm, so
        // even the title alone makes the band grow.
        s.top = 15;
        s.title = BandDef{"subTitle", 10, {}, {text("Titulo", "")}};
        s.detail = BandDef{"subDetail", 10, {}, {text("subN", "N")}};
        s.summary = BandDef{"subSummary", 10, {}, {text("FimSub", "")}};
        l.subReport = s;
    }
    return l;
}

// Adds one group per entry, with keys G1, G2 and so on. N counts from 1 across all the groups
// without starting again, so each row has a number of its own by which it can be found.
void PaginationTest::rows(MemoryPipeline &p, const QVector<int> &groupSizes)
{
    p.setFields({"KEY", "N"});
    int n = 0;
    for (int g = 0; g < groupSizes.size(); ++g)
        for (int i = 0; i < groupSizes[g]; ++i)
            p.addRow({QString("G%1").arg(g + 1), ++n});
}

namespace {
// The pipelines are handed over by address, so they must outlive the report. Both events of the
// fixture get handlers that do nothing, because generating fails when a named event has none; a
// test that needs one sets its own over these.
Report makeReport(ReportLayout l, MemoryPipeline &main, MemoryPipeline *sub = nullptr)
{
    Report r(std::move(l));
    r.setPipeline("main", &main);
    if (sub)
        r.setPipeline("sub", sub);
    r.setEventHandler("headerBeforePrint", [] {});
    r.setEventHandler("summaryBeforePrint", [] {});
    return r;
}

// What a page draws, with positions, one entry per text or line.
QStringList drawn(const Page &page)
{
    // Plain strings make a failed comparison readable, as it can show the entry that differs.
    QStringList out;
    for (const PageText &t : page.texts)
        out << QString("%1 @%2,%3 %4x%5 f%6")
                   .arg(t.text)
                   .arg(t.rect.left())
                   .arg(t.rect.top())
                   .arg(t.rect.width())
                   .arg(t.rect.height())
                   .arg(t.font);
    for (const PageLine &l : page.lines)
        out << QString("line %1,%2-%3,%4").arg(l.line.x1()).arg(l.line.y1()).arg(l.line.x2()).arg(l.line.y2());
    return out;
}

// Which page (1-based) a text first appears on; 0 when nowhere.
int pageOf(const Document &doc, const QString &text)
{
    // Matches whole texts and not parts of them, so looking for 1 does not stop at 10 or 21.
    for (int i = 0; i < doc.pageCount(); ++i)
        if (doc.texts(i).contains(text))
            return i + 1;
    return 0;
}
} // namespace

void PaginationTest::groupThatWouldSplitMovesToTheNextPage()
{
    // Group 1 takes 2 + 15 detail + footer = 17 bands; group 2 needs 12 and only 8 remain.
    MemoryPipeline main;
    rows(main, {15, 10});
    Report r = makeReport(layout(true), main);
    const Document &doc = r.generate();
    QCOMPARE(doc.pageCount(), 2);
    const QStringList first = doc.texts(0);
    QCOMPARE(first.count("G1"), 16); // group header plus 15 lines
    QVERIFY(!first.contains("G2"));
    // The group header and its ten lines, all on the second page.
    QCOMPARE(doc.texts(1).count("G2"), 11);
    // Group 2 takes 12 bands, 120 mm of the 257, so the 20 mm summary follows on the same page.
    QCOMPARE(pageOf(doc, "Total"), 2);
}

void PaginationTest::groupLongerThanAPageIsSplitAndContinues()
{
    MemoryPipeline main;
    // The second group needs 42 bands where a page holds 25, so moving it to a fresh page would
    // not keep it whole.
    rows(main, {3, 40});
    Report r = makeReport(layout(true), main);
    const Document &doc = r.generate();
    // Group 2 cannot fit any page: it starts right after group 1 instead of on a new page.
    QCOMPARE(pageOf(doc, "G2"), 1);
    int lines = 0;
    for (int i = 0; i < doc.pageCount(); ++i)
        lines += doc.texts(i).count("G2");
    QCOMPARE(lines, 40 + 1); // every line once, its header once (this layout does not repeat it)
    // N runs from 1 to 43 over both groups, so this finds any line dropped where a page breaks.
    for (int n = 1; n <= 43; ++n)
        QVERIFY2(pageOf(doc, QString::number(n)) > 0, qPrintable(QString("line %1 lost").arg(n)));
}

void PaginationTest::pageNofMIsRightOnEveryPage_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("pages");
    // A report without rows still makes a page, with its header, footer and summary.
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("one page") << 10 << 1;
    // 25 lines take 250 mm and leave 7, too little for the 20 mm summary, which opens a second
    // page.
    QTest::newRow("exactly full then summary") << 25 << 2;
    // Nine pages hold 225 lines; the other five and the summary share the tenth.
    QTest::newRow("many") << 230 << 10;
}

void PaginationTest::pageNofMIsRightOnEveryPage()
{
    QFETCH(int, lines);
    QFETCH(int, pages);
    MemoryPipeline main;
    // The braces make a list of one group with this many rows, not a list of this many groups.
    rows(main, {lines});
    if (lines == 0)
        main.clear();
    Report r = makeReport(layout(false), main);
    const Document &doc = r.generate();
    QCOMPARE(doc.pageCount(), pages);
    // The first page has to show the final total too, although that is only known once the last
    // page has been laid out.
    for (int i = 0; i < doc.pageCount(); ++i)
        QVERIFY2(doc.texts(i).contains(QString("Página %1 de %2").arg(i + 1).arg(pages)),
                 qPrintable(doc.texts(i).join('|')));
}

void PaginationTest::summaryGrowsWithItsSubReport()
{
    MemoryPipeline main, sub;
    rows(main, {2});
    sub.setFields({"N"});
    for (int i = 0; i < 5; ++i)
        sub.addRow({100 + i});
    Report r = makeReport(layout(false, true), main, &sub);
    const Document &doc = r.generate();
    QCOMPARE(doc.pageCount(), 1);
    // Summary starts at 10 + 10 (header) + 2 details = 40 mm; sub-report at 15 mm inside it.
    const Page first = doc.content(0);
    auto top = [&](const QString &t) {
        for (const PageText &pt : first.texts)
            if (pt.text == t)
                return pt.rect.top();
        // No text can start above the sheet, so a missing one fails the comparisons below.
        return -1.0;
    };
    QCOMPARE(top("Total"), 40.0);
    QCOMPARE(top("Titulo"), 55.0);
    QCOMPARE(top("100"), 65.0);
    // The five rows start at 65 mm and take 10 mm each, so the last starts at 65 + 4 × 10.
    QCOMPARE(top("104"), 105.0);
    QCOMPARE(top("FimSub"), 115.0); // the band grew from 20 mm to 15 + 10 + 50 + 10
}

void PaginationTest::subReportLongerThanAPageContinuesOnNextPages()
{
    MemoryPipeline main, sub;
    // 20 lines take 200 mm and leave 57 for the start of the summary.
    rows(main, {20});
    sub.setFields({"N"});
    for (int i = 0; i < 40; ++i)
        sub.addRow({1000 + i});
    Report r = makeReport(layout(false, true), main, &sub);
    const Document &doc = r.generate();
    QCOMPARE(pageOf(doc, "Total"), 1); // not moved: it could not fit any page whole
    // The summary needs 15 + 10 + 400 + 10 = 435 mm. What is left of the first page and a whole
    // second one offer 57 + 257 = 314, so a third is unavoidable.
    QVERIFY(doc.pageCount() >= 3);
    for (int i = 0; i < 40; ++i)
        QVERIFY(pageOf(doc, QString::number(1000 + i)) > 0);
    QCOMPARE(pageOf(doc, "FimSub"), doc.pageCount());
    // A single arg fills both places, since it replaces every occurrence of the marker: the last
    // page must be number n of n.
    QVERIFY(doc.texts(doc.pageCount() - 1).contains(QString("Página %1 de %1").arg(doc.pageCount())));
}

void PaginationTest::carriedOverFooterGetsItsGroupHeader()
{
    // Header and 24 lines fill the first page to 270 mm: the footer needs 10 and only 7 remain.
    MemoryPipeline main;
    rows(main, {24, 2});
    ReportLayout l = layout(true);
    // Reprinting is what puts the group header on the page its footer moves to.
    l.groups[0].reprintHeader = true;
    // Keeping groups whole is switched off, so that the break between the last line and the footer
    // comes from the space left and from nothing else.
    l.groups[0].keepTogether = false;
    Report r = makeReport(std::move(l), main);
    const Document &doc = r.generate();
    QCOMPARE(doc.texts(0).count("G1"), 1 + 24);
    QVERIFY(!doc.texts(0).contains("Fim"));
    // Page 2 opens with the group's header (its key) above the carried-over footer.
    const QStringList second = doc.texts(1);
    QCOMPARE(second.mid(0, 3), (QStringList{"Cabecalho", "G1", "Fim"}));
    // The footer prints only its label, so the one G1 on this page is the reprinted header.
    QCOMPARE(second.count("G1"), 1);
    // Group 2 takes four bands and follows the carried-over footer without a page of its own.
    QCOMPARE(pageOf(doc, "G2"), 2);
}

void PaginationTest::summaryItemsNeverRunIntoThePageFooter()
{
    // 25 lines end at 270 mm; the summary's own 8 mm label would reach 278 mm, past the page
    // footer at 277 mm, and its sub-report is longer than a page.
    MemoryPipeline main, sub;
    rows(main, {25});
    sub.setFields({"N"});
    for (int i = 0; i < 40; ++i)
        sub.addRow({1000 + i});
    ReportLayout l = layout(false, true);
    // The fixture's items have no height of their own; this one gets 8 mm so that its lower edge
    // can cross the footer's top.
    l.summary.items[0].rect.setHeight(8);
    Report r = makeReport(std::move(l), main, &sub);
    const Document &doc = r.generate();
    // Sheet height less the bottom margin and the footer band, 277 mm.
    const double footerTop = 297 - 10 - 10;
    for (int page = 0; page < doc.pageCount(); ++page) {
        const Page content = doc.content(page);
        for (const PageText &t : content.texts) {
            // Texts that start at or below this line belong to the footer itself and are left out.
            // The small tolerance absorbs rounding in sums of millimetres.
            if (t.rect.top() < footerTop - 1e-6)
                QVERIFY2(t.rect.bottom() <= footerTop + 1e-6, qPrintable(QString("page %1: %2 at %3-%4 mm")
                                                                             .arg(page + 1)
                                                                             .arg(t.text)
                                                                             .arg(t.rect.top())
                                                                             .arg(t.rect.bottom())));
        }
    }
    QCOMPARE(pageOf(doc, "Total"), 2);
    QCOMPARE(pageOf(doc, "Titulo"), 2);
    // pageOf gives 0 for a text found nowhere, so this also proves that no row was lost.
    for (int i = 0; i < 40; ++i)
        QVERIFY(pageOf(doc, QString::number(1000 + i)) >= 2);
}

void PaginationTest::eventsRunPerPageAndBeforeTheSummary()
{
    MemoryPipeline main, sub;
    rows(main, {60});
    sub.setFields({"N"});
    Report r = makeReport(layout(false, true), main, &sub);
    int headers = 0;
    QStringList order;
    // Replaces the empty handler from makeReport. The caption is changed while the report is being
    // generated, and the page about to be printed must already show the new one.
    r.setEventHandler("headerBeforePrint", [&] {
        ++headers;
        r.setCaption("Cabecalho", QString("Cabeçalho %1").arg(headers));
    });
    r.setEventHandler("summaryBeforePrint", [&] {
        // Recorded in a list so that a second call, for instance when the summary runs over a
        // page, would show as an extra entry.
        order << "summary";
        sub.addRow({777}); // what the event binds is what the sub-report prints
    });
    const Document &doc = r.generate();
    // One call per page, no more: laying out a page must not fire its header event twice.
    QCOMPARE(headers, doc.pageCount());
    // The caption has changed again for later pages by now, so each page must have kept the one it
    // was printed with.
    QVERIFY(doc.texts(0).contains("Cabeçalho 1"));
    QVERIFY(doc.texts(doc.pageCount() - 1).contains(QString("Cabeçalho %1").arg(doc.pageCount())));
    QCOMPARE(order, QStringList{"summary"});
    QVERIFY(pageOf(doc, "777") > 0);
}

void PaginationTest::eventWithoutHandlerFails()
{
    MemoryPipeline main;
    rows(main, {1});
    // Built without makeReport, which would supply both handlers. The header event gets one below,
    // so the event left without a handler is the summary's.
    Report r(layout(false));
    r.setPipeline("main", &main);
    r.setEventHandler("headerBeforePrint", [] {});
    QVERIFY_THROWS_EXCEPTION(std::logic_error, r.generate());
    // A failed first run must not leave a half-made document that passes for a generated one.
    QVERIFY(!r.isGenerated());
}

void PaginationTest::failingEventKeepsThePreviousPages()
{
    MemoryPipeline main, sub;
    rows(main, {30});
    sub.setFields({"N"});
    Report r = makeReport(layout(false, true), main, &sub);
    // 25 lines fill the first page, while the other five and the summary make the second. This run
    // succeeds and sets the state the failed one must leave alone.
    QCOMPARE(r.generate().pageCount(), 2);
    // The summary comes after all the detail lines, so the exception strikes when the new run has
    // already laid out a page.
    r.setEventHandler("summaryBeforePrint", [] { throw std::runtime_error("ORA-01476: divisor is equal to zero"); });
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, r.generate());
    // The count still answers for the first run: a new document may replace the old one only when
    // it is complete.
    QCOMPARE(r.pageCount(), 2);
}

void PaginationTest::pdfHasThePagesAndTheirSize()
{
    MemoryPipeline main;
    rows(main, {230});
    Report r = makeReport(layout(false), main);
    const QString file = m_dir.filePath("pages.pdf");
    PdfDevice::write(r.generate(), file);
    QCOMPARE(tools::pdfPages(file), 10);
    const QString info = tools::pdfInfo(file);
    // A4 is 595.28 × 841.89 points. The pattern allows decimals as well as a height cut or rounded
    // to a whole number.
    QVERIFY2(info.contains(QRegularExpression("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")),
             qPrintable(info));
    QVERIFY(tools::pdfText(file, 10, 10).contains("Página 10 de 10"));
    // An output that cannot be opened must raise an exception and not be dropped silently.
    // document() hands over the report already generated, without another run.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, PdfDevice::write(r.document(), "/nonexistent/dir/x.pdf"));
}

void PaginationTest::printerHonoursRangeAndCopies()
{
    MemoryPipeline main;
    rows(main, {230});
    Report r = makeReport(layout(false), main);
    const Document &doc = r.generate();
    QPrinter printer(QPrinter::HighResolution);
    // Printing goes to a PDF file, so the test needs no printer and can read the result back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString file = m_dir.filePath("printed.pdf");
    printer.setOutputFileName(file);
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(3, 4);
    printer.setCopyCount(2);
    printer.setCollateCopies(true);
    // Copies count as well: pages 3 and 4 printed twice make four.
    QCOMPARE(PrinterDevice::printTo(doc, printer), 4);
    QCOMPARE(tools::pdfPages(file), 4);
    const QString text = tools::pdfText(file);
    QCOMPARE(text.count("Página 3 de 10"), 2);
    QCOMPARE(text.count("Página 4 de 10"), 2);
    QVERIFY(!text.contains("Página 5 de 10"));
    // Uncollated copies would come as 3 3 4 4, where the first page 4 follows the last page 3 and
    // this check fails.
    QVERIFY(text.indexOf("Página 4 de 10") < text.lastIndexOf("Página 3 de 10")); // collated: 3 4 3 4
}

void PaginationTest::pageDrawnAgainIsThePageDrawnInSequence_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("first") << "first";
    QTest::newRow("group break") << "group break";
    QTest::newRow("carried-over footer") << "carried-over footer";
    QTest::newRow("summary band") << "summary band";
    QTest::newRow("last") << "last";
}

void PaginationTest::pageDrawnAgainIsThePageDrawnInSequence()
{
    QFETCH(QString, page);
    // Groups of 15 take a page each; G41 (23 lines) fills its page exactly, so G42 (24 lines)
    // starts a page, fills it, and carries its footer over; the sub-report runs past a page.
    // Over a thousand rows: pages drawn again read their rows back from the spool file.
    MemoryPipeline main, sub;
    // 40 groups, the two special ones and 40 more make 1,247 rows. Each group of 15 takes 17
    // bands, and two of them would need 34 of the 25 a page has.
    QVector<int> groups(40, 15);
    groups << 23 << 24 << QVector<int>(40, 15);
    rows(main, groups);
    sub.setFields({"N"});
    for (int i = 0; i < 40; ++i)
        sub.addRow({1000 + i});
    ReportLayout l = layout(true, true);
    l.groups[0].reprintHeader = true;
    l.pageFooter.items[0].variable = SystemVariableKind::PageNumber; // the same in sequence and after
    Report r = makeReport(std::move(l), main, &sub);
    // Starts the run without laying everything out, so that the loop below can take each page as
    // it is first made.
    Document &doc = r.startGeneration();
    std::vector<Page> inSequence;
    for (Page p; doc.layOutNext(&p); p = Page())
        inSequence.push_back(p);
    // Compared after the loop, when every page has been laid out and the count is final.
    QCOMPARE(int(inSequence.size()), doc.pageCount());

    // Stays negative when no page matches, which the check after the branches reports.
    int k = -1;
    if (page == "first") {
        k = 0;
    } else if (page == "group break") {
        // The first group has page 0 to itself, so page 1 must open with the second.
        k = 1;
        QCOMPARE(doc.texts(k).mid(0, 2), (QStringList{"Cabecalho", "G2"}));
    } else if (page == "carried-over footer") {
        // Looks for a page where the header and footer of G42 follow the page header with no line
        // between them.
        for (int i = 0; i < doc.pageCount() && k < 0; ++i)
            if (doc.texts(i).mid(1, 2) == QStringList({"G42", "Fim"}))
                k = i;
    } else if (page == "summary band") {
        k = pageOf(doc, "Total") - 1;
        // The summary must also run on to another page, so that redrawing starts a band that does
        // not end there.
        QVERIFY(k < doc.pageCount() - 1);
    } else {
        k = doc.pageCount() - 1;
        QVERIFY(doc.texts(k).contains("FimSub"));
    }
    QVERIFY2(k >= 0, "the fixture no longer makes that page");
    // Drawing a different page moves any position left in the spool or the layout, so the page
    // compared next has to be rebuilt from its own saved state.
    doc.content(doc.pageCount() - 1 - k); // another page drawn in between
    // The texts are compared first because a failure then shows what differs; the check below
    // covers the whole page but only says yes or no.
    QCOMPARE(drawn(doc.content(k)), drawn(inSequence[size_t(k)]));
    QVERIFY(doc.content(k) == inSequence[size_t(k)]);
}

void PaginationTest::pageStateIsSmallWhateverThePagesHold_data()
{
    QTest::addColumn<int>("pages");
    QTest::newRow("40 pages") << 40;
    QTest::newRow("800 pages") << 800;
}

void PaginationTest::pageStateIsSmallWhateverThePagesHold()
{
    QFETCH(int, pages);
    // 25 lines a page; the same lines once with short and once with long texts.
    qint64 bytes[2] = {};
    for (int wide = 0; wide < 2; ++wide) {
        MemoryPipeline main;
        main.setFields({"KEY", "N"});
        // Every page is filled with exactly 25 lines, leaving 7 mm, so the summary goes to a page
        // of its own.
        for (int i = 0; i < pages * 25; ++i)
            main.addRow({QString(wide ? 300 : 2, QChar('x')) + QString::number(i), i});
        Report r = makeReport(layout(false), main);
        const Document &doc = r.generate();
        QCOMPARE(doc.pageCount(), pages + 1); // and the summary's page
        // Row numbers start at 0 here, so with 40 pages the page at index 20 opens with row 500.
        // It is read back from the middle to show that the small state is enough to draw it.
        QVERIFY(doc.texts(pages / 2).contains(QString::number(pages / 2 * 25)));
        bytes[wide] = doc.stateBytes();
        // The limit is an average per page, so it must hold for 800 pages as well as for 40.
        QVERIFY2(bytes[wide] / doc.pageCount() <= 512, qPrintable(QString::number(bytes[wide] / doc.pageCount())));
    }
    // The row texts differ by 298 characters each, so equal sizes mean that the state holds none
    // of them.
    QCOMPARE(bytes[1], bytes[0]);
}

QTEST_MAIN(PaginationTest)
void PaginationTest::rowsReadBackByNameOnlyWhatTheyKeep()
{
    MemoryPipeline main;
    // The layout prints only KEY and N; the other two fields are there to be kept or not.
    main.setFields({"KEY", "N", "KEPT", "DROPPED"});
    main.addRow({"G1", 1, "a", "x"});
    main.addRow({"G1", 2, "b", "y"});
    Report r = makeReport(layout(false), main);
    // Naming a field the pipeline does not have is accepted here and while generating; only
    // reading it fails.
    r.setKeptFields({"KEPT", "ABSENT"});
    const Document &doc = r.generate();
    using Rows = Document::Rows;
    // Rows are counted from 0, so 1 is the second row.
    QCOMPARE(doc.value(Rows::Main, 1, "KEPT").toString(), QString("b"));
    // N was not asked for but can be read because the detail band prints it.
    QCOMPARE(doc.value(Rows::Main, 1, "n").toInt(), 2); // printed, named in any case
    QVERIFY(doc.value(Rows::Main, 2, "KEPT").isNull()); // no such row
    // A name neither printed nor kept, or one the statement does not give, is a mistake of
    // the caller's: it must not read as an empty value.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, doc.value(Rows::Main, 0, "DROPPED"));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, doc.value(Rows::Main, 0, "ABSENT"));
}

#include "PaginationTest.moc"
