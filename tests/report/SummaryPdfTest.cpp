/*
 * Renders the purchase summary report from rows held in memory and checks what comes out. Each
 * test fills a main and a sub pipeline through the fixture, hands both to a report with a callback
 * that gets the parameters, sets the company and period, then generates. Most tests write a PDF
 * and read its text, fonts and page data back through external tools, while others look at the
 * laid-out document directly. The PDFs share one temporary directory, so every test uses a file
 * name of its own.
 */
#include "SummaryFixture.h"
#include "Tools.h"

#include "platform/i18n/ModuleLocale.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class SummaryPdfTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void oneDayWithBothSexes();
    void twoDatesInOrderWithTotalsAndFooter();
    void noRows();
    void subReportIsReboundWithTheWindowsValues();
    void longReportKeepsEveryDateWhole();

private:
    // Returns the path of the PDF; the page count goes to pages when that pointer is not null.
    QString render(report::MemoryPipeline &main, report::MemoryPipeline &sub, const SummaryParameters &params,
                   const QString &name, int *pages = nullptr);
    // Deleted with everything in it when the test object goes.
    QTemporaryDir m_dir;
};

void SummaryPdfTest::initTestCase()
{
    // A failure here makes Qt Test skip the test functions, which would have nowhere to write.
    QVERIFY(m_dir.isValid());
    // From here on a QLocale built without arguments is Brazilian: 1234.5 is written 1.234,5.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

QString SummaryPdfTest::render(report::MemoryPipeline &main, report::MemoryPipeline &sub,
                               const SummaryParameters &params, const QString &name, int *pages)
{
    // The callback does nothing because the sub pipeline already holds its rows.
    PurchaseSummaryReport summary(main, sub, [](const SummaryParameters &) {});
    summary.setParameters(params);
    const QString file = m_dir.filePath(name);
    const int count = summary.renderPdf(file);
    if (pages)
        *pages = count;
    return file;
}

void SummaryPdfTest::oneDayWithBothSexes()
{
    report::MemoryPipeline main, sub;
    // Expected sums of the two rows: 107190.00 + 198509.93 = 305699.93, 12 + 20 = 32, 5400 +
    // 10000.5 = 15400.5, 372 + 620 = 992 and 150 + 250 = 400.
    fixture::fill(main, sub,
                  {{"2023-03-01", "FEMEA", 12, 5400.0, 107190.0, 150.0, 372.0},
                   {"2023-03-01", "MACHO", 20, 10000.5, 198509.93, 250.0, 620.0}});
    const QString file = render(main, sub, SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 3, 1)), "one.pdf");

    const QString info = tools::pdfInfo(file);
    // A4 lying down is about 842 by 595 points; the pattern allows 841 or 842 with decimals, as
    // the reader may print either.
    QVERIFY2(info.contains(QRegularExpression("Page size: +84[12](\\.\\d+)? x 595(\\.\\d+)? pts \\(A4\\)")),
             qPrintable(info)); // landscape
    QVERIFY(info.contains(QRegularExpression("Encrypted: +no")));
    const QString fonts = tools::pdfFonts(file);
    QVERIFY2(fonts.contains("LiberationSans"), qPrintable(fonts));
    int embedded = 0;
    // The first two lines of the pdffonts output are the column heads and a rule of dashes.
    for (const QString &line : fonts.split('\n').mid(2, -1)) {
        if (line.trimmed().isEmpty())
            continue;
        // name type encoding emb sub uni object: every font embedded
        QVERIFY2(line.contains(QRegularExpression("\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$")),
                 qPrintable(line));
        ++embedded;
    }
    QCOMPARE(embedded, 4); // regular, bold, italic, bold italic
    // Qt embeds only the glyphs drawn (it does not tag the names as subsets): the whole
    // file is smaller than one of the four font files it carries.
    QVERIFY(QFileInfo(file).size()
            < QFileInfo("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf").size());

    const QString text = tools::pdfText(file);
    QVERIFY(text.contains("Resumo de Compra de Animais"));
    QVERIFY(text.contains(QRegularExpression("Empresa: +1 - FRIGORIFICO MODELO LTDA")));
    QVERIFY(text.contains(QRegularExpression("Período: +01/03/2023 a 01/03/2023")));
    const qsizetype group = text.indexOf("01/03/2023\n");
    QVERIFY2(group > 0, qPrintable(text));
    // The columns after the commission are derived: 372 / 12 = 31.00, 107190 / 5400 = 19.85, 150 /
    // 12 = 12.50, 19.85 x 15 = 297.75 and 5400 / 12 = 450.
    const qsizetype femea = text.indexOf(QRegularExpression(
        "FEMEA +107\\.190,00 +12 +5\\.400,000 +372,00 +150,00 +31,00 +19,85 +12,50 +297,75 +450,000"));
    const qsizetype macho = text.indexOf(QRegularExpression("MACHO +198\\.509,93 +20 +10\\.000,500 +620,00 +250,00"));
    // A pattern that is not found gives -1, which fails here too because group is already known to
    // be above 0.
    QVERIFY2(femea > group && macho > femea, qPrintable(text));
    // The date's totals, then the same totals after "Total Geral".
    const QRegularExpression totals("305\\.699,93 +32 +15\\.400,500 +992,00 +400,00");
    // The search starts at the last row, so this finds the first totals printed below the rows.
    const qsizetype dayTotals = text.indexOf(totals, macho);
    const qsizetype grand
        = text.indexOf(QRegularExpression("Total Geral +305\\.699,93 +32 +15\\.400,500 +992,00 +400,00"));
    QVERIFY2(dayTotals > macho && grand > dayTotals, qPrintable(text));
    const qsizetype title = text.indexOf(QRegularExpression("Resumo Geral Abate +Por Período"));
    QVERIFY(title > grand);
    // Searching from the title on makes the match a second copy of the row, the one in the
    // sub-report.
    QVERIFY(text.indexOf(QRegularExpression("FEMEA +107\\.190,00 +12 +5\\.400,000"), title) > title);
    QVERIFY(text.indexOf(QRegularExpression("MACHO +198\\.509,93 +20 +10\\.000,500"), title) > title);
    QCOMPARE(text.count(totals), 3); // the date, the grand total, the sub-report's total
    // The issue time changes with every run, so only its digits and separators are matched.
    QVERIFY2(
        text.contains(QRegularExpression(
            "Norva - Sistemas Corporativos +Usuário: +NORVA_DEMO +Emissão: *\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d +Página 1 de 1")),
        qPrintable(text.right(400)));
}

