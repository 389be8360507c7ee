#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace testsupport {

// A workbook as openpyxl (a reader that did not write it) sees it:
//   {"sheets": [names], "rows": {sheet: [[[type, value], ...], ...]},
//    "widths": {sheet: {"A": width, ...}}}
// with type "number", "date" (value in ISO form), "text" or "none". Empty on failure, with
// the reader's complaint as a warning.
QJsonObject readWorkbook(const QString &path);

QJsonArray rowsOf(const QJsonObject &book, const QString &sheet);
// [type, value] of a cell, rows and columns counted from 0.
QJsonArray cellOf(const QJsonArray &rows, int row, int column);

} // namespace testsupport
