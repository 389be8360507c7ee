/*
 * Splits an SQL script into separate statements in one left-to-right scan. At each position the
 * scan recognises a comment, a quoted text or a dollar-quoted body and steps over it whole, so a
 * semicolon inside one never ends a statement. The remaining text gathers in one buffer, which
 * also decides whether a semicolon still belongs to a trigger.
 */
#include "SqlScript.h"

#include <QRegularExpression>

namespace erpdb {

namespace {

// Length of the dollar-quote tag starting at i ("$$" or "$tag$"), or 0 when there is none.
int dollarTagLength(const QString &text, int i)
{
    if (text[i] != QLatin1Char('$'))
        return 0;
    int j = i + 1;
    while (j < text.size() && (text[j].isLetterOrNumber() || text[j] == QLatin1Char('_')))
        ++j;
    // A tag cannot start with a digit, so "$1$" gives 0, while "$$" gives 2 and "$fn$" gives 4.
    if (j < text.size() && text[j] == QLatin1Char('$') && (j == i + 1 || !text[i + 1].isDigit()))
        return j - i + 1;
    return 0;
}

// A trigger's body holds statements of its own: its semicolons end the trigger only after
// the body's closing END.
bool insideTriggerBody(const QString &statement)
{
    const auto pattern = [](const char *text) {
        return QRegularExpression(QString::fromLatin1(text), QRegularExpression::CaseInsensitiveOption);
    };
    static const QRegularExpression trigger = pattern("^CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b");
    static const QRegularExpression begin = pattern("\\bBEGIN\\b");
    // Matches only when END is the last word gathered, which is why the text is trimmed first.
    static const QRegularExpression end = pattern("\\bEND$");
    const QString trimmed = statement.trimmed();
    return trigger.match(trimmed).hasMatch() && begin.match(trimmed).hasMatch() && !end.match(trimmed).hasMatch();
}

} // namespace

QStringList SqlScript::statements(const QString &script)
{
    QStringList result;
    QString current;
    const int n = int(script.size());
    int i = 0;
    auto flush = [&] {
        const QString statement = current.trimmed();
        // Blank text is dropped, so ";;" or trailing newlines add no empty statement.
        if (!statement.isEmpty())
            result << statement;
        current.clear();
    };
    while (i < n) {
        const QChar c = script[i];
        if (c == QLatin1Char('-') && i + 1 < n && script[i + 1] == QLatin1Char('-')) {
            // The newline itself is left for the next round, so the words on either side of it
            // stay apart.
            while (i < n && script[i] != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script[i + 1] == QLatin1Char('*')) {
            const int end = int(script.indexOf(QStringLiteral("*/"), i + 2));
            i = end < 0 ? n : end + 2;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (script[j] == c) {
                    // A doubled quote is a character of the text, not its end: 'it''s; ok' stays
                    // in one piece.
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            current += script.mid(i, j - i);
            i = j;
            continue;
        }
        if (const int tag = dollarTagLength(script, i)) {
            const QString delimiter = script.mid(i, tag);
            // Searching past the opening tag keeps it from matching itself. Without a closing tag
            // the body runs to the script's end.
            const int end = int(script.indexOf(delimiter, i + tag));
            const int j = end < 0 ? n : end + tag;
            current += script.mid(i, j - i);
            i = j;
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (insideTriggerBody(current)) {
                current += c;
                ++i;
                continue;
            }
            flush();
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement needs no semicolon.
    flush();
    return result;
}

} // namespace erpdb