void SummaryPdfTest::twoDatesInOrderWithTotalsAndFooter()
{
    report::MemoryPipeline main, sub;
    fixture::fill(main, sub, fixture::lines(2, 2));
    int pages = 0;
    const QString text = tools::pdfText(
        render(main, sub, SummaryParameters::of(0, QDate(2023, 3, 1), QDate(2023, 3, 31)), "two.pdf", &pages));
    QCOMPARE(pages, 1);
    // The date has to stand alone on its line, which leaves out the period in the header, where
    // both dates share one line.
    const qsizetype first = text.indexOf(QRegularExpression("^ *01/03/2023 *$", QRegularExpression::MultilineOption));
    const qsizetype second = text.indexOf(QRegularExpression("^ *02/03/2023 *$", QRegularExpression::MultilineOption));
    QVERIFY2(first > 0 && second > first, qPrintable(text));
    QCOMPARE(text.count("Valor Compra"), 3); // two group heads and the sub-report's
    QVERIFY(text.indexOf("FEMEA", first) < text.indexOf("MACHO", first));
    QVERIFY(text.indexOf("FEMEA", second) < text.indexOf("MACHO", second));
    QVERIFY(text.contains("01/03/2023 a 31/03/2023"));
}

void SummaryPdfTest::noRows()
{
    report::MemoryPipeline main, sub;
    fixture::fill(main, sub, {});
    // Built here and not through render because the test goes on to read the report's document
    // after the PDF is written.
    PurchaseSummaryReport summary(main, sub, [](const SummaryParameters &) {});
    summary.setParameters(SummaryParameters::of(3, QDate(2023, 3, 1), QDate(2023, 3, 2)));
    const QString file = m_dir.filePath("empty.pdf");
    // A report without rows still gives one page, with title, period and column heads.
    QCOMPARE(summary.renderPdf(file), 1);
    const QString text = tools::pdfText(file);
    QVERIFY(text.contains("Resumo de Compra de Animais"));
    QVERIFY(text.contains(QRegularExpression("Período: +01/03/2023 a 02/03/2023")));
    QVERIFY(text.contains("Total Geral"));
    QVERIFY(text.contains(QRegularExpression("Resumo Geral Abate +Por Período")));
    QVERIFY(
        text.contains(QRegularExpression("Sexo +Valor Compra +Quantidade +Peso +Frete +Comissão +Preço Médio Frete")));
    // Even a total printed as 0,00 would match this; dates and page numbers have no comma and do
    // not.
    QVERIFY(!text.contains(QRegularExpression("\\d,\\d\\d\\b"))); // no number anywhere: empty totals
    QCOMPARE(text.count("Valor Compra"), 1);                      // no group head
    // The exact title, two spaces and all, as the page carries it.
    QVERIFY(summary.report().document().texts(0).contains("Resumo Geral Abate  Por Período"));
}

