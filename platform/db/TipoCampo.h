#pragma once

#include "platform/db/DbExport.h"
#include <QString>
#include <QVector>

namespace db {

// What a column of a query's result holds, as far as a reader needs to convert it; SQLite
// returns what is stored, so the type is kept beside the statement rather than read back.
enum class TipoCampo { Float, Integer, Date, Text };

// Reads a column type list kept as "NAME<TAB>float|integer|date|text" lines.
// Throws std::runtime_error when the list is missing or names an unknown type.
COMPRAS_DB_EXPORT QVector<TipoCampo> lerTiposCampos(const QString &resourcePath);

} // namespace db
