#include "PrinterDevice.h"

#include "PagePainter.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>
#include <stdexcept>

namespace report {

namespace {
void prepare(const Document &doc, QPrinter &printer)
{
    printer.setDocName(QString::fromLatin1(PrinterDevice::JobName));
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(QPageSize(doc.page.size), doc.page.orientation, QMarginsF(),
                                      QPageLayout::Millimeter));
    printer.setFromTo(1, std::max(1, doc.pageCount()));
}
} // namespace

bool PrinterDevice::print(const Document &doc, QWidget *parent, QPrinter *given)
{
    std::unique_ptr<QPrinter> owned;
    if (!given) {
        owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
        given = owned.get();
    }
    prepare(doc, *given);
    QPrintDialog dialog(given, parent);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile
                      | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setMinMax(1, std::max(1, doc.pageCount()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    printTo(doc, *given);
    return true;
}

int PrinterDevice::printTo(const Document &doc, QPrinter &printer)
{
    printer.setDocName(QString::fromLatin1(JobName));
    printer.setFullPage(true);
    int from = 1;
    int to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(doc.pageCount(), printer.toPage() > 0 ? printer.toPage() : doc.pageCount());
    }
    if (from > to)
        return 0;
    // A PDF file, or a print system without copies of its own, gets the copies drawn here.
    const bool drawCopies = printer.outputFormat() == QPrinter::PdfFormat || !printer.supportsMultipleCopies();
    const int copies = drawCopies ? std::max(1, printer.copyCount()) : 1;
    const bool collate = printer.collateCopies();
    QPainter painter;
    if (!painter.begin(&printer))
        throw std::runtime_error("Não foi possível iniciar a impressão");
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const double pixelsPerMm = paper.width() / doc.page.paperSize().width();
    int sheets = 0;
    auto sheet = [&](int page) {
        if (sheets++ > 0)
            printer.newPage();
        PagePainter::paint(doc, page - 1, painter, pixelsPerMm);
    };
    if (collate) {
        for (int c = 0; c < copies; ++c)
            for (int p = from; p <= to; ++p)
                sheet(p);
    } else {
        for (int p = from; p <= to; ++p)
            for (int c = 0; c < copies; ++c)
                sheet(p);
    }
    painter.end();
    return sheets;
}

} // namespace report
