#include "PagePainter.h"

#include "GlyphTable.h"
#include "PainterSurface.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QPaintDevice>
#include <QPainter>

#include <memory>
#include <vector>

namespace report {

// Our texts are Latin words and numbers in one font each, with kerning off: mapping the
// characters to glyphs and adding their advances gives exactly what shaping would, at a
// fraction of the cost; and the advance that right alignment needs comes from the same run.
QGlyphRun PagePainter::glyphRun(const QRawFont &font, const QString &text, double *advance)
{
    QVector<quint32> glyphs(text.size());
    int count = int(text.size());
    font.glyphIndexesForChars(text.constData(), int(text.size()), glyphs.data(), &count);
    glyphs.resize(count);
    const QVector<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    QVector<QPointF> positions(count);
    double x = 0;
    for (int i = 0; i < count; ++i) {
        positions[i] = QPointF(x, 0);
        x += advances.at(i).x();
    }
    *advance = x;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

QString PagePainter::family(const QString &requested)
{
    static const QHash<QString, QString> twins = {
        {QStringLiteral("arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("ms sans serif"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("times new roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("courier new"), QStringLiteral("Liberation Mono")},
    };
    return twins.value(requested.toLower(), requested);
}

QFont PagePainter::font(const FontSpec &spec, double pointSize)
{
    QFont f(family(spec.family));
    f.setPointSizeF(pointSize);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void PagePainter::paint(const Document &doc, int pageIndex, QPainter &painter, double pixelsPerMm, QPointF origin)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return;
    paint(doc.content(pageIndex), doc.fonts, painter, pixelsPerMm, origin);
}

void PagePainter::paint(const Page &page, const QVector<FontSpec> &fontSpecs, QPainter &painter, double pixelsPerMm,
                        QPointF origin)
{
    PainterSurface surface(painter);
    paint(page, fontSpecs, surface, pixelsPerMm, origin);
}

void PagePainter::paint(const Page &page, const QVector<FontSpec> &fontSpecs, PageSurface &surface, double pixelsPerMm,
                        QPointF origin)
{
    // Point sizes are resolved against the device's DPI; scale them so a 7 pt text is 7/72 in
    // on paper whatever the zoom.
    const double pointScale = pixelsPerMm * 25.4 / surface.dpi();
    for (const PageLine &l : page.lines)
        surface.drawLine(QLineF(origin + l.line.p1() * pixelsPerMm, origin + l.line.p2() * pixelsPerMm),
                         l.weight / 72.0 * 25.4 * pixelsPerMm);
    // Texts are placed by their baseline and measured advance: the rectangle-and-flags form
    // of drawText lays every string out as a paragraph and costs several times more.
    QVector<QRawFont> rawFonts;
    QVector<double> ascents;
    std::vector<std::shared_ptr<const GlyphTable>> glyphTables;
    rawFonts.reserve(fontSpecs.size());
    for (const FontSpec &spec : fontSpecs) {
        const QFont f = font(spec, spec.pointSize * pointScale);
        rawFonts.append(surface.rawFont(f));
        ascents.append(surface.ascent(f, rawFonts.last()));
        glyphTables.push_back(GlyphTable::of(rawFonts.last()));
    }
    for (const PageText &t : page.texts) {
        if (t.text.isEmpty())
            continue;
        const QRectF r(origin + t.rect.topLeft() * pixelsPerMm, t.rect.size() * pixelsPerMm);
        double advance = 0;
        const GlyphTable *table = glyphTables[size_t(t.font)].get();
        const QGlyphRun run
            = table ? table->run(rawFonts[t.font], t.text, &advance) : glyphRun(rawFonts[t.font], t.text, &advance);
        const QColor &color = fontSpecs[t.font].color;
        const QPointF baseline(r.left(), r.top() + ascents[t.font]);
        if ((t.flags & PageText::ShrinkToFit) && r.width() > 0 && advance > r.width()) {
            // Narrowed to its box, as report engines shrink a value that does not fit: the
            // neighbouring column stays readable and every digit is still there.
            surface.drawGlyphRun(baseline, run, color, r.width() / advance);
            continue;
        }
        double x = r.left();
        if (t.flags & (Qt::AlignRight | Qt::AlignHCenter))
            x = (t.flags & Qt::AlignRight) ? r.right() - advance : r.left() + (r.width() - advance) / 2;
        surface.drawGlyphRun(QPointF(x, baseline.y()), run, color, 1);
    }
}

} // namespace report