void SummaryPdfTest::subReportIsReboundWithTheWindowsValues()
{
    report::MemoryPipeline main, sub;
    fixture::fill(main, sub, fixture::lines(1, 2));
    QVector<SummaryParameters> calls;
    // Keeps a copy of the parameters at each call, so both the number of calls and their values
    // can be checked.
    PurchaseSummaryReport summary(main, sub, [&](const SummaryParameters &p) { calls.append(p); });
    // parameters() gives access to the report's own set, so assigning to it takes the place of
    // setParameters.
    summary.parameters() = SummaryParameters::of(7, QDate(2023, 3, 5), QDate(2023, 3, 9));
    summary.report().generate();
    // One generation calls the callback exactly once.
    QCOMPARE(calls.size(), 1);
    QCOMPARE(calls[0].codigoEmpresa, 7.0);
    QCOMPARE(calls[0].dataInicial, QDate(2023, 3, 5));
    QCOMPARE(calls[0].dataFinal, QDate(2023, 3, 9));
    QVERIFY(summary.report().document().texts(0).contains("05/03/2023 a 09/03/2023"));

    PurchaseSummaryReport failing(
        main, sub, [](const SummaryParameters &) { throw std::runtime_error("ORA-01476: divisor is equal to zero"); });
    // An exception thrown by the callback has to come out of renderPdf with its type kept, not end
    // as a PDF without the sub-report.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, failing.renderPdf(m_dir.filePath("failed.pdf")));
}

void SummaryPdfTest::longReportKeepsEveryDateWhole()
{
    report::MemoryPipeline main, sub;
    fixture::fill(main, sub, fixture::lines(60, 6));
    PurchaseSummaryReport summary(main, sub, [](const SummaryParameters &) {});
    // The period matches the 60 dates of the fixture: 31 days of March and 29 of April.
    summary.parameters() = SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 4, 29));
    const report::Document &doc = summary.report().generate();
    // With fewer pages there would be too few page breaks for the check below to mean much.
    QVERIFY(doc.pageCount() > 5);
    const QDate start(2023, 3, 1);
    for (int d = 0; d < 60; ++d) {
        const QString date = start.addDays(d).toString(i18n::ModuleLocale::shortDateFormat());
        int pagesWithDate = 0;
        for (int p = 0; p < doc.pageCount(); ++p)
            pagesWithDate += doc.texts(p).contains(date) ? 1 : 0;
        // A count of 0 means the date was lost, and 2 or more that its text stands on several
        // pages.
        QVERIFY2(pagesWithDate == 1, qPrintable(date));
    }
}

QTEST_MAIN(SummaryPdfTest)
#include "SummaryPdfTest.moc"
