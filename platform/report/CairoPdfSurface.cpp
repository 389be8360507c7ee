/*
 * Records lines and glyph runs as calls on m_page and streams the resulting PDF to a QIODevice.
 * Neighbouring calls that share colour, font or line width are held as one batch, which flush()
 * closes before anything that would change them. newPage() gives the recording to the writer,
 * whose thread plays it on the same cairo context this class owns. Code that uses the context
 * directly therefore goes through takeBack() first. finish() has to come last, since it closes the
 * document and reports late errors.
 */
#include "CairoPdfSurface.h"

#include "CairoPaintDevice.h"

#include <QGlyphRun>
#include <QIODevice>
#include <QPainter>

#include <cairo-pdf.h>
#include <cairo.h>

#include <stdexcept>

namespace report {

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so a 210 mm width becomes about 595.3 points.
constexpr double PointsPerMm = 72 / 25.4;

constexpr std::size_t HeldBytes = std::size_t{64} * 1024;

} // namespace

cairo_status_t CairoPdfSurface::Output::write(void *closure, const unsigned char *data, unsigned int length)
{
    auto *output = static_cast<Output *>(closure);
    std::vector<char> &held = output->m_held;
    // Room is made before the new bytes go in. A block larger than the limit is still held whole,
    // because the vector grows to take it.
    if (held.size() + length > HeldBytes && !output->flush())
        return CAIRO_STATUS_WRITE_ERROR;
    held.insert(held.end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

bool CairoPdfSurface::Output::flush()
{
    const auto size = qint64(m_held.size());
    // A short write counts as a failure, and an empty buffer succeeds without touching the device.
    const bool written = size == 0 || m_device.write(m_held.data(), size) == size;
    m_held.clear();
    return written;
}

CairoPdfSurface::CairoPdfSurface(QIODevice &out, QSizeF paperMm, int resolution)
    : m_output(out), m_paperMm(paperMm), m_resolution(resolution)
{
    // cairo keeps the address of m_output, which outlives the surface: the destructor's body
    // destroys the surface before the members go.
    m_surface = cairo_pdf_surface_create_for_stream(Output::write, &m_output, paperMm.width() * PointsPerMm,
                                                    paperMm.height() * PointsPerMm);
    m_cr = cairo_create(m_surface);
    // Drawing is in device pixels from here on: at 300 dpi, 300 units make 72 points, one inch.
    cairo_scale(m_cr, 72.0 / resolution, 72.0 / resolution);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    // The advances come from the glyph runs; nothing may round them to the grid.
    cairo_font_options_t *options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(m_cr, options);
    cairo_font_options_destroy(options);
    check();
    m_writer = std::make_unique<CairoPageWriter>(m_cr);
}

CairoPdfSurface::~CairoPdfSurface()
{
    m_writer.reset(); // its thread draws no more before the context goes
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

void CairoPdfSurface::check() const
{
    // A cairo error stays in its object once set, so one check after many calls still finds it.
    cairo_status_t status = cairo_surface_status(m_surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_status(m_cr);
    if (status != CAIRO_STATUS_SUCCESS)
        fail(status);
}

void CairoPdfSurface::fail(cairo_status_t status)
{
    throw std::runtime_error(
        tr("Falha ao gravar o PDF (%1)").arg(QString::fromUtf8(cairo_status_to_string(status))).toStdString());
}

void CairoPdfSurface::setTitle(const QString &title, const QString &creator)
{
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_TITLE, title.toUtf8().constData());
    cairo_pdf_surface_set_metadata(m_surface, CAIRO_PDF_METADATA_CREATOR, creator.toUtf8().constData());
}

void CairoPdfSurface::newPage()
{
    // Held lines and glyphs belong to the page being closed, so they are recorded before it is
    // given away. The remembered colour, font and width carry over to the next page.
    flush();
    handOver(true);
}

void CairoPdfSurface::handOver(bool showPage)
{
    // submit() returns the page to record into next. After a failure the writer is drained first,
    // and only then is the context's status read and thrown.
    m_page = m_writer->submit(std::move(m_page), showPage);
    if (m_writer->failed())
        waitForWriter();
}

void CairoPdfSurface::waitForWriter()
{
    m_writer->drain();
    check();
}

void CairoPdfSurface::takeBack()
{
    flush();
    handOver(false);
    waitForWriter();
}

void CairoPdfSurface::paintWithPainter(const std::function<void(QPainter &)> &draw)
{
    takeBack();
    // The painter's state lives inside this save: the surface's own colour, font and line
    // width are the context's again afterwards.
    cairo_save(m_cr);
    {
        // The inner block ends the painter and its device before the context's state is restored.
        CairoPaintDevice device(m_cr, m_fonts, m_paperMm, m_resolution);
        QPainter painter;
        if (!painter.begin(&device))
            throw std::runtime_error(tr("Falha ao gravar o PDF (%1)").arg(QStringLiteral("QPainter")).toStdString());
        draw(painter);
        painter.end();
    }
    cairo_restore(m_cr);
    check();
}

void CairoPdfSurface::finish()
{
    takeBack();
    // Closing the surface writes the rest of the document through Output::write, so the held bytes
    // can go to the device only after it.
    cairo_surface_finish(m_surface);
    check();
    if (!m_output.flush())
        fail(CAIRO_STATUS_WRITE_ERROR);
}

void CairoPdfSurface::flush()
{
    // Only one kind is held at a time, because drawLine() flushes glyphs and drawGlyphRun()
    // flushes segments. The order of these two tests therefore does not alter the drawing.
    if (m_page.hasSegmentsHeld())
        m_page.stroke();
    if (m_page.hasGlyphsHeld())
        m_page.showGlyphs();
}

QRawFont CairoPdfSurface::rawFont(const QFont &font)
{
    return m_fonts.rawFont(font, m_resolution);
}

double CairoPdfSurface::ascent(const QFont &, const QRawFont &raw) const
{
    return raw.ascent();
}

void CairoPdfSurface::setColor(const QColor &color)
{
    const QRgb rgb = color.rgba();
    // m_colorSet is needed because 0 is itself a valid colour value: without it, a first colour of
    // 0 would pass for one already set.
    if (m_colorSet && rgb == m_color)
        return;
    flush();
    m_color = rgb;
    m_colorSet = true;
    m_page.setColor(rgb);
}

void CairoPdfSurface::setFont(const QRawFont &raw)
{
    if (raw == m_font)
        return;
    // The face is looked up before anything changes, so a throw leaves the current font and the
    // held glyphs as they were.
    cairo_font_face_t *face = m_fonts.face(raw);
    if (!face)
        throw std::logic_error("glyph run of a font the PDF surface did not make");
    flush();
    m_font = raw;
    m_page.setFont(face, raw.pixelSize());
}

void CairoPdfSurface::drawLine(const QLineF &line, double width)
{
    setColor(Qt::black);
    // m_lineWidth starts at -1, so the first line records its width. Lines of equal width with no
    // text between them join one path.
    if (m_page.hasGlyphsHeld() || width != m_lineWidth) {
        flush();
        m_lineWidth = width;
        m_page.setLineWidth(width);
    }
    m_page.addSegment(line);
}

void CairoPdfSurface::drawGlyphRun(QPointF baseline, const QGlyphRun &run, const QColor &color, double xScale)
{
    setColor(color);
    setFont(run.rawFont());
    if (m_page.hasSegmentsHeld())
        flush();
    const QVector<quint32> indexes = run.glyphIndexes();
    const QVector<QPointF> positions = run.positions();
    // Narrowed runs are drawn from their baseline in a scaled space, on their own.
    const bool narrowed = xScale != 1;
    // Glyphs already held have page coordinates and must not be drawn in the scaled space of this
    // run.
    if (narrowed)
        flush();
    // With a baseline at x = 100, a glyph at position 12 is placed at 112. In a narrowed run it is
    // placed at 12, and the baseline is passed on separately.
    const QPointF origin = narrowed ? QPointF() : baseline;
    cairo_glyph_t *glyphs = m_page.addGlyphs(std::size_t(indexes.size()));
    for (qsizetype i = 0; i < indexes.size(); ++i)
        glyphs[i] = {indexes[i], origin.x() + positions[i].x(), origin.y() + positions[i].y()};
    if (narrowed)
        m_page.showGlyphsScaled(baseline, xScale);
}

} // namespace report
