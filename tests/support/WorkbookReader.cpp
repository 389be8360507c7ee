/*
 * Runs a Python script with openpyxl on a workbook and parses the JSON it prints. readWorkbook
 * returns the whole book, rowsOf takes one sheet's rows from it, and cellOf one cell from those
 * rows.
 */
#include "WorkbookReader.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace testsupport {

namespace {

// In Python bool is a subclass of int, so it is tested before the numbers and comes out as "none".
// Dates become ISO text because JSON has no type for them. Only columns with a custom width are
// listed.
const char *kReader = R"PY(
import json, sys, datetime, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": book.sheetnames, "rows": {}, "widths": {}}
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows(values_only=True):
        cells = []
        for v in row:
            if isinstance(v, (datetime.datetime, datetime.time)):
                cells.append(["date", v.isoformat()])
            elif isinstance(v, bool) or v is None:
                cells.append(["none", None])
            elif isinstance(v, (int, float)):
                cells.append(["number", v])
            else:
                cells.append(["text", v])
        rows.append(cells)
    out["rows"][sheet.title] = rows
    out["widths"][sheet.title] = {k: d.width for k, d in sheet.column_dimensions.items() if d.customWidth}
print(json.dumps(out))
)PY";

} // namespace

QJsonObject readWorkbook(const QString &path)
{
    // Debian's interpreter, which python3-openpyxl serves, even when another one is first on PATH.
    const QString interpreter = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                                  : QStringLiteral("python3");
    QProcess python;
    python.start(interpreter, {QStringLiteral("-c"), QString::fromUtf8(kReader), path});
    // A Python exception, such as a missing openpyxl, gives a non-zero exit code and a traceback
    // on standard error.
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        qWarning("reader failed: %s", python.readAllStandardError().constData());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

QJsonArray rowsOf(const QJsonObject &book, const QString &sheet)
{
    // An unknown sheet or an empty book gives an empty array.
    return book.value(QStringLiteral("rows")).toObject().value(sheet).toArray();
}

QJsonArray cellOf(const QJsonArray &rows, int row, int column)
{
    // A row or column past the end gives an empty array too.
    return rows.at(row).toArray().at(column).toArray();
}

} // namespace testsupport
