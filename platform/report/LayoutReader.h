#pragma once

#include "ReportLayout.h"

#include <QByteArray>
#include <QString>

namespace report {

// Reads a layout file: JSON with the page, the bands and their items. Named formats
// ("money": "#,0.00;-#,0.00") and a default font are declared once and referred to by name.
// A malformed file throws std::runtime_error naming the file and the offending element.
class LayoutReader {
public:
    static ReportLayout fromFile(const QString &path);
    static ReportLayout fromJson(const QByteArray &json, const QString &origin = QStringLiteral("layout"));
};

} // namespace report
