/*
 * Times cairo by itself on a document that is already laid out. prepare fetches the pages, fonts
 * and glyph positions before the clock starts, and draw then only replays them onto the PDF
 * surface. Positions are held in device dots at PdfDevice::Resolution, and one scale on the cairo
 * context maps those dots to the surface's points. The font faces come from the CairoFonts object
 * in cairoFloor, which lives through both phases.
 */
#include "CairoFloor.h"

#include "platform/report/CairoFonts.h"
#include "platform/report/Document.h"
#include "platform/report/PagePainter.h"
#include "platform/report/PdfDevice.h"

#include <QElapsedTimer>
#include <QGlyphRun>

#include <cairo-pdf.h>
#include <cairo.h>

#include <ctime>
#include <vector>

namespace {

struct Text {
    cairo_font_face_t *face;
    double size;
    QColor color;
    std::vector<cairo_glyph_t> glyphs;
};

struct Prepared {
    std::vector<report::PageLine> lines;
    std::vector<Text> texts;
};

std::vector<Prepared> prepare(const report::Document &doc, report::CairoFonts &fonts, double k)
{
    QVector<QRawFont> raws;
    for (const report::FontSpec &f : doc.fonts)
        raws.append(fonts.rawFont(report::PagePainter::font(f, f.pointSize), report::PdfDevice::Resolution));
    std::vector<Prepared> pages;
    for (int i = 0; i < doc.pageCount(); ++i) {
        const report::Page page = doc.content(i);
        Prepared p{{page.lines.begin(), page.lines.end()}, {}};
        for (const report::PageText &x : page.texts) {
            if (x.text.isEmpty())
                continue;
            // x.font indexes raws as well as doc.fonts, because raws is filled in the order of
            // doc.fonts.
            const QRawFont &raw = raws[x.font];
            double advance = 0;
            const QGlyphRun run = report::PagePainter::glyphRun(raw, x.text, &advance);
            const QRectF r(x.rect.topLeft() * k, x.rect.size() * k);
            double left = r.left();
            // Right wins if both flags are set. In a box from 100 to 300 dots, a run 50 dots wide
            // starts at 250 when right-aligned and at 175 when centred.
            if (x.flags & (Qt::AlignRight | Qt::AlignHCenter))
                left = (x.flags & Qt::AlignRight) ? r.right() - advance : r.left() + (r.width() - advance) / 2;
            // Runs of one font and colour in a row are drawn in one call, as the device does.
            const Text next{fonts.face(raw), raw.pixelSize(), doc.fonts[x.font].color, {}};
            // Only the last batch is compared, so the texts keep their drawing order.
            if (p.texts.empty() || p.texts.back().face != next.face || p.texts.back().size != next.size
                || p.texts.back().color != next.color)
                p.texts.push_back(next);
            for (qsizetype g = 0; g < run.glyphIndexes().size(); ++g)
                p.texts.back().glyphs.push_back(
                    {run.glyphIndexes()[g], left + run.positions()[g].x(), r.top() + raw.ascent()});
        }
        pages.push_back(std::move(p));
    }
    return pages;
}

void draw(cairo_t *cr, const Prepared &page, double k)
{
    // The lines of one width as one path, as the device draws them.
    cairo_set_source_rgb(cr, 0, 0, 0);
    // -1 means no path is pending. cairo_stroke uses the width in force when it is called, so the
    // pending lines must be stroked before the width changes.
    float weight = -1;
    for (const report::PageLine &l : page.lines) {
        if (l.weight != weight) {
            if (weight >= 0)
                cairo_stroke(cr);
            weight = l.weight;
            // Points to millimetres to dots: with k = Resolution / 25.4 a weight of 1 becomes
            // Resolution / 72 dots, which the context's scale brings back to one point on paper.
            cairo_set_line_width(cr, l.weight / 72.0 * 25.4 * k);
        }
        cairo_move_to(cr, l.line.x1() * k, l.line.y1() * k);
        cairo_line_to(cr, l.line.x2() * k, l.line.y2() * k);
    }
    if (weight >= 0)
        cairo_stroke(cr);
    for (const Text &t : page.texts) {
        cairo_set_font_face(cr, t.face);
        cairo_set_font_size(cr, t.size);
        cairo_set_source_rgb(cr, t.color.redF(), t.color.greenF(), t.color.blueF());
        cairo_show_glyphs(cr, t.glyphs.data(), int(t.glyphs.size()));
    }
}

qint64 processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

} // namespace

FloorTime cairoFloor(const report::Document &doc, const QString &file)
{
    const double k = report::PdfDevice::Resolution / 25.4;
    report::CairoFonts fonts;
    const std::vector<Prepared> pages = prepare(doc, fonts, k);
    QElapsedTimer t;
    t.start();
    const qint64 cpuStart = processCpuMs();
    const QSizeF paper = doc.page.paperSize() * (72 / 25.4);
    cairo_surface_t *surface = cairo_pdf_surface_create(file.toLocal8Bit().constData(), paper.width(), paper.height());
    cairo_t *cr = cairo_create(surface);
    cairo_scale(cr, 72.0 / report::PdfDevice::Resolution, 72.0 / report::PdfDevice::Resolution);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (size_t i = 0; i < pages.size(); ++i) {
        // Called only between pages, since finishing the surface puts out the last one.
        if (i > 0)
            cairo_show_page(cr);
        draw(cr, pages[i], k);
    }
    cairo_destroy(cr);
    // Finishing completes the file, so it has to come before the clock is read below.
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return FloorTime{t.elapsed(), processCpuMs() - cpuStart};
}
