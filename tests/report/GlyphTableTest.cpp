// Runs made from a font's table are the runs the font itself gives, to the last bit, for the
// fonts each route draws with: the PDF's (files loaded for cairo) and a painter's (the screen,
// the printer).
#include "platform/report/CairoFonts.h"
#include "platform/report/GlyphTable.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfDevice.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QRawFont>
#include <QTest>

#include <cstring>

using namespace report;

// Each sample text is laid out twice, by GlyphTable::run and by PagePainter::glyphRun, and the two
// runs are compared without tolerance. A separate test checks that tables are shared between equal
// fonts.
class GlyphTableTest : public QObject {
    Q_OBJECT
private slots:
    void runsEqualTheFontsOwn_data();
    void runsEqualTheFontsOwn();
    void oneTableAFontAndSize();
};

namespace {

// Mixes ordinary report texts with characters beyond Latin-1, among them one that needs a
// surrogate pair, and an empty text. Together they exercise characters that may or may not be in a
// table, and runs with no glyphs at all.
QStringList sampleTexts()
{
    QStringList texts = {
        QStringLiteral("Resumo de Compra de Animais"),
        QStringLiteral("Fêmea, macho, média, preço, São Paulo, Ação, nº 1, 2ª via"),
        QStringLiteral("ç ã é º ª Ç Ã É õ ô í ú à"),
        QStringLiteral("1.234.567,89 -0,50 48.210,500 (999,99) 18/12/2026 12:11:04"),
        QStringLiteral("Página 1 de 501"),
        QStringLiteral("€ 10 — preço ≥ 5 “aspas” ŋ 中 🐂 fim"),
        QStringLiteral("\t tab and\u00a0no-break space"),
        QString(),
    };
    QString latin1;
    // Each of the first 256 code points is tried alone, control characters and the null character
    // included, so a failure names one character. They are then tried together in one string,
    // where positions accumulate.
    for (char16_t c = 0; c < 256; ++c) {
        latin1 += QChar(c);
        texts.append(QString(QChar(c)));
    }
    texts.append(latin1);
    return texts;
}

// Compares representations and not values: 0.0 and -0.0 differ here although == calls them equal,
// and a NaN matches a NaN with the same bits.
bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Empty when both runs are the same, glyph for glyph and position for position.
QString difference(const QGlyphRun &table, double tableAdvance, const QGlyphRun &own, double ownAdvance)
{
    if (table.rawFont() != own.rawFont())
        return QStringLiteral("another font");
    if (table.glyphIndexes() != own.glyphIndexes())
        return QStringLiteral("other glyphs");
    const QList<QPointF> a = table.positions();
    const QList<QPointF> b = own.positions();
    // The loop below indexes both lists by the size of the first, so the sizes must agree before
    // it starts.
    if (a.size() != b.size())
        return QStringLiteral("%1 positions against %2").arg(a.size()).arg(b.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!sameBits(a[i].x(), b[i].x()) || !sameBits(a[i].y(), b[i].y()))
            return QStringLiteral("position %1: %2 against %3")
                .arg(i)
                .arg(a[i].x(), 0, 'g', 17)
                .arg(b[i].x(), 0, 'g', 17);
    // Seventeen significant digits are enough to tell any two different doubles apart, so a
    // difference in the last bit still shows in the message.
    if (!sameBits(tableAdvance, ownAdvance))
        return QStringLiteral("advance %1 against %2").arg(tableAdvance, 0, 'g', 17).arg(ownAdvance, 0, 'g', 17);
    return {};
}

QFont printed(bool bold, bool italic, double points)
{
    return PagePainter::font(FontSpec{QStringLiteral("Arial"), points, bold, italic, Qt::black}, points);
}

} // namespace

void GlyphTableTest::runsEqualTheFontsOwn_data()
{
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<double>("points");
    QTest::newRow("regular 7 pt") << false << false << 7.0;
    QTest::newRow("bold 10 pt") << true << false << 10.0;
    QTest::newRow("bold italic 10 pt") << true << true << 10.0;
    QTest::newRow("italic 8.5 pt") << false << true << 8.5;
}

void GlyphTableTest::runsEqualTheFontsOwn()
{
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    QFETCH(double, points);
    CairoFonts cairo;
    // The image is never drawn on. It only lends its resolution to the font: 10 points at 96 dpi
    // come to about 13.3 pixels.
    QImage screen(8, 8, QImage::Format_ARGB32);
    screen.setDotsPerMeterX(3780); // 96 dpi
    screen.setDotsPerMeterY(3780);
    const QFont font = printed(bold, italic, points);
    // One font for each route: the first at the resolution of the PDF device, the second resolved
    // against the image as a painter would have it.
    const QList<QRawFont> fonts
        = {cairo.rawFont(font, PdfDevice::Resolution), QRawFont::fromFont(QFont(font, &screen))};
    for (const QRawFont &raw : fonts) {
        QVERIFY(raw.isValid());
        const std::shared_ptr<const GlyphTable> table = GlyphTable::of(raw);
        // GlyphTable::of can return null, so this has to hold before the table is used below.
        QVERIFY(table);
        for (const QString &text : sampleTexts()) {
            // The two start values differ on purpose: if neither call wrote its advance, the
            // comparison would fail instead of passing on equal leftovers.
            double tableAdvance = -1;
            double ownAdvance = -2;
            const QGlyphRun fromTable = table->run(raw, text, &tableAdvance);
            const QGlyphRun own = PagePainter::glyphRun(raw, text, &ownAdvance);
            const QString different = difference(fromTable, tableAdvance, own, ownAdvance);
            QVERIFY2(different.isEmpty(), qPrintable(QStringLiteral("%1 at %2 px, \"%3\": %4")
                                                         .arg(raw.familyName())
                                                         .arg(raw.pixelSize())
                                                         .arg(text, different)));
        }
    }
}

// The table is the font's, not the page's: every page drawn with the same font and size finds it
// made, and another size or style has its own.
void GlyphTableTest::oneTableAFontAndSize()
{
    // Two separate CairoFonts give two raw fonts of the same face and size, so a shared table
    // cannot come from sharing one CairoFonts.
    CairoFonts first;
    CairoFonts second;
    const QRawFont regular = first.rawFont(printed(false, false, 7), PdfDevice::Resolution);
    const QRawFont again = second.rawFont(printed(false, false, 7), PdfDevice::Resolution);
    const QRawFont bold = first.rawFont(printed(true, false, 7), PdfDevice::Resolution);
    const QRawFont larger = first.rawFont(printed(false, false, 8), PdfDevice::Resolution);
    // Compares addresses, so an equal copy would not do. Both shared pointers live until the
    // comparison is over, so two different tables could not show the same address.
    QCOMPARE(GlyphTable::of(again).get(), GlyphTable::of(regular).get());
    QVERIFY(GlyphTable::of(bold).get() != GlyphTable::of(regular).get());
    QVERIFY(GlyphTable::of(larger).get() != GlyphTable::of(regular).get());
    // A default-constructed QRawFont is invalid and gets a null pointer instead of an empty table.
    QVERIFY(!GlyphTable::of(QRawFont()));
}

// Fonts need a QGuiApplication, which this macro creates; the guiless variant would not do.
QTEST_MAIN(GlyphTableTest)
#include "GlyphTableTest.moc"
