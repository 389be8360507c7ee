// The report's pages written through cairo read back as the same pages written through Qt's
// PDF writer: same text (accents and all), same paper, fonts embedded as subsets; and a page
// drawn with a QPainter (the chart's) looks the same through both.

#include "SummaryFixture.h"
#include "Tools.h"

#include "platform/report/PagePainter.h"
#include "platform/report/PdfDevice.h"
#include "reports/purchase_summary/PurchaseSummaryReport.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Writes the same generated report to PDF through cairo and through Qt's writer, then uses
// command-line PDF tools to compare what comes out. One test compares text, paper, page count and
// title. Another inspects the cairo file's fonts, and the last adds a painter-drawn page and
// compares word positions and a coarse rendering. Each test builds its own pipelines and summary,
// so they share only the temporary directory and the default locale, both settled before the first
// test runs.
class CairoPdfTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void readsAsQtsWriter_data();
    void readsAsQtsWriter();
    void fontsAreEmbeddedSubsets();
    void painterPageLooksAlike();

private:
    static QVector<fixture::Line> accented(int dates);
    static void drawPainterPage(QPainter &painter, const QRectF &paper, double pixelsPerMm);
    QImage lastPage(const QString &file, int page);
    // Shared by the tests and deleted with its contents when the object is destroyed, so each file
    // written here needs a name of its own.
    QTemporaryDir m_dir;
};

void CairoPdfTest::initTestCase()
{
    // A failure here makes Qt Test skip the remaining tests, which have nowhere to write without
    // the directory.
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

// Qt Test pairs this with readsAsQtsWriter by the _data suffix and runs that test once per row.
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
    // The row's date count doubles as the last day of March 2023, so 9 dates give the period 1 to
    // 9 March; a row cannot go beyond 31.
    summary.setParameters(SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 3, dates)));
    const report::Document &doc = summary.report().generate();
    QCOMPARE(doc.pageCount(), pages);
    // The date count in the name keeps one row's files from overwriting another's.
    const QString cairo = m_dir.filePath(QStringLiteral("cairo%1.pdf").arg(dates));
    const QString qt = m_dir.filePath(QStringLiteral("qt%1.pdf").arg(dates));
    report::PdfDevice::writeWithCairo(doc, cairo, QStringLiteral("Resumo"));
    report::PdfDevice::writeWithQt(doc, qt, QStringLiteral("Resumo"));

    const QString text = tools::pdfText(cairo);
    // Once the two texts are known to be equal, looking for the expected words in cairo's covers
    // both files.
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
        // From "Page size: 841.89 x 595.28 pts (A4)" this captures the two numbers and "(A4)".
        // With no match the captures are empty and the size is 0 by 0, so the checks below fail.
        const QRegularExpressionMatch size
            = QRegularExpression("Page size: +([\\d.]+) x ([\\d.]+) pts (\\(\\w+\\))").match(text);
        return Info{QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble()), size.captured(3),
                    QRegularExpression("Pages:.*").match(text).captured(),
                    QRegularExpression("Title:.*").match(text).captured()};
    };
    const Info cairoInfo = info(cairo), qtInfo = info(qt);
    QCOMPARE(cairoInfo.paper, QStringLiteral("(A4)"));
    QCOMPARE(qtInfo.paper, cairoInfo.paper);
    // A4 landscape in points: 297 / 25.4 * 72 = 841.89 and 210 / 25.4 * 72 = 595.28.
    QVERIFY2(qAbs(cairoInfo.size.width() - 841.89) < 0.01 && qAbs(cairoInfo.size.height() - 595.28) < 0.01,
             qPrintable(tools::pdfInfo(cairo)));
    // Half a point allows for whole-point rounding: 842 against 841.89 is 0.11 off, and 595
    // against 595.28 is 0.28 off.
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
    // The first two lines of the font listing are its column headings and a rule, so they are
    // dropped.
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
    // indexOf matches the pattern against a whole entry, so the plain style cannot be satisfied by
    // the bold one. With the count fixed at four, the file holds exactly these fonts, which
    // requires the report's fonts to resolve to Liberation Sans on the machine running the test.
    for (const char *style :
         {"LiberationSans", "LiberationSans-Bold", "LiberationSans-BoldItalic", "LiberationSans-Italic"})
        QVERIFY2(names.indexOf(QRegularExpression("[A-Z]{6}\\+" + QString(style))) >= 0, qPrintable(names.join(' ')));
}

// What a chart draws: fills, an ellipse, dashed pens, a path, aligned text, and a transform, in
// millimetres of the page.
void CairoPdfTest::drawPainterPage(QPainter &painter, const QRectF &paper, double pixelsPerMm)
{
    const double mm = pixelsPerMm;
    painter.setRenderHint(QPainter::Antialiasing, true);
    // Without an outline the fills keep a single colour up to their edges.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(120, 150, 190));
    painter.drawRect(QRectF(20 * mm, 60 * mm, 60 * mm, 80 * mm));
    painter.setBrush(QColor(200, 40, 40));
    painter.drawEllipse(QPointF(150 * mm, 100 * mm), 25 * mm, 25 * mm);
    QPen dashed(QColor(20, 120, 20), 2 * mm, Qt::DashLine);
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(20 * mm, 170 * mm), QPointF(270 * mm, 170 * mm));
    QPainterPath path;
    path.moveTo(190 * mm, 150 * mm);
    path.lineTo(230 * mm, 60 * mm);
    path.cubicTo(240 * mm, 40 * mm, 260 * mm, 40 * mm, 270 * mm, 150 * mm);
    painter.setPen(QPen(Qt::black, 1.5 * mm));
    painter.drawPath(path);
    painter.setPen(QPen(Qt::black, 0.5 * mm));
    painter.drawRect(QRectF(10 * mm, 10 * mm, paper.width() - 20 * mm, paper.height() - 20 * mm));
    // The saved state keeps the doubling below from reaching anything drawn afterwards. Under it
    // the 60 by 10 mm text box covers 120 by 20 mm, with its corner at (100, 30) mm.
    painter.save();
    painter.translate(100 * mm, 30 * mm);
    painter.scale(2, 2);
    painter.setPen(Qt::black);
    painter.setFont(
        report::PagePainter::font(report::FontSpec{QStringLiteral("Arial"), 12, true, false, Qt::black}, 12));
    painter.drawText(QRectF(0, 0, 60 * mm, 10 * mm), Qt::AlignCenter, QStringLiteral("Média do período"));
    painter.restore();
}

