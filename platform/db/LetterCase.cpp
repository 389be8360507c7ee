#include "LetterCase.h"

#include <QList>

namespace db {

namespace {

// Code point by code point: QString::toUpper would apply the special casings that
// change the length ("ß" to "SS"), which the server's per-character mapping does not.
QString mapped(const QString &text, char32_t (*map)(char32_t))
{
    QList<uint> points = text.toUcs4();
    for (uint &point : points)
        point = map(point);
    return QString::fromUcs4(reinterpret_cast<const char32_t *>(points.constData()), points.size());
}

} // namespace

QString LetterCase::upper(const QString &text)
{
    return mapped(text, [](char32_t c) { return QChar::toUpper(c); });
}

QString LetterCase::lower(const QString &text)
{
    return mapped(text, [](char32_t c) { return QChar::toLower(c); });
}

} // namespace db
