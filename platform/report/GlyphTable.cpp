#include "GlyphTable.h"

#include "PagePainter.h"

#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QRawFont>

#include <algorithm>
#include <cstring>

namespace report {

namespace {

// Sizes come and go with the preview's zoom: past this many fonts the tables start over (pages
// being drawn keep theirs).
constexpr qsizetype MostTables = 64;

} // namespace

GlyphTable::GlyphTable(const QRawFont &font)
{
    QChar chars[Size];
    for (int c = 0; c < Size; ++c)
        chars[c] = QChar(char16_t(c));
    QList<quint32> glyphs(Size);
    int count = Size;
    font.glyphIndexesForChars(chars, Size, glyphs.data(), &count);
    glyphs.resize(count);
    // The same call, flags included, that a run asked of the font makes: the same advances.
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    m_complete = count == Size && advances.size() == Size;
    for (int c = 0; m_complete && c < Size; ++c) {
        m_glyphs[size_t(c)] = glyphs.at(c);
        m_advances[size_t(c)] = advances.at(c).x();
    }
}

// The font's file by its header (checksum, dates, version), then what makes glyphs and advances
// differ within one file: style, weight, size and hinting.
QByteArray GlyphTable::keyOf(const QRawFont &font)
{
    const QString family = font.familyName();
    const QString style = font.styleName();
    qint64 pixelSize = 0;
    const double size = font.pixelSize();
    std::memcpy(&pixelSize, &size, sizeof size);
    const std::array<qint64, 5> shape
        = {pixelSize, font.weight(), qint64(font.style()), qint64(font.hintingPreference()), family.size()};
    QByteArray key = font.fontTable("head");
    key.append(reinterpret_cast<const char *>(shape.data()), qsizetype(sizeof shape));
    key.append(reinterpret_cast<const char *>(family.utf16()), family.size() * qsizetype(sizeof(char16_t)));
    key.append(reinterpret_cast<const char *>(style.utf16()), style.size() * qsizetype(sizeof(char16_t)));
    return key;
}

std::shared_ptr<const GlyphTable> GlyphTable::of(const QRawFont &font)
{
    if (!font.isValid())
        return nullptr;
    static QMutex mutex;
    static QHash<QByteArray, std::shared_ptr<const GlyphTable>> tables;
    const QByteArray key = keyOf(font);
    const QMutexLocker lock(&mutex);
    auto found = tables.constFind(key);
    if (found != tables.constEnd())
        return *found;
    if (tables.size() >= MostTables)
        tables.clear();
    auto table = std::make_shared<const GlyphTable>(font);
    tables.insert(key, table);
    return table;
}

QGlyphRun GlyphTable::run(const QRawFont &font, const QString &text, double *advance) const
{
    const qsizetype count = text.size();
    const QChar *chars = text.constData();
    const bool latin1 = std::all_of(chars, chars + count, [](QChar c) { return c.unicode() < Size; });
    if (!m_complete || !latin1)
        return PagePainter::glyphRun(font, text, advance);
    QList<quint32> glyphs(count);
    QList<QPointF> positions(count);
    quint32 *glyph = glyphs.data();
    QPointF *position = positions.data();
    double x = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const size_t c = chars[i].unicode();
        glyph[i] = m_glyphs[c];
        position[i] = QPointF(x, 0);
        x += m_advances[c];
    }
    *advance = x;
    QGlyphRun run;
    run.setRawFont(font);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}

} // namespace report
