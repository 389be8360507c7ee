#pragma once

#include "ReportLayout.h"

#include <QDateTime>
#include <QLineF>
#include <QRectF>
#include <QString>
#include <QVector>

#include <memory>

namespace report {

class Report;
class ReportGenerator;

// A page's content: what to draw and where, in millimetres from the paper's top left.
struct PageText {
    // In flags beside the alignment: a text wider than its box is narrowed to fit it rather
    // than drawn over its neighbour (field values and system variables; captions keep their
    // designed look).
    static constexpr quint16 ShrinkToFit = 0x4000;
    QRectF rect;
    QString text;
    quint16 font = 0;  // index into Document::fonts
    quint16 flags = 0; // Qt::Alignment, and ShrinkToFit
    bool operator==(const PageText &) const = default;
};

struct PageLine {
    QLineF line;
    float weight = 0.75f; // points
    bool operator==(const PageLine &) const = default;
};

// Where a band that prints a data row landed: enough for a hit-test to tell which row of
// which pipeline a point of the page shows, without keeping the row's values.
struct PageBand {
    enum Kind : quint8 { Detail, GroupFooter, Summary, SubDetail, SubSummary };
    float top = 0; // mm from the paper's top
    float bottom = 0;
    Kind kind = Detail;
    qint32 row = -1; // 0-based row of the main pipeline, or of the sub-report's for Sub*
    bool operator==(const PageBand &) const = default;
};

struct Page {
    QVector<PageText> texts;
    QVector<PageLine> lines;
    QVector<PageBand> bands;
    bool operator==(const Page &) const = default;
};

// One generation of a report. Pages are laid out one at a time (layOutNext) and what is
// kept of each is only where it begins; content() lays a page out again for whichever
// device draws it (viewer, printer, PDF), so a long report costs no more memory than a
// short one. Until the last page is laid out, pages read "page n of m" with the count so far.
class Document {
public:
    explicit Document(Report &report);
    ~Document();
    Document(const Document &) = delete;
    Document &operator=(const Document &) = delete;

    PageSetup page;
    QVector<FontSpec> fonts;
    QDateTime generatedAt;

    // False once every page is laid out. With content, the page is drawn there as it is
    // laid out, reading "page n of m" with the count so far.
    bool layOutNext(Page *content = nullptr);
    void layOutAll();
    bool isComplete() const;
    int pageCount() const; // laid out so far

    Page content(int pageIndex) const;
    // A field of a row this generation has read (a PageBand's row): of the main pipeline,
    // or of the sub-report's. Only fields a band prints or the report keeps are there: any
    // other name throws std::invalid_argument. Null for rows not read. The pipelines
    // themselves are not moved.
    enum class Rows { Main, Sub };
    QVariant value(Rows rows, qint64 row, const QString &field) const;
    qint64 rowsRead(Rows rows) const;
    quint16 fontIndex(const FontSpec &font);
    // All texts of one page in reading order; for tests and diagnostics.
    QStringList texts(int pageIndex) const;
    // Memory held to draw the pages again: what a page costs whatever it shows.
    qint64 stateBytes() const;

private:
    std::unique_ptr<ReportGenerator> m_generator;
    // The page drawn last, kept for the repaints of a viewer that shows it.
    mutable int m_cachedIndex = -1;
    mutable int m_cachedTotal = -1;
    mutable Page m_cached;
};

} // namespace report
