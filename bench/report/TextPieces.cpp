/*
 * Times the short and the general way of formatting values and of making glyph runs, one after the
 * other over the same input. The input is collected before each clock starts, so only the
 * conversions are measured. Both ways add up the size of what they make, and the sum is printed as
 * a check: -1 in its place means that the two totals differ.
 */
#include "TextPieces.h"

#include "GeneratedPipeline.h"

#include "platform/report/CairoFonts.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/Document.h"
#include "platform/report/GlyphTable.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfDevice.h"

#include <QElapsedTimer>
#include <QGlyphRun>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// format points into the array the caller passed to valuesOf, so that array must outlive these
// entries.
struct Formatted {
    const report::DisplayFormat *format;
    QVariant value;
};

// Every value of the rows with the picture the summary prints its kind with.
std::vector<Formatted> valuesOf(GeneratedPipeline &rows, const report::DisplayFormat (&formats)[3])
{
    std::vector<Formatted> values;
    const int fields = int(rows.fieldNames().size());
    for (rows.first(); !rows.eof(); rows.next()) {
        for (int f = 0; f < fields; ++f) {
            const QVariant v = rows.value(f);
            // The type picks the picture. A date arrives as ISO text, so it is told by ten
            // characters with a hyphen at index 4, as in 2023-03-01; NORVA_DEMO also has ten
            // characters but an A there, and is left out like other plain text.
            if (v.typeId() == QMetaType::Double)
                values.push_back({&formats[0], v});
            else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                values.push_back({&formats[1], v});
            else if (v.typeId() == QMetaType::QString && v.toString().size() == 10 && v.toString()[4] == u'-')
                values.push_back({&formats[2], v});
        }
    }
    return values;
}

void print(const char *what, qint64 count, qint64 shortNs, qint64 generalNs, qint64 units)
{
    // The ratio is general over short: 50 ms against 10 ms prints 5.00. The floor of 1 ns avoids a
    // division by zero when there was nothing to time.
    std::printf("%s: %lld of them, %.1f ms now, %.1f ms the general way, %.2f times cheaper (%lld)\n", what, count,
                double(shortNs) / 1e6, double(generalNs) / 1e6,
                double(generalNs) / double(std::max<qint64>(1, shortNs)), units);
}

void timeFormatting(GeneratedPipeline &rows)
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // The order is fixed by valuesOf: 0 for doubles, 1 for whole numbers, 2 for dates.
    const report::DisplayFormat formats[3] = {report::DisplayFormat(QStringLiteral("#,0.00;-#,0.00"), brazil),
                                              report::DisplayFormat(QStringLiteral("#,0;-#,0"), brazil),
                                              report::DisplayFormat(QStringLiteral("dd/mm/yyyy"), brazil)};
    const std::vector<Formatted> values = valuesOf(rows, formats);
    QElapsedTimer t;
    t.start();
    qint64 chars = 0;
    for (const Formatted &f : values)
        chars += f.format->format(f.value).size();
    const qint64 quick = t.nsecsElapsed();
    t.restart();
    qint64 generalChars = 0;
    for (const Formatted &f : values)
        generalChars += f.format->formatGenerally(f.value).size();
    const qint64 general = t.nsecsElapsed();
    // Equal sums show only that the total length agrees, not that each text is the same.
    print("values formatted", qint64(values.size()), quick, general, chars == generalChars ? chars : -1);
}

void timeGlyphRuns(const report::Document &doc)
{
    report::CairoFonts cairo;
    QVector<QRawFont> fonts;
    for (const report::FontSpec &f : doc.fonts)
        fonts.append(cairo.rawFont(report::PagePainter::font(f, f.pointSize), report::PdfDevice::Resolution));
    std::vector<std::vector<report::PageText>> pages;
    for (int i = 0; i < doc.pageCount(); ++i)
        pages.push_back(std::vector<report::PageText>(doc.content(i).texts.cbegin(), doc.content(i).texts.cend()));
    // Started after the pages have been fetched, so that getting their content is not part of
    // either time.
    QElapsedTimer t;
    t.start();
    qint64 texts = 0;
    qint64 glyphs = 0;
    for (const std::vector<report::PageText> &page : pages) {
        // Looked up again for each page inside the timed span, so the short way also bears the
        // cost of the lookups.
        std::vector<std::shared_ptr<const report::GlyphTable>> tables;
        for (const QRawFont &font : fonts)
            tables.push_back(report::GlyphTable::of(font));
        for (const report::PageText &x : page) {
            double advance = 0;
            // tables is filled in the order of fonts, so x.font serves for both. The advance is a
            // required output that is not used here.
            glyphs += tables[size_t(x.font)]->run(fonts[x.font], x.text, &advance).glyphIndexes().size();
            ++texts;
        }
    }
    const qint64 quick = t.nsecsElapsed();
    t.restart();
    qint64 generalGlyphs = 0;
    for (const std::vector<report::PageText> &page : pages) {
        for (const report::PageText &x : page) {
            double advance = 0;
            generalGlyphs += report::PagePainter::glyphRun(fonts[x.font], x.text, &advance).glyphIndexes().size();
        }
    }
    const qint64 general = t.nsecsElapsed();
    print("glyph runs", texts, quick, general, glyphs == generalGlyphs ? glyphs : -1);
}

} // namespace

// rows is read to its end by the first timing, so a caller that wants to read it again must call
// first().
void timeTextPieces(const report::Document &doc, GeneratedPipeline &rows)
{
    timeFormatting(rows);
    timeGlyphRuns(doc);
}
