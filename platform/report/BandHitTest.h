#pragma once

#include "Document.h"

#include <QPointF>

namespace report {

// Which data band a point of a generated page shows: the band kind and the row of its
// pipeline, as the generator recorded them while laying the page out.
class BandHitTest {
public:
    // point: millimetres from the paper's top left. The index of the band among the page's
    // bands; -1 when the point is on no data band (headers, footers, margins, outside the page).
    static int at(const Document &doc, int pageIndex, QPointF point);
    // The band's strip across the printable width of the page, in millimetres.
    static QRectF strip(const Document &doc, const PageBand &band);
};

} // namespace report
