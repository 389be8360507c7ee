#pragma once

#include "platform/db/TipoCampo.h"

#include <QString>
#include <QVector>

namespace db {
class Query;
}

// A field's values become cells after the field's data type.
using db::lerTiposCampos;
using db::TipoCampo;

// The workbook behind `exportar_excel2`, without any window: sheet "Relatório" with the
// fields' names in row 1 and one row per record in the query's order, then `folhasVazias`
// empty sheets "Sheet2", "Sheet3", ... Floats and integers become numbers (null gives 0), dates date-time values (null
// gives day 0), everything else its text. `tipos` gives each field's type in order; when
// empty the types are taken from the values themselves, which suits drivers that return
// typed values. The query is read from its first record and left past its last. An
// existing file is replaced only by a complete workbook; on failure it stays as it was.
// Throws std::runtime_error with the reason on failure.
void exportarExcel2(db::Query &query, const QString &caminho, const QVector<TipoCampo> &tipos = {},
                    int folhasVazias = 1);
