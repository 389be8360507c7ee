#pragma once

#include "platform/report/ReportLayout.h"

namespace tools {

// One number a line, from the field N of the pipeline "main", lineHeight mm tall and width mm
// wide; a line over half the body's height makes one page a row.
inline report::ReportLayout numbersLayout(double lineHeight, double width = 40)
{
    report::ReportLayout l;
    l.name = QStringLiteral("numbers");
    l.pipeline = QStringLiteral("main");
    report::ItemDef n;
    n.kind = report::ItemKind::DataText;
    n.name = QStringLiteral("n");
    n.field = QStringLiteral("N");
    n.rect = QRectF(0, 0, width, 0);
    l.detail = report::BandDef{QStringLiteral("detail"), lineHeight, {}, {n}};
    return l;
}

} // namespace tools
