#pragma once

#include "platform/db/DbExport.h"
#include <QString>
#include <QStringList>

namespace db {

// Finds the named parameters (":NAME") of a statement, outside quoted text and comments,
// and rewrites them as positional markers, so that every occurrence of a name can be bound
// to the one value by position. "::" (a PostgreSQL cast) is not a parameter.
// PostgreSQL gets its own "$n" markers from this scan: a later pass that turns "?" into
// "$n" without knowing comments takes an apostrophe in a comment for a string and leaves
// the markers after it unnumbered.
struct COMPRAS_DB_EXPORT ScannedSql {
    QString positional;      // the statement with "?" in place of each ":NAME"
    QString numbered;        // the statement with "$1", "$2"... in place of each ":NAME"
    QStringList occurrences; // the name behind each marker, in order (names repeat)
};

COMPRAS_DB_EXPORT ScannedSql scanNamedParameters(const QString &sql);

} // namespace db
