#pragma once

#include "Document.h"

#include <QString>

#include <functional>

class QPainter;
class QRectF;

namespace report {

// Writes generated pages to a PDF file: the paper of the layout, fonts embedded as subsets
// (Qt embeds what it draws), no encryption. The file is replaced only by a complete PDF
// (files::OutputFile); failure to write throws std::runtime_error.
class PdfDevice {
public:
    static constexpr int Resolution = 1200;

    // Called after each page is written: pages written so far and of how many.
    using Progress = std::function<void(int written, int total)>;
    // Draws a page of the caller's own after the report's pages: the whole paper in device
    // pixels, and the pixels per millimetre.
    using ExtraPage = std::function<void(QPainter &painter, const QRectF &paper, double pixelsPerMm)>;

    // Pages are laid out again one at a time and written as they come: the file grows while
    // memory does not. The document must be complete.
    static void write(const Document &doc, const QString &fileName, const QString &title = QString(),
                      const Progress &progress = {}, const ExtraPage &extraPage = {});
};

} // namespace report
