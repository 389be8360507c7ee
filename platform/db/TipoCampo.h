#pragma once

#include "platform/db/DbExport.h"
#include <QString>
#include <QStringList>
#include <QVector>

namespace db {

// What a column of a query's result holds, as far as a reader needs to convert it; SQLite
// returns what is stored, so the type is kept beside the statement rather than read back.
enum class TipoCampo { Float, Integer, Date, Text };

// Reads a column type list kept as "NAME<TAB>float|integer|date|text" lines.
// Throws std::runtime_error when the list is missing or names an unknown type.
COMPRAS_DB_EXPORT QVector<TipoCampo> lerTiposCampos(const QString &resourcePath);
// The types of a statement's fields, in the order the statement gives them, found in the
// list by name (case-insensitive): reordering the statement's columns cannot pair a field
// with another's type. Throws std::runtime_error when the list lacks one of the fields or
// names a field the statement does not give.
COMPRAS_DB_EXPORT QVector<TipoCampo> tiposDosCampos(const QString &resourcePath, const QStringList &campos);

} // namespace db
