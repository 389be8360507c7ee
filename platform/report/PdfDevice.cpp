/*
 * Writes a document's pages, and an optional page of the caller's, to a PDF built in a temporary
 * file. Both routes keep one order: check that the document is complete, open the output, draw and
 * report page by page, finish the PDF, commit. An exception on the way skips the commit.
 */
#include "PdfDevice.h"

#include "CairoPdfSurface.h"
#include "PagePainter.h"
#include "platform/files/OutputFile.h"
#include "platform/files/WriteProgress.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace report {

namespace {

// A function, not a namespace-scope object: nothing of the module may run at load.
QString creator()
{
    return QStringLiteral("Norva - Sistemas Corporativos");
}

// Called before the output is opened, so a refused document touches no file. std::logic_error sets
// a caller's mistake apart from the std::runtime_error of a failed write.
void requireComplete(const Document &doc)
{
    if (!doc.isComplete())
        throw std::logic_error("PDF de um relatório ainda em geração");
}

} // namespace

void PdfDevice::write(const Document &doc, const QString &fileName, const QString &title, const Progress &progress,
                      const ExtraPage &extraPage)
{
    writeWithCairo(doc, fileName, title, progress, extraPage);
}

void PdfDevice::written(const Document &doc, int page, const Progress &progress)
{
    // The step comes first: if it throws, progress is not told of the page and the write ends
    // before commit().
    files::WriteProgress::step(files::WriteProgress::Unit::PageWritten, page, doc.pageCount());
    if (progress)
        progress(page, doc.pageCount());
}

void PdfDevice::writeWithCairo(const Document &doc, const QString &fileName, const QString &title,
                               const Progress &progress, const ExtraPage &extraPage)
{
    requireComplete(doc);
    // Pages go to a temporary file beside the target, which replaces the target only once
    // every page is written: a failure half-way leaves the user's previous file intact.
    files::OutputFile output(fileName);
    try {
        // Lives inside the try block so that it is destroyed before the handler or commit() runs,
        // while output outlives it.
        CairoPdfSurface surface(output.device(), doc.page.paperSize(), Resolution);
        surface.setTitle(title, creator());
        // 1200 / 25.4 is about 47.24, so 210 mm of paper are about 9921 pixels.
        const double pixelsPerMm = Resolution / 25.4;
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0)
                surface.newPage();
            PagePainter::paint(doc.content(i), doc.fonts, surface, pixelsPerMm);
            written(doc, i + 1, progress);
        }
        if (extraPage) {
            surface.newPage();
            const QSizeF paper = doc.page.paperSize() * pixelsPerMm;
            surface.paintWithPainter(
                [&](QPainter &painter) { extraPage(painter, QRectF(QPointF(), paper), pixelsPerMm); });
        }
        // Still inside the try block, so a failure that shows only at the end also goes through
        // checkWrites().
        surface.finish();
    } catch (const std::runtime_error &) {
        // cairo only knows that writing failed; the file knows why (a full disk).
        output.checkWrites();
        throw;
    }
    output.commit();
}

void PdfDevice::writeWithQt(const Document &doc, const QString &fileName, const QString &title,
                            const Progress &progress, const ExtraPage &extraPage)
{
    requireComplete(doc);
    files::OutputFile output(fileName);
    {
        QPdfWriter writer(&output.device());
        writer.setResolution(Resolution);
        writer.setCreator(creator());
        writer.setTitle(title);
        // Set before begin(), which opens the first page; with no margins the painter's origin is
        // the paper's corner.
        writer.setPageLayout(
            QPageLayout(QPageSize(doc.page.size), doc.page.orientation, QMarginsF(), QPageLayout::Millimeter));
        // Declared after the writer and so destroyed before it, also when a page throws; the block
        // closes both before commit().
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error(
                QStringLiteral("Não foi possível gravar o arquivo %1").arg(fileName).toStdString());
        const double pixelsPerMm = Resolution / 25.4;
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            PagePainter::paint(doc, i, painter, pixelsPerMm);
            written(doc, i + 1, progress);
        }
        if (extraPage) {
            writer.newPage();
            const QSizeF paper = doc.page.paperSize() * pixelsPerMm;
            extraPage(painter, QRectF(QPointF(), paper), pixelsPerMm);
        }
        // Ended explicitly because the destructor would drop the result, and a PDF that failed to
        // finish must not be committed.
        if (!painter.end())
            throw std::runtime_error(QStringLiteral("Falha ao concluir o arquivo %1").arg(fileName).toStdString());
    }
    output.commit();
}

} // namespace report
