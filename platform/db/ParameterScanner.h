#pragma once

#include <QString>
#include <QStringList>

namespace db {

// Finds the named parameters (":NAME") of a statement, outside quoted text and comments,
// and rewrites them as positional "?" markers, so that every occurrence of a name can be
// bound to the one value by position. "::" (a PostgreSQL cast) is not a parameter.
struct ScannedSql {
    QString positional;      // the statement with "?" in place of each ":NAME"
    QStringList occurrences; // the name behind each "?", in order (names repeat)
};

ScannedSql scanNamedParameters(const QString &sql);

} // namespace db
