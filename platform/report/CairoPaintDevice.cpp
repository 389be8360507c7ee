/*
 * Reports the paper to QPainter in device pixels and hands it the engine that draws on the cairo
 * context. Width and height come from the millimetre size at the PDF's resolution, and the dpi
 * queries give that same resolution, so fonts and coordinates agree.
 */
#include "CairoPaintDevice.h"

#include <cmath>

namespace report {

CairoPaintDevice::CairoPaintDevice(cairo_t *cr, CairoFonts &fonts, QSizeF paperMm, int resolution)
    : m_engine(cr, fonts, resolution), m_paperMm(paperMm), m_resolution(resolution)
{}

CairoPaintDevice::~CairoPaintDevice() = default;

QPaintEngine *CairoPaintDevice::paintEngine() const
{
    return &m_engine;
}

int CairoPaintDevice::metric(PaintDeviceMetric metric) const
{
    // A4's 210 mm at 600 dpi make 4960.6, reported as 4961 pixels.
    const double pixelsPerMm = m_resolution / 25.4;
    switch (metric) {
    case PdmWidth:
        return int(std::lround(m_paperMm.width() * pixelsPerMm));
    case PdmHeight:
        return int(std::lround(m_paperMm.height() * pixelsPerMm));
    case PdmWidthMM:
        return int(std::lround(m_paperMm.width()));
    case PdmHeightMM:
        return int(std::lround(m_paperMm.height()));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return m_resolution;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace report
