#pragma once

#include <QColor>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QVector>

#include <optional>

namespace report {

// The declarative description of a banded report. All positions are millimetres from the
// top left of the band, inside the page margins. Nothing here knows about data or devices.

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;
    bool operator==(const FontSpec &) const = default;
};

enum class ItemKind { Label, DataText, Line, SystemVariable };
enum class SystemVariableKind { PrintDateTime, PageNofM, PageNumber };

struct ItemDef {
    ItemKind kind = ItemKind::Label;
    QString name;
    QRectF rect; // mm; a text's height 0 means one line of its font
    FontSpec font;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString caption;          // label
    QString field;            // data text
    QString format;           // data text, system variable: picture syntax
    double lineWeight = 0.75; // line, in points
    bool autoSize = false;    // the box grows to its text's width
    bool wordWrap = false;    // data text on several lines, broken at words; the band stretches
    SystemVariableKind variable = SystemVariableKind::PrintDateTime;
};

struct BandDef {
    QString name;
    double height = 0;   // mm; the summary may grow past it
    QString beforePrint; // event name, bound by the report's owner
    QVector<ItemDef> items;
    bool isEmpty() const { return height <= 0 && items.isEmpty(); }
};

struct SubReportDef {
    QString name;
    QString pipeline;
    double left = 0;
    double top = 0;
    double width = 0;
    BandDef title;
    BandDef detail;
    BandDef summary;
};

struct GroupDef {
    QString name;
    QString breakField;
    bool keepTogether = true;   // move a group that fits a page to the next page instead of splitting it
    bool reprintHeader = false; // repeat the header when a group too long for a page continues
    BandDef header;
    BandDef footer;
};

struct PageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    double marginLeft = 6.35;
    double marginTop = 6.35;
    double marginRight = 6.35;
    double marginBottom = 6.35;

    QSizeF paperSize() const; // mm, oriented
    double printableWidth() const { return paperSize().width() - marginLeft - marginRight; }
    double printableHeight() const { return paperSize().height() - marginTop - marginBottom; }
};

struct ReportLayout {
    QString name;
    PageSetup page;
    QString pipeline;
    BandDef pageHeader;
    QVector<GroupDef> groups; // outermost first; one level is what the engine paginates
    BandDef detail;
    BandDef summary;
    std::optional<SubReportDef> subReport; // held by the summary band
    BandDef pageFooter;
};

} // namespace report
