#pragma once

#include "platform/i18n/ModuleTranslator.h"

#include <QLocale>
#include <QRectF>

class PurchaseChart;
class QPainter;

// Draws the summary's chart with the painter the report's pages are drawn with, so the
// preview's panel and the PDF's last page are one drawing: above, the price per arroba of
// each sex per slaughter date, with the period's average as a dashed line; below, the heads
// bought per date as bars, with their average per date as a dashed line. Numbers and dates
// in the module's pt-BR formats.
class PurchaseChartPainter {
    COMPRAS_TR_FUNCTIONS(PurchaseChartPainter)

public:
    // area in device pixels; pixelsPerMm scales type, lines and margins as on the report's pages.
    static void paint(QPainter &painter, const QRectF &area, double pixelsPerMm, const PurchaseChart &chart,
                      const QString &subtitle = QString());
};
