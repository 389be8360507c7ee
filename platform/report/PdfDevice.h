#pragma once

#include "Document.h"

#include <QString>

namespace report {

// Writes generated pages to a PDF file: the paper of the layout, fonts embedded as subsets
// (Qt embeds what it draws), no encryption. The file is replaced only by a complete PDF
// (files::OutputFile); failure to write throws std::runtime_error.
class PdfDevice {
public:
    static constexpr int Resolution = 1200;

    static void write(const Document &doc, const QString &fileName, const QString &title = QString());
};

} // namespace report
