#include "LookupSql.h"

#include "TF_Consult_Form5.h"
#include "platform/db/LetterCase.h"
#include "platform/db/SqlQuoting.h"

#include <stdexcept>

namespace {

bool isBlankOrControl(QChar c)
{
    return c.unicode() <= 0x20 || c.category() == QChar::Other_Control;
}

qsizetype lastIndexHolding(const QStringList &entries, const QString &marker)
{
    qsizetype found = -1;
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).contains(marker))
            found = i;
    return found;
}

// Column text for comparisons that work on text (LIKE, case functions): PostgreSQL does not
// convert a number or a date to text by itself, the ERP's database did.
QString asText(const QString &column, db::Dialect dialect)
{
    return dialect == db::Dialect::Postgres ? QStringLiteral("CAST(%1 AS TEXT)").arg(column) : column;
}

// The case function under the folding collation, then back in the database's own collation, so
// that "<" and ">" compare as they did; without a collation, the function as it stands.
QString folded(const QString &function, const QString &expression, const QString &collation)
{
    if (collation.isEmpty())
        return QStringLiteral("%1(%2)").arg(function, expression);
    return QStringLiteral("%1(%2 COLLATE %3) COLLATE \"default\"")
        .arg(function, expression, db::SqlQuoting::identifier(collation));
}

bool isLike(const QString &operador)
{
    return operador == QLatin1String("Contendo") || operador == QLatin1String("Iniciado")
           || operador == QLatin1String("Finalizado");
}

} // namespace

QStringList LookupSql::wrapped(const QString &callerSql, const QString &orderField)
{
    // The derived table has a name: PostgreSQL refuses one without.
    QStringList entries{QStringLiteral("SELECT * FROM ("), callerSql, QStringLiteral(") PESQUISA"),
                        TF_Consult_Form5::WhereMarker, TF_Consult_Form5::OrderByMarker};
    if (!orderField.trimmed().isEmpty())
        entries.append(QStringLiteral("ORDER BY ") + db::SqlQuoting::identifier(orderField.trimmed()));
    return entries;
}

QString LookupSql::trimmedValue(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlankOrControl(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrControl(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString LookupSql::checkedWord(const QString &text)
{
    if (text.contains(QChar(0)))
        throw std::invalid_argument("A palavra pesquisada contém um caractere nulo (NUL), que não pode ser "
                                    "pesquisado: apague-o e pesquise de novo.");
    return text;
}

QString LookupSql::predicado(const QString &operador, const QString &valor, db::Dialect dialect)
{
    return predicate(operador, valor, dialect, [](const QString &literal) { return literal; });
}

QString LookupSql::predicate(const QString &operador, const QString &valor, db::Dialect dialect,
                             const std::function<QString(const QString &)> &around)
{
    const QString value = checkedWord(trimmedValue(valor));
    const QString like = QStringLiteral("LIKE ");
    const QString suffix = db::SqlQuoting::likeSuffix(dialect) + QLatin1Char(' ');
    const auto literal = [&](const QString &text) { return around(db::SqlQuoting::literal(text, dialect)); };
    if (operador == QLatin1String("Contendo"))
        return like + literal(QLatin1Char('%') + value + QLatin1Char('%')) + suffix;
    if (operador == QLatin1String("Iniciado"))
        return like + literal(value + QLatin1Char('%')) + suffix;
    if (operador == QLatin1String("Finalizado"))
        return like + literal(QLatin1Char('%') + value) + suffix;
    return operador + QLatin1Char(' ') + literal(value) + QLatin1Char(' ');
}

QString LookupSql::condition(const QString &column, LetterCase letterCase, const QString &operador, const QString &word,
                             db::Dialect dialect, const QString &foldingCollation)
{
    const QString quoted = db::SqlQuoting::identifier(column);
    if (letterCase == LetterCase::AsTyped)
        return QStringLiteral("WHERE ") + (isLike(operador) ? asText(quoted, dialect) : quoted) + QLatin1Char(' ')
               + predicado(operador, word, dialect);
    const bool upper = letterCase == LetterCase::Upper;
    const QString function = upper ? QStringLiteral("UPPER") : QStringLiteral("LOWER");
    const QString expression = folded(function, asText(quoted, dialect), foldingCollation);
    if (!foldingCollation.isEmpty()) {
        // The server folds the word by the collation's rule too: ICU maps some letters to two
        // ("ß" to "SS"), and the word must read as the column does.
        return QStringLiteral("WHERE ") + expression + QLatin1Char(' ')
               + predicate(operador, word, dialect,
                           [&](const QString &literal) { return folded(function, literal, foldingCollation); });
    }
    const QString value = upper ? db::LetterCase::upper(word) : db::LetterCase::lower(word);
    return QStringLiteral("WHERE ") + expression + QLatin1Char(' ') + predicado(operador, value, dialect);
}

QStringList LookupSql::withCondition(QStringList entries, const QString &condition)
{
    qsizetype w = lastIndexHolding(entries, TF_Consult_Form5::WhereMarker);
    const qsizetype o = lastIndexHolding(entries, TF_Consult_Form5::OrderByMarker);
    if (w < 0)
        w = o < 0 ? entries.size() : o;
    else if (o > w)
        entries.remove(w, o - w); // the marker and the previous condition
    entries.insert(w, TF_Consult_Form5::WhereMarker);
    entries.insert(w + 1, condition);
    return entries;
}

QString LookupSql::ordenaGrid(const QString &text, const QString &fieldName)
{
    const QString lower = text.toLower();
    const qsizetype p = lower.indexOf(QStringLiteral("where")); // 0-based; -1 absent
    const qsizetype q = lower.indexOf(QStringLiteral("order by"));
    auto withoutFinalBreak = [](QString s) {
        if (s.endsWith(QLatin1Char('\n')))
            s.chop(1);
        return s;
    };
    // The old order (after "order by") is dropped whole; only the head and the filter stay.
    QString head = text, filter;
    if (p >= 0 && q < 0) {
        filter = withoutFinalBreak(text.mid(p + 6));
        head = text.left(p);
    } else if (p < 0 && q >= 0) {
        head = text.left(q);
    } else if (p >= 0 && q >= 0) {
        filter = text.mid(p + 6, std::max<qsizetype>(0, q - (p + 6)));
        head = text.left(p);
    }
    QString result = head;
    if (!filter.isEmpty())
        result += QStringLiteral(" where ") + filter.trimmed();
    const QString field = db::SqlQuoting::identifier(fieldName);
    const QString ascending = QStringLiteral(" ASC /* ORDER ASC */");
    const QString direction = text.contains(QStringLiteral(" order by ") + field + ascending)
                                  ? QStringLiteral(" DESC /* ORDER DESC */")
                                  : ascending;
    // Also when the old order was exactly this field without a direction: the rebuilt text
    // always ends with an order, so a title click never leaves the rows unordered.
    result += QStringLiteral(" order by ") + field + direction;
    return result;
}
