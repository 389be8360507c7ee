#pragma once

#include "DisplayFormat.h"
#include "Document.h"
#include "RowSpool.h"

#include <QFontMetricsF>
#include <QHash>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

namespace report {

class Report;
class DataPipeline;

// Lays a report's bands out on pages, one page per call, reading the pipelines forward as
// far as the page needs. What it keeps of a page is where the page begins (PageState); a
// page is drawn by laying it out again from there, so memory does not grow with what the
// pages hold, and "page n of m" is written with whatever total is known when it is drawn.
class ReportGenerator {
public:
    ReportGenerator(Report &report, Document &doc);
    ~ReportGenerator();

    // Lays out the next page; false once the last page has been laid out. With content, the
    // page is also drawn there as it is laid out, its "page n of m" reading the count so far.
    bool layOutNext(Page *content = nullptr);
    bool isComplete() const { return m_complete; }
    int pageCount() const { return int(m_pages.size()); }
    // The content of a page laid out already, its "page n of m" reading total pages.
    Page content(int pageIndex, int total);
    // A field of a row read so far, of the main pipeline or of the sub-report's. Throws
    // std::invalid_argument for a field the rows do not keep.
    QVariant value(bool sub, qint64 row, const QString &field) const;
    qint64 rowsRead(bool sub) const;
    // Memory held for pages laid out: their states and the index of the rows they read.
    qint64 stateBytes() const;

private:
    using Record = QVector<QVariant>;

    enum class Phase : quint8 {
        Detail,
        GroupStart,
        GroupDetail,
        GroupFooter,
        SummaryEvent,
        Summary,
        SubTitle,
        SubDetail,
        SubSummary,
        Done
    };
    // Where a page begins; with the rows already read, enough to lay the page out again.
    struct PageState {
        qint64 row = 0;         // main row the phase is at
        qint64 headerRow = -1;  // main row the page header prints; -1 for none
        qint64 lastPlaced = -1; // main row the page footer prints unless the page places another
        qint32 subRow = 0;      // sub-report row the phase is at
        // Captions as the band events had set them for the page header and footer
        // (indices into m_captionSets: events run once, when the page is first laid out).
        qint32 headerCaptions = -1;
        qint32 footerCaptions = -1;
        Phase phase = Phase::Detail;
        bool carried = false; // the phase continues after a page break
    };

    struct Item {
        const ItemDef *def = nullptr;
        int field = -1;
        DisplayFormat format;
        quint16 font = 0;
    };
    struct Band {
        const BandDef *def = nullptr;
        QVector<Item> items;
        double height() const { return def ? def->height : 0; }
    };

    Band compile(const BandDef &def, const QStringList &fields, QVector<int> *used);
    void keep(const QStringList &fields, QVector<int> *used) const; // the report's kept fields there are
    static int fieldIndex(const QStringList &fields, const QString &name);
    static Record read(const DataPipeline &pipeline, int fieldCount);
    void compileSubReport();

    // Lays out one page from its state and gives the state the next page starts from.
    PageState layOutPage(const PageState &start);
    bool step(PageState &s);
    bool stepDetail(PageState &s);
    bool stepGroupStart(PageState &s);
    bool stepGroupDetail(PageState &s);
    bool stepGroupFooter(PageState &s);
    bool stepSummary(PageState &s);
    bool stepSubReport(PageState &s);
    void nextInGroup(PageState &s);
    bool pageBreak(PageState &s, Phase phase, qint64 headerRow, bool carried = false);
    void readSubReport();

    bool hasRow(qint64 row);
    Record mainRow(qint64 row);
    Record subRow(qint64 row) const;
    qint64 groupEnd(qint64 first);
    bool continuesGroup(qint64 row); // row exists and is of the group of the row before

    bool fits(double height) const { return m_y + height <= m_bodyBottom + 1e-6; }
    double bodyHeight() const { return m_bodyBottom - m_bodyTop; }
    static double itemsExtent(const Band &band); // bottom of the band's lowest item, in mm
    void place(const Band &band, const Record &record, qint64 mainRow, double x = 0);
    // The band's height for this record: taller than designed when a wrapped text needs it.
    double heightOf(const Band &band, const Record &record) const;
    QStringList wrappedLines(const Item &item, const Record &record) const;
    QString textOf(const Item &item, const Record &record) const;
    // Records where a band printing a row landed, for hit-testing the page drawn.
    void mark(PageBand::Kind kind, qint64 row, double top, double bottom);
    void render(const Band &band, const Record &record, double x, double y);
    void renderItem(const Item &item, const Record &record, double x, double y);
    double measure(const QString &text, const FontSpec &font) const;
    // Runs a band event while generating; while drawing a page again, restores the captions
    // the event had set then. Gives the index of those captions.
    qint32 fire(const QString &eventName, qint32 captions);

    Report &m_report;
    const ReportLayout &m_layout;
    Document &m_doc;
    DataPipeline *m_main = nullptr;
    QStringList m_fields, m_subFields;
    QVector<int> m_kept, m_subKept; // the columns the spools keep
    int m_fieldCount = 0;
    bool m_mainRead = false; // every main row is in m_rows: the pipeline is not read again
    int m_breakIndex = -1;
    Band m_pageHeader, m_groupHeader, m_groupFooter, m_detail, m_summary, m_pageFooter;
    Band m_subTitle, m_subDetail, m_subSummary;
    int m_subFieldCount = 0;
    std::unique_ptr<RowSpool> m_rows;
    // Per main row: whether it starts a group. Groups are found without reading rows back.
    std::vector<bool> m_groupStarts;
    QVariant m_lastKey;
    std::unique_ptr<RowSpool> m_subRows;
    Record m_empty;

    std::vector<QHash<QString, QString>> m_captionSets; // each distinct set once
    qint32 m_summaryCaptions = -1;
    std::vector<PageState> m_pages; // where each page laid out so far begins
    PageState m_next;
    bool m_complete = false;

    // The page being laid out.
    Page *m_out = nullptr; // null while only measuring
    bool m_replaying = false;
    int m_pageNumber = 0;
    int m_total = 0;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    double m_footerTop = 0;
    bool m_bodyHasContent = false;
    qint64 m_lastPlaced = -1;
    DisplayFormat m_dateTimeFormat;
    // A font's metrics at the reference resolution, by the layout's font: resolving the font
    // again for every text measured cost more than the measuring.
    mutable QHash<const FontSpec *, QFontMetricsF> m_metrics;
};

} // namespace report
