#pragma once

#include "platform/db/Dialect.h"

#include <QString>
#include <QStringList>

#include <functional>

// The query text of the lookup dialogs, built without widgets so that every rule can be
// checked on its own. A search word and a column name reach the text only through
// db::SqlQuoting.
class LookupSql {
public:
    enum class LetterCase { Upper, Lower, AsTyped };

    // Entries 0 to 4 (5 with an order field) around the caller's statement.
    static QStringList wrapped(const QString &callerSql, const QString &orderField = QString());

    // The condition for an operator of the list and a value (Predicado). In the Maiúsculas
    // and Minúsculas modes the word is folded by the same Unicode rule as the column
    // (db::LetterCase), so "ção" finds "AÇÃO" as the database folds it.
    static QString predicado(const QString &operador, const QString &valor, db::Dialect dialect);

    // "WHERE <column expression> <predicado>" for the column, letter case and search word.
    // With a folding collation (db::Handle::foldingCollation) the server folds both the column
    // and the word under it, so that every letter folds whatever the database's character type.
    static QString condition(const QString &column, LetterCase letterCase, const QString &operador, const QString &word,
                             db::Dialect dialect, const QString &foldingCollation);

    // Exactly one condition entry right after the last WHERE marker.
    static QStringList withCondition(QStringList entries, const QString &condition);

    // The first generation's title sort of a whole query text (every entry followed by a
    // line break): the WHERE part kept, the order replaced, ASC and DESC alternating.
    static QString ordenaGrid(const QString &text, const QString &fieldName);

    // The trimmed search word, refused (std::invalid_argument, Portuguese text) when a NUL
    // character is left inside it: it would cut the statement short.
    static QString checkedWord(const QString &text);
    // Leading and trailing blanks and control characters removed.
    static QString trimmedValue(const QString &text);

private:
    // predicado with each literal passed through `around` (a case function under a collation).
    static QString predicate(const QString &operador, const QString &valor, db::Dialect dialect,
                             const std::function<QString(const QString &)> &around);
};
