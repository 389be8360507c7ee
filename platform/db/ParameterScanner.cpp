/*
 * Walks the SQL text once from left to right and builds both marker forms side by side, with the
 * list of names that ties each marker to its value. At every position quoted text and comments are
 * looked for first and copied whole, so a colon inside them is not taken for a parameter. Repeated
 * names are kept, because the values are bound one per marker.
 */
#include "ParameterScanner.h"

namespace db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Index just past the quoted text or comment that starts at i, or i when none starts there.
qsizetype skipQuotedOrComment(const QString &sql, qsizetype i)
{
    const qsizetype n = sql.size();
    const QChar c = sql.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        qsizetype j = i + 1;
        while (j < n) {
            if (sql.at(j) == c) {
                if (j + 1 < n && sql.at(j + 1) == c) { // doubled quote stays inside
                    j += 2;
                    continue;
                }
                return j + 1;
            }
            ++j;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
        const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = sql.indexOf(QStringLiteral("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

} // namespace

ScannedSql scanNamedParameters(const QString &sql)
{
    ScannedSql result;
    result.positional.reserve(sql.size());
    result.numbered.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype skipped = skipQuotedOrComment(sql, i);
        if (skipped != i) {
            result.positional += QStringView(sql).mid(i, skipped - i);
            result.numbered += QStringView(sql).mid(i, skipped - i);
            i = skipped;
            continue;
        }
        const QChar c = sql.at(i);
        // Both colons go at once: stepping over one alone would leave the ":int" of "x::int" to be
        // read as a parameter.
        if (c == QLatin1Char(':') && i + 1 < n && sql.at(i + 1) == QLatin1Char(':')) {
            result.positional += QStringLiteral("::");
            result.numbered += QStringLiteral("::");
            i += 2;
            continue;
        }
        if (c == QLatin1Char(':') && i + 1 < n && isNameChar(sql.at(i + 1))) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            result.occurrences.append(sql.mid(i + 1, j - i - 1));
            result.positional += QLatin1Char('?');
            // Numbered by the count after the append: "A = :ID OR B = :id" becomes "A = $1 OR B =
            // $2", with the names ID and id.
            result.numbered += QLatin1Char('$') + QString::number(result.occurrences.size());
            i = j;
            continue;
        }
        result.positional += c;
        result.numbered += c;
        ++i;
    }
    return result;
}

} // namespace db
