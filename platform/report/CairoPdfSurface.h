#pragma once

#include "CairoFonts.h"
#include "CairoPage.h"
#include "CairoPageWriter.h"
#include "PageSurface.h"
#include "platform/i18n/ModuleTranslator.h"

#include <QSizeF>
#include <QString>

#include <cairo.h>

#include <functional>
#include <memory>
#include <vector>

class QIODevice;
class QPainter;

namespace report {

// Pages drawn with cairo's PDF surface, written to a device as they are finished. cairo
// subsets the fonts it embeds and maps their glyphs back to text, so the file stays
// searchable; it writes the same page about a third smaller and faster than Qt's writer.
// Coordinates are device pixels at the given resolution, as for the other surfaces.
//
// A page is recorded as it is drawn and handed to a CairoPageWriter when the next one
// starts: cairo draws it on its own thread while the caller lays out the next page.
class CairoPdfSurface : public PageSurface {
    COMPRAS_TR_FUNCTIONS(CairoPdfSurface)

public:
    CairoPdfSurface(QIODevice &out, QSizeF paperMm, int resolution);
    ~CairoPdfSurface() override;
    CairoPdfSurface(const CairoPdfSurface &) = delete;
    CairoPdfSurface &operator=(const CairoPdfSurface &) = delete;

    void setTitle(const QString &title, const QString &creator);
    void newPage();
    // Draws onto the current page with a QPainter, in the same device pixels: for a page of
    // the caller's own (the chart's), which is not a report page.
    void paintWithPainter(const std::function<void(QPainter &)> &draw);
    // Writes what is left and closes the document; throws when anything failed on the way.
    void finish();

    int dpi() const override { return m_resolution; }
    QRawFont rawFont(const QFont &font) override;
    double ascent(const QFont &font, const QRawFont &raw) const override;
    void drawLine(const QLineF &line, double width) override;
    void drawGlyphRun(QPointF baseline, const QGlyphRun &run, const QColor &color, double xScale) override;

private:
    // What cairo writes, gathered into large writes: it hands over a few bytes at a time
    // (a number, an operator), and the file takes each write straight to the system.
    class Output {
    public:
        explicit Output(QIODevice &device) : m_device(device) {}
        static cairo_status_t write(void *closure, const unsigned char *data, unsigned int length);
        bool flush();

    private:
        QIODevice &m_device;
        std::vector<char> m_held;
    };

    void setColor(const QColor &color);
    void setFont(const QRawFont &raw);
    void check() const;
    [[noreturn]] static void fail(cairo_status_t status);
    // Draws what is held: the lines of one width as one path, the glyphs of one font and
    // colour in one call. cairo's cost is mostly per call (each is recorded, analysed and
    // replayed), so a page's 400 texts drawn one by one cost several times the same glyphs
    // drawn in a few calls; the order of the drawing is kept.
    void flush();
    // Gives the page recorded so far to the writer (followed by a new page of the file when
    // showPage); throws the context's error once the writer has failed.
    void handOver(bool showPage);
    // The writer has drawn everything given: the context is the caller's again.
    void waitForWriter();
    // Everything drawn so far handed over and drawn: for drawing on the context directly.
    void takeBack();

    Output m_output;
    cairo_surface_t *m_surface = nullptr;
    cairo_t *m_cr = nullptr;
    QSizeF m_paperMm;
    int m_resolution;
    CairoFonts m_fonts;
    QRgb m_color = 0;
    bool m_colorSet = false;
    QRawFont m_font;
    double m_lineWidth = -1;
    CairoPage m_page; // the calls of the page being drawn, not yet handed over
    std::unique_ptr<CairoPageWriter> m_writer;
};

} // namespace report
