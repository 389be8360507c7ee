#pragma once

#include "platform/db/DbExport.h"
#include <QString>

namespace db {

enum class Dialect { Sqlite, Postgres };

// "sqlite" or "postgres": the suffix of per-dialect statement files (NAME.sqlite.sql).
COMPRAS_DB_EXPORT QString dialectName(Dialect dialect);

// The text of a statement kept as a resource beside its owner. For base
// ":/reports/purchase_summary/Q_Relatorio" it reads "<base>.<dialect>.sql" when that file
// exists, else "<base>.sql". Throws DatabaseError when neither exists.
// A line "-- @include NAME" stands for the statement NAME of the same folder and dialect, so
// statements that share layers keep them in one file.
COMPRAS_DB_EXPORT QString statementText(const QString &resourceBase, Dialect dialect);

// Whether a statement exists for that dialect specifically (not only a shared one).
COMPRAS_DB_EXPORT bool hasDialectStatement(const QString &resourceBase, Dialect dialect);

} // namespace db
