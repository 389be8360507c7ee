#pragma once

#include "Document.h"

#include <QString>

#include <functional>

class QPainter;
class QRectF;

namespace report {

// Writes generated pages to a PDF file: the paper of the layout, fonts embedded as subsets,
// no encryption. The file is replaced only by a complete PDF (files::OutputFile); failure to
// write throws std::runtime_error.
//
// Two routes, both drawing the pages through the one PagePainter: cairo's PDF surface, which
// write() takes (faster than Qt's writer and under half its size), and Qt's PDF writer, kept
// for comparison in the tests and benchmarks.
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

    // The two routes, for a caller (a test, a benchmark) that needs one of them.
    static void writeWithCairo(const Document &doc, const QString &fileName, const QString &title = QString(),
                               const Progress &progress = {}, const ExtraPage &extraPage = {});
    static void writeWithQt(const Document &doc, const QString &fileName, const QString &title = QString(),
                            const Progress &progress = {}, const ExtraPage &extraPage = {});

private:
    static void written(const Document &doc, int page, const Progress &progress);
};

} // namespace report
