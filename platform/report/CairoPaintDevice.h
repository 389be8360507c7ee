#pragma once

#include "CairoPaintEngine.h"

#include <QPaintDevice>
#include <QSizeF>

namespace report {

// A page of a cairo PDF as a QPainter's device: device pixels at the PDF's resolution, the
// same coordinates PagePainter's pages use.
class CairoPaintDevice : public QPaintDevice {
public:
    CairoPaintDevice(cairo_t *cr, CairoFonts &fonts, QSizeF paperMm, int resolution);
    ~CairoPaintDevice() override;
    CairoPaintDevice(const CairoPaintDevice &) = delete;
    CairoPaintDevice &operator=(const CairoPaintDevice &) = delete;

    QPaintEngine *paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    mutable CairoPaintEngine m_engine;
    QSizeF m_paperMm;
    int m_resolution;
};

} // namespace report
