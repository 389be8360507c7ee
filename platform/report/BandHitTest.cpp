/*
 * Finds a page's band by testing the strips in their recorded order; strips include their edges,
 * so a point on the line between two touching bands goes to the lower index.
 */
#include "BandHitTest.h"

namespace report {

int BandHitTest::at(const Document &doc, int pageIndex, QPointF point)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return -1;
    const QVector<PageBand> bands = doc.content(pageIndex).bands;
    for (qsizetype i = 0; i < bands.size(); ++i) {
        if (strip(doc, bands.at(i)).contains(point))
            return int(i);
    }
    return -1;
}

QRectF BandHitTest::strip(const Document &doc, const PageBand &band)
{
    const double left = doc.page.marginLeft;
    const double right = doc.page.paperSize().width() - doc.page.marginRight;
    return QRectF(QPointF(left, band.top), QPointF(right, band.bottom));
}

} // namespace report
