#pragma once

#include "platform/db/DbExport.h"
#include <QString>

namespace db {

// Upper- and lower-casing of text as the server database does it: every letter by the
// Unicode simple case mapping, one character for one character ("ção" and "ÇÃO" meet,
// "ß" stays). The SQLite connection's UPPER and LOWER and the lookups' search words use
// this same rule, so a word folded here matches the column folded there.
class COMPRAS_DB_EXPORT LetterCase {
public:
    static QString upper(const QString &text);
    static QString lower(const QString &text);
};

} // namespace db