// Renders whichever page is asked for. With -singlefile the tool writes exactly prefix.png, with
// no page number added. If that file cannot be loaded the result is a null image, which the caller
// has to check.
QImage CairoPdfTest::lastPage(const QString &file, int page)
{
    const QString prefix = file + QStringLiteral(".page");
    tools::run(QStringLiteral("pdftoppm"), {"-f", QString::number(page), "-l", QString::number(page), "-r", "40",
                                            "-png", "-singlefile", file, prefix});
    // A tenth of a page's width a dot: the glyphs, whose edges each library renders its own
    // way, blur into their surroundings, while a shape out of place still shows.
    const QImage image(prefix + QStringLiteral(".png"));
    // Rendering at 40 dots per inch and shrinking by 4 leaves 10 per inch, so an A4 landscape page
    // becomes about 117 by 83 dots of 2.54 mm.
    return image.scaled(image.size() / 4, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

void CairoPdfTest::painterPageLooksAlike()
{
    report::MemoryPipeline main, sub;
    fixture::fill(main, sub, accented(3));
    PurchaseSummaryReport summary(main, sub, [](const SummaryParameters &) {});
    summary.setParameters(SummaryParameters::of(1, QDate(2023, 3, 1), QDate(2023, 3, 3)));
    const report::Document &doc = summary.report().generate();
    const QString cairo = m_dir.filePath(QStringLiteral("painter-cairo.pdf"));
    const QString qt = m_dir.filePath(QStringLiteral("painter-qt.pdf"));
    // The drawing function adds one page after the report's own, hence the page number of
    // pageCount() + 1 below.
    report::PdfDevice::writeWithCairo(doc, cairo, {}, {}, drawPainterPage);
    report::PdfDevice::writeWithQt(doc, qt, {}, {}, drawPainterPage);
    const int page = doc.pageCount() + 1;
    QCOMPARE(tools::pdfPages(cairo), page);
    QVERIFY(tools::pdfText(cairo, page, page).contains(QStringLiteral("Média do período")));

    // The words where Qt's writer puts them (PDF points).
    auto placedWords = [page](const QString &file) {
        const QString words = tools::run(QStringLiteral("pdftotext"), {"-f", QString::number(page), "-l",
                                                                       QString::number(page), "-bbox", file, "-"});
        const QRegularExpression box(QStringLiteral("xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>([^<]+)<"));
        QStringList placed;
        for (const QRegularExpressionMatch &m : box.globalMatch(words))
            placed << m.captured(3) + QString::number(qRound(m.captured(1).toDouble())) + QLatin1Char(',')
                          + QString::number(qRound(m.captured(2).toDouble()));
        return placed;
    };
    const QStringList placed = placedWords(cairo), qtPlaced = placedWords(qt);
    // The drawn text has three words. Checking the count first keeps two empty lists from passing
    // as equal.
    QCOMPARE(placed.size(), 3);
    QCOMPARE(placed, qtPlaced);

    const QImage fromCairo = lastPage(cairo, page), fromQt = lastPage(qt, page);
    QVERIFY(!fromCairo.isNull());
    // Also catches a failed rendering of Qt's page, since a null image has size 0 by 0.
    QCOMPARE(fromCairo.size(), fromQt.size());
    // The fills where they were put, then the whole page alike (a dashed line drawn solid
    // differs in 33 dots).
    const double px = 10 / 25.4;
    // px is dots per millimetre, about 0.394, so (50, 100) mm falls on dot (19, 39), in the middle
    // of the rectangle. The next two points are the circle's centre and the bare gap between the
    // shapes, from 80 to 125 mm across. Being far from any edge, they can be compared exactly.
    QCOMPARE(fromCairo.pixelColor(int(50 * px), int(100 * px)), QColor(120, 150, 190));
    QCOMPARE(fromCairo.pixelColor(int(150 * px), int(100 * px)), QColor(200, 40, 40));
    QCOMPARE(fromCairo.pixelColor(int(100 * px), int(100 * px)), QColor(Qt::white));
    int differing = 0;
    for (int y = 0; y < fromCairo.height(); ++y) {
        for (int x = 0; x < fromCairo.width(); ++x) {
            const QColor a = fromCairo.pixelColor(x, y), b = fromQt.pixelColor(x, y);
            // The three channel differences are added up: a grey 32 lighter in each gives 96 and
            // still passes, while black against white gives 765.
            if (qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) > 96)
                ++differing;
        }
    }
    const int pixels = fromCairo.width() * fromCairo.height();
    // The division is between integers: 117 * 83 = 9711 dots give a limit of 9, so at most 8 may
    // differ.
    QVERIFY2(differing < pixels / 1000,
             qPrintable(QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(pixels)));
}

// Supplies a main that creates the application object, which Qt's fonts need, and runs the slots
// in declaration order. The include after it brings in the meta-object code, needed because the
// Q_OBJECT class is declared in a source file.
QTEST_MAIN(CairoPdfTest)
#include "CairoPdfTest.moc"
