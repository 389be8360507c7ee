// The layout reader on arbitrary files: a layout is either refused with a readable failure
// or every measure in it is a finite, non-negative number of millimetres.
#include "FuzzCheck.h"
#include "platform/report/LayoutReader.h"

#include <cmath>
#include <stdexcept>

namespace {

// Zero passes, since a margin or height may be 0. NaN already fails the comparison with 0, so
// isfinite is there for positive infinity, which would pass it.
bool measure(double value)
{
    return std::isfinite(value) && value >= 0;
}

void checkBand(const report::BandDef &band)
{
    FUZZ_CHECK(measure(band.height), QStringLiteral("%1: height %2").arg(band.name).arg(band.height));
    for (const report::ItemDef &item : band.items) {
        const QRectF r = item.rect;
        FUZZ_CHECK(measure(r.left()) && measure(r.top()) && measure(r.width()) && measure(r.height()), item.name);
        // Stricter than measure(): a size of 0 fails here, while a lineWeight of 0 passes below.
        FUZZ_CHECK(std::isfinite(item.font.pointSize) && item.font.pointSize > 0, item.name);
        FUZZ_CHECK(measure(item.lineWeight), item.name);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    report::ReportLayout layout;
    try {
        // Only std::runtime_error counts as a refusal; an exception of another type leaves this
        // function uncaught and ends the run as a failure.
        layout = report::LayoutReader::fromJson(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    } catch (const std::runtime_error &) {
        return 0; // refused, with a message: fine
    }
    const report::PageSetup &page = layout.page;
    FUZZ_CHECK(measure(page.marginLeft) && measure(page.marginTop) && measure(page.marginRight)
                   && measure(page.marginBottom),
               QStringLiteral("margins"));
    // The list holds pointers because an initializer list of BandDef values would copy each band
    // with its items.
    for (const report::BandDef *band : {&layout.pageHeader, &layout.detail, &layout.summary, &layout.pageFooter})
        checkBand(*band);
    for (const report::GroupDef &group : layout.groups) {
        checkBand(group.header);
        checkBand(group.footer);
    }
    // A layout may have no sub-report, so this test must come before the dereferences below.
    if (layout.subReport) {
        FUZZ_CHECK(measure(layout.subReport->left) && measure(layout.subReport->top), layout.subReport->name);
        for (const report::BandDef *band :
             {&layout.subReport->title, &layout.subReport->detail, &layout.subReport->summary})
            checkBand(*band);
    }
    return 0;
}
