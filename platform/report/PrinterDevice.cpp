#include "PrinterDevice.h"

#include "PagePainter.h"

#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>

#include <memory>
#include <stdexcept>

namespace report {

namespace {
void prepare(const Document &doc, const QString &title, QPrinter &printer)
{
    printer.setDocName(title);
    if (printer.outputFileName().isEmpty()) {
        // Naming the file switches the printer to PDF; the dialog still offers the printers first.
        const QPrinter::OutputFormat format = printer.outputFormat();
        printer.setOutputFileName(PrinterDevice::defaultFileName(title));
        printer.setOutputFormat(format);
    }
    printer.setFullPage(true);
    printer.setPageLayout(
        QPageLayout(QPageSize(doc.page.size), doc.page.orientation, QMarginsF(), QPageLayout::Millimeter));
    printer.setFromTo(1, std::max(1, doc.pageCount()));
}
} // namespace

QString PrinterDevice::defaultFileName(const QString &title)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(title + QStringLiteral(".pdf"));
}

bool PrinterDevice::print(const Document &doc, const QString &title, QWidget *parent, QPrinter *given)
{
    std::unique_ptr<QPrinter> owned;
    if (!given) {
        owned = std::make_unique<QPrinter>(QPrinter::HighResolution);
        given = owned.get();
    }
    prepare(doc, title, *given);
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
