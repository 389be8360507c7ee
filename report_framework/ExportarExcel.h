#pragma once

#include "ExportarExcel2.h"

#include <QString>
#include <QVector>

namespace db {
class Query;
}

// The workbook behind `exportar_excel`, without any window, written with the workbook library
// (no spreadsheet application needs to be installed), by the operation's own rules:
// - the first `numeroTotalColunas` fields (0: all); more than the query has is refused;
// - the header of display names is written with the first record, so no records give a
//   workbook without cells;
// - each value is typed by its text: a number in the module's format ("00123", "1,5") becomes
//   that number, a date in the short date format ("05/03/2023") a date, anything else text;
//   a null value an empty cell;
// - a column starts at the default width and grows to a header's length + 3 and to a
//   value's length + 10 when narrower.
// `tipos` says how a field's value reads as text, as for exportarExcel2 (dates print as
// "dd/mm/yyyy" whatever the driver returned); empty takes the values as they come. The
// target is replaced only by a complete workbook. Throws std::runtime_error on failure.
void exportarExcel(db::Query &query, const QString &caminho, int numeroTotalColunas,
                   const QVector<TipoCampo> &tipos = {});
