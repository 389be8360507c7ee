#pragma once

#include "ReportLayout.h"

#include <QDateTime>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <vector>

namespace report {

// A generated page: what to draw and where, in millimetres from the paper's top left.
// Plain values only (no widgets, no text documents), so a thousand pages stay small.
struct PageText {
    QRectF rect;
    QString text;
    quint16 font = 0;  // index into Document::fonts
    quint16 flags = 0; // Qt::Alignment
};

struct PageLine {
    QLineF line;
    float weight = 0.75f; // points
};

// Where a band that prints a data row landed: enough for a hit-test to tell which row of
// which pipeline a point of the page shows, without keeping the row's values.
struct PageBand {
    enum Kind : quint8 { Detail, GroupFooter, Summary, SubDetail, SubSummary };
    float top = 0;    // mm from the paper's top
    float bottom = 0;
    Kind kind = Detail;
    qint32 row = -1;  // 0-based row of the main pipeline, or of the sub-report's for Sub*
};

struct Page {
    QVector<PageText> texts;
    QVector<PageLine> lines;
    QVector<PageBand> bands;
};

// The cached result of one generation: every page of the report, generated once and then
// drawn by whichever device asks (viewer, printer, PDF) through the same painter.
class Document {
public:
    PageSetup page;
    QVector<FontSpec> fonts;
    std::vector<Page> pages;
    QDateTime generatedAt;

    int pageCount() const { return int(pages.size()); }
    quint16 fontIndex(const FontSpec &font);
    // All texts of one page in reading order; for tests and diagnostics.
    QStringList texts(int pageIndex) const;
};

} // namespace report
