// The report's pages written through cairo read back as the same pages written through Qt's
// PDF writer: same text (accents and all), same paper, fonts embedded as subsets.

#include "SummaryFixture.h"
#include "Tools.h"

#include "platform/report/PdfDevice.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class CairoPdfTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsAsQtsWriter_data();
    void readsAsQtsWriter();
    void fontsAreEmbeddedSubsets();

private:
    static QVector<fixture::Line> accented(int dates);
    QTemporaryDir m_dir;
};

void CairoPdfTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// The fixture's lines with the females spelt as a user would type them.
QVector<fixture::Line> CairoPdfTest::accented(int dates)
{
    QVector<fixture::Line> lines = fixture::lines(dates, 2);
    for (fixture::Line &l : lines) {
        if (l.sexo == QLatin1String("FEMEA"))
            l.sexo = QStringLiteral("Fêmea");
    }
    return lines;
}

void CairoPdfTest::readsAsQtsWriter_data()
{
    QTest::addColumn<int>("dates");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("expected"); // in the text of both files
    QTest::newRow("one page") << 3 << 1 << QStringList{"Fêmea", "Média Preço@", "Página 1 de 1", "Período:"};
    QTest::newRow("two pages") << 9 << 2
                               << QStringList{"Fêmea", "Média Preço@", "Página 1 de 2", "Página 2 de 2",
                                              "Resumo Geral Abate"};
}

void CairoPdfTest::readsAsQtsWriter()
{
    QFETCH(int, dates);
    QFETCH(int, pages);
    QFETCH(QStringList, expected);
    report::MemoryPipeline main, sub;
    fixture::fill(main, sub, accented(dates));
    PurchaseSummaryReport summary(main, sub, [](const SummaryParameters &) {});
    summary.setParameters(SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 3, dates)));
    const report::Document &doc = summary.report().generate();
    QCOMPARE(doc.pageCount(), pages);
    const QString cairo = m_dir.filePath(QStringLiteral("cairo%1.pdf").arg(dates));
    const QString qt = m_dir.filePath(QStringLiteral("qt%1.pdf").arg(dates));
    report::PdfDevice::writeWithCairo(doc, cairo, QStringLiteral("Resumo"));
    report::PdfDevice::writeWithQt(doc, qt, QStringLiteral("Resumo"));

    const QString text = tools::pdfText(cairo);
    QCOMPARE(text, tools::pdfText(qt));
    for (const QString &word : expected)
        QVERIFY2(text.contains(word), qPrintable(word + QLatin1String(" not in:\n") + text));
    // Same paper and orientation (A4 landscape; Qt writes the size in whole points), same
    // pages, the title kept.
    struct Info {
        QSizeF size;
        QString paper, pages, title;
    };
    auto info = [](const QString &file) {
        const QString text = tools::pdfInfo(file);
        const QRegularExpressionMatch size
            = QRegularExpression("Page size: +([\\d.]+) x ([\\d.]+) pts (\\(\\w+\\))").match(text);
        return Info{QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()), size.captured(3),
                    QRegularExpression("Pages:.*").match(text).captured(),
                    QRegularExpression("Title:.*").match(text).captured()};
    };
    const Info cairoInfo = info(cairo), qtInfo = info(qt);
    QCOMPARE(cairoInfo.paper, QStringLiteral("(A4)"));
    QCOMPARE(qtInfo.paper, cairoInfo.paper);
    QVERIFY2(qAbs(cairoInfo.size.width() - 841.89) < 0.01 && qAbs(cairoInfo.size.height() - 595.28) < 0.01,
             qPrintable(tools::pdfInfo(cairo)));
    QVERIFY(qAbs(qtInfo.size.width() - cairoInfo.size.width()) < 0.5);
    QVERIFY(qAbs(qtInfo.size.height() - cairoInfo.size.height()) < 0.5);
    QCOMPARE(tools::pdfPages(cairo), pages);
    QCOMPARE(cairoInfo.pages, qtInfo.pages);
    QVERIFY2(cairoInfo.title.contains(QRegularExpression("^Title: +Resumo$")), qPrintable(cairoInfo.title));
    QCOMPARE(cairoInfo.title, qtInfo.title);
}

void CairoPdfTest::fontsAreEmbeddedSubsets()
{
    report::MemoryPipeline main, sub;
    fixture::fill(main, sub, accented(3));
    PurchaseSummaryReport summary(main, sub, [](const SummaryParameters &) {});
    summary.setParameters(SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 3, 3)));
    const QString file = m_dir.filePath(QStringLiteral("fonts.pdf"));
    report::PdfDevice::writeWithCairo(summary.report().generate(), file);
    const QStringList lines = tools::pdfFonts(file).split('\n', Qt::SkipEmptyParts).mid(2);
    QStringList names;
    for (const QString &line : lines) {
        // name type encoding emb sub uni object: embedded, a subset, with a map back to text
        QVERIFY2(line.contains(QRegularExpression("\\s+yes\\s+yes\\s+yes\\s+\\d+\\s+\\d+\\s*$")), qPrintable(line));
        names.append(line.section(' ', 0, 0));
    }
    names.sort();
    // A subset's name carries six capitals and a plus before the font's own name.
    QCOMPARE(names.size(), 4);
    for (const char *style :
         {"LiberationSans", "LiberationSans-Bold", "LiberationSans-BoldItalic", "LiberationSans-Italic"})
        QVERIFY2(names.indexOf(QRegularExpression("[A-Z]{6}\\+" + QString(style))) >= 0, qPrintable(names.join(' ')));
}

QTEST_MAIN(CairoPdfTest)
#include "CairoPdfTest.moc"
