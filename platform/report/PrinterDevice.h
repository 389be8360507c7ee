#pragma once

#include "Document.h"

#include <QString>

class QPrinter;
class QWidget;

namespace report {

// Prints generated pages. print() asks first through the print dialog (printer, page range,
// copies); cancelling it prints nothing. printTo() prints on a printer already set up.
class PrinterDevice {
public:
    // title is the report's caption: the print job's name, the PDF's title and the file a
    // print to file offers. Returns false when the user cancelled the dialog.
    static bool print(const Document &doc, const QString &title, QWidget *parent, QPrinter *printer = nullptr);
    // "<title>.pdf" in the user's documents folder (files::DocumentsFolder).
    static QString defaultFileName(const QString &title);
    // Why a PDF could not be started at path, in the system's words.
    static QString fileFailure(const QString &path);
    // Honours the printer's page range and copy count; returns the number of sheets drawn.
    // Each sheet drawn is a step of files::WriteProgress; a step that throws aborts the job,
    // and a print to a file then leaves the previous file as it was.
    static int printTo(const Document &doc, QPrinter &printer);

private:
    struct Sheets {
        int from;
        int to;
    };
    static int draw(const Document &doc, QPrinter &printer, const Sheets &range, const QString &file);
};

} // namespace report
