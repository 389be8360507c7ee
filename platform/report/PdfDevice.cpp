#include "PdfDevice.h"

#include "PagePainter.h"
#include "platform/files/OutputFile.h"
#include "platform/files/WriteProgress.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <stdexcept>

namespace report {

void PdfDevice::write(const Document &doc, const QString &fileName, const QString &title, const Progress &progress,
                      const ExtraPage &extraPage)
{
    if (!doc.isComplete())
        throw std::logic_error("PDF de um relatório ainda em geração");
    // Pages go to a temporary file beside the target, which replaces the target only once
    // every page is written: a failure half-way leaves the user's previous file intact.
    files::OutputFile output(fileName);
    {
        QPdfWriter writer(&output.device());
        writer.setResolution(Resolution);
        writer.setCreator(QStringLiteral("Norva - Sistemas Corporativos"));
        writer.setTitle(title);
        writer.setPageLayout(
            QPageLayout(QPageSize(doc.page.size), doc.page.orientation, QMarginsF(), QPageLayout::Millimeter));
        QPainter painter;
        if (!painter.begin(&writer))
            throw std::runtime_error(
                QStringLiteral("Não foi possível gravar o arquivo %1").arg(fileName).toStdString());
        const double pixelsPerMm = Resolution / 25.4;
        for (int i = 0; i < doc.pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            PagePainter::paint(doc, i, painter, pixelsPerMm);
            files::WriteProgress::step(files::WriteProgress::Unit::PageWritten, i + 1, doc.pageCount());
            if (progress)
                progress(i + 1, doc.pageCount());
        }
        if (extraPage) {
            writer.newPage();
            const QSizeF paper = doc.page.paperSize() * pixelsPerMm;
            extraPage(painter, QRectF(QPointF(), paper), pixelsPerMm);
        }
        if (!painter.end())
            throw std::runtime_error(QStringLiteral("Falha ao concluir o arquivo %1").arg(fileName).toStdString());
    }
    output.commit();
}

} // namespace report
