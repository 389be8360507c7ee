#include "BandHitTest.h"

namespace report {

const PageBand *BandHitTest::at(const Document &doc, int pageIndex, QPointF point)
{
    if (pageIndex < 0 || pageIndex >= doc.pageCount())
        return nullptr;
    for (const PageBand &band : doc.pages[size_t(pageIndex)].bands) {
        if (strip(doc, band).contains(point))
            return &band;
    }
    return nullptr;
}

QRectF BandHitTest::strip(const Document &doc, const PageBand &band)
{
    const double left = doc.page.marginLeft;
    const double right = doc.page.paperSize().width() - doc.page.marginRight;
    return QRectF(QPointF(left, band.top), QPointF(right, band.bottom));
}

} // namespace report
