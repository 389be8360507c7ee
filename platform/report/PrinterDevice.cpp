#include "PrinterDevice.h"

#include "PagePainter.h"

#include "platform/files/DocumentsFolder.h"
#include "platform/files/OutputFile.h"
#include "platform/files/SystemError.h"
#include "platform/files/WriteProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <cerrno>
#include <memory>
#include <stdexcept>

#include <unistd.h>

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
    // An account without a documents folder gets the name in its home folder: a name in a
    // folder that is not there would fail the print, and the dialog's file chooser would open
    // in the process's folder instead.
    return QDir(files::DocumentsFolder::path()).filePath(title + QStringLiteral(".pdf"));
}

QString PrinterDevice::fileFailure(const QString &path)
{
    // QPainter says only that it could not begin; the file's folder tells why.
    const QFileInfo file(path);
    const QByteArray folder = QFile::encodeName(file.absolutePath());
    if (::access(folder.constData(), W_OK | X_OK) != 0)
        return files::SystemError::last();
    const QByteArray name = QFile::encodeName(file.absoluteFilePath());
    if (file.exists() && ::access(name.constData(), W_OK) != 0)
        return files::SystemError::last();
    return files::SystemError::text(EIO);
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
    Sheets sheets{1, doc.pageCount()};
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        sheets.from = std::max(1, printer.fromPage());
        sheets.to = std::min(doc.pageCount(), printer.toPage() > 0 ? printer.toPage() : doc.pageCount());
    }
    if (sheets.from > sheets.to)
        return 0;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    if (!toFile)
        return draw(doc, printer, sheets, QString());
    // A print to a file is written, as an export is, beside the file and swapped in whole:
    // a print stopped or failed half-way leaves the previous file as it was.
    const QString target = printer.outputFileName();
    std::unique_ptr<files::OutputFile> output;
    try {
        output = std::make_unique<files::OutputFile>(target);
    } catch (const std::runtime_error &) {
        throw std::runtime_error(
            QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(target, fileFailure(target)).toStdString());
    }
    printer.setOutputFileName(QFile::decodeName(output->temporaryPath()));
    int drawn = 0;
    try {
        drawn = draw(doc, printer, sheets, target);
    } catch (...) {
        printer.setOutputFileName(target);
        throw;
    }
    printer.setOutputFileName(target);
    output->commit();
    return drawn;
}

int PrinterDevice::draw(const Document &doc, QPrinter &printer, const Sheets &range, const QString &file)
{
    // A PDF file, or a print system without copies of its own, gets the copies drawn here.
    const bool drawCopies = printer.outputFormat() == QPrinter::PdfFormat || !printer.supportsMultipleCopies();
    const int copies = drawCopies ? std::max(1, printer.copyCount()) : 1;
    const bool collate = printer.collateCopies();
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (!file.isEmpty()) {
            throw std::runtime_error(
                QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(file, fileFailure(file)).toStdString());
        }
        throw std::runtime_error("Não foi possível iniciar a impressão");
    }
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const double pixelsPerMm = paper.width() / doc.page.paperSize().width();
    const int total = (range.to - range.from + 1) * copies;
    int sheets = 0;
    auto sheet = [&](int page) {
        if (sheets > 0)
            printer.newPage();
        PagePainter::paint(doc, page - 1, painter, pixelsPerMm);
        ++sheets;
        files::WriteProgress::step(files::WriteProgress::Unit::PageWritten, sheets, total);
    };
    try {
        for (int outer = 0; outer < (collate ? copies : range.to - range.from + 1); ++outer)
            for (int inner = 0; inner < (collate ? range.to - range.from + 1 : copies); ++inner)
                sheet(range.from + (collate ? inner : outer));
    } catch (...) {
        // Stopped half-way (a progress that was cancelled): the job goes, not a part of it.
        printer.abort();
        painter.end();
        throw;
    }
    painter.end();
    return sheets;
}

} // namespace report
