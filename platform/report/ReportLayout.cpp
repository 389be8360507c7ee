/*
 * Works out a page's paper size in millimetres, swapping the sides for landscape.
 */
#include "ReportLayout.h"

namespace report {

QSizeF PageSetup::paperSize() const
{
    const QSizeF portrait = QPageSize(size).size(QPageSize::Millimeter);
    return orientation == QPageLayout::Landscape ? portrait.transposed() : portrait;
}

} // namespace report
