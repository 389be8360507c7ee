#pragma once

#include "platform/db/DbExport.h"
#include "Dialect.h"

#include <QString>

namespace db {

// Values and names that must enter a statement's text (a search word, a column picked by
// the user) enter it only through these, so that they can never end the literal or the
// name they stand in, whatever they hold.
class COMPRAS_DB_EXPORT SqlQuoting {
public:
    // One string literal holding exactly `value`: single quotes doubled; on PostgreSQL a value
    // with a backslash is written as an escape string with the backslashes doubled, so the
    // server's standard_conforming_strings setting cannot change where the literal ends.
    static QString literal(const QString &value, Dialect dialect);

    // A double-quoted identifier, double quotes inside it doubled.
    static QString identifier(const QString &name);

    // What follows a LIKE pattern so that only % and _ are wildcards, as in the ERP's
    // database (PostgreSQL would otherwise take a backslash as an escape character).
    static QString likeSuffix(Dialect dialect);
};

} // namespace db
