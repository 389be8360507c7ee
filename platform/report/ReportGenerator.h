#pragma once

#include "DisplayFormat.h"
#include "Document.h"

#include <QVariant>
#include <QVector>

namespace report {

class Report;
class DataPipeline;

// Lays a report's bands out on pages. One pass places every band and caches the pages;
// a second pass over the cached pages fills in "page n of m" once the count is known, so
// the first page already carries the total.
class ReportGenerator {
public:
    explicit ReportGenerator(Report &report);
    Document run();

private:
    using Record = QVector<QVariant>;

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

    Band compile(const BandDef &def, const QStringList &fields);
    static Record read(const DataPipeline &pipeline, int fieldCount);

    void startPage(const Record &record);
    void finishPage();
    void newPage(const Record &record);
    bool fits(double height) const { return m_y + height <= m_bodyBottom + 1e-6; }
    double bodyHeight() const { return m_bodyBottom - m_bodyTop; }
    static double itemsExtent(const Band &band); // bottom of the band's lowest item, in mm
    void place(const Band &band, const Record &record, double x = 0, bool mainRecord = true);
    // The band's height for this record: taller than designed when a wrapped text needs it.
    double heightOf(const Band &band, const Record &record) const;
    QStringList wrappedLines(const Item &item, const Record &record) const;
    QString textOf(const Item &item, const Record &record) const;
    void render(const Band &band, const Record &record, double x, double y);
    void renderItem(const Item &item, const Record &record, double x, double y);
    double measure(const QString &text, const FontSpec &font) const;

    void placeGroups(DataPipeline &main, int fieldCount);
    void placeDetails(DataPipeline &main, int fieldCount);
    void placeGroup(const QVector<Record> &rows, int firstRow);
    void continueGroup(const GroupDef &group, const Record &record);
    void placeSummary(const Record &last);
    void resolvePageNumbers();
    void mark(PageBand::Kind kind, int row, double top, double bottom);

    Report &m_report;
    const ReportLayout &m_layout;
    Document m_doc;
    Band m_pageHeader, m_groupHeader, m_groupFooter, m_detail, m_summary, m_pageFooter;
    Record m_lastPlaced;
    int m_rowsRead = 0; // rows of the main pipeline placed so far
    Record m_empty;
    double m_y = 0;
    double m_bodyTop = 0;
    double m_bodyBottom = 0;
    double m_footerTop = 0;
    bool m_bodyHasContent = false;
    QVector<QPair<int, int>> m_pageNumberTexts; // page index, text index
    DisplayFormat m_dateTimeFormat;
};

} // namespace report
