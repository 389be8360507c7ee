#pragma once

#include "Document.h"

class QPrinter;
class QWidget;

namespace report {

// Prints generated pages. print() asks first through the print dialog (printer, page range,
// copies); cancelling it prints nothing. printTo() prints on a printer already set up.
class PrinterDevice {
public:
    static constexpr const char *JobName = "Report";

    // Returns false when the user cancelled the dialog.
    static bool print(const Document &doc, QWidget *parent, QPrinter *printer = nullptr);
    // Honours the printer's page range and copy count; returns the number of sheets drawn.
    static int printTo(const Document &doc, QPrinter &printer);
};

} // namespace report
