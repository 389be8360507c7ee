/*
 * Walks the layout's bands and the two data pipelines and collects the printed lines of the
 * summary as data. bandsOf() works out which items of each band are numeric columns, left to
 * right; readDates() and readBySex() then read those fields at each row, and a total keeps the
 * values read at the last row it covers. Columns are matched by position between detail and total
 * bands, so their numbers must stand in the same order. read() finishes the date lines before it
 * reopens the summary by sex.
 */
#include "PrintedSummary.h"

#include "platform/report/DataPipeline.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/ReportLayout.h"

#include <algorithm>
#include <stdexcept>

namespace {

using report::BandDef;
using report::ItemDef;
using report::ItemKind;

QVector<ItemDef> itemsByLeft(const BandDef &band, ItemKind kind)
{
    QVector<ItemDef> items;
    for (const ItemDef &item : band.items)
        if (item.kind == kind)
            items << item;
    // The band's own item order need not follow the page; a stable sort keeps that order for items
    // with the same left edge.
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemDef &a, const ItemDef &b) { return a.rect.left() < b.rect.left(); });
    return items;
}

bool isNumber(const ItemDef &item)
{
    // An item without a format counts as text, whatever its field holds.
    return !item.format.isEmpty() && report::DisplayFormat(item.format).kind() == report::DisplayFormat::Kind::Number;
}

QVector<ItemDef> numbers(const BandDef &band)
{
    QVector<ItemDef> items = itemsByLeft(band, ItemKind::DataText);
    items.removeIf([](const ItemDef &item) { return !isNumber(item); });
    return items;
}

QString textField(const BandDef &band)
{
    for (const ItemDef &item : itemsByLeft(band, ItemKind::DataText))
        if (!isNumber(item))
            return item.field;
    return {};
}

QStringList labels(const BandDef &band)
{
    QStringList captions;
    for (const ItemDef &item : itemsByLeft(band, ItemKind::Label))
        if (!item.caption.isEmpty())
            captions << item.caption;
    return captions;
}

// The label printed in the largest type: the title of its band.
QString largestLabel(const BandDef &band)
{
    // The strict comparison keeps the first label when two share the largest size.
    const ItemDef *largest = nullptr;
    for (const ItemDef &item : band.items)
        if (item.kind == ItemKind::Label && (!largest || item.font.pointSize > largest->font.pointSize))
            largest = &item;
    return largest ? largest->caption : QString();
}

QVector<std::optional<double>> valuesOf(report::DataPipeline &pipeline, const QVector<ItemDef> &items)
{
    QVector<std::optional<double>> values;
    for (const ItemDef &item : items) {
        const QVariant value = pipeline.value(item.field);
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A null or non-numeric value becomes an empty entry rather than being skipped, so the
        // later values keep their column index.
        values << (value.isNull() || !ok ? std::nullopt : std::optional<double>(number));
    }
    return values;
}

QDate dateOf(const QVariant &value)
{
    // SQLite gives dates as ISO text.
    return value.metaType().id() == QMetaType::QDate ? value.toDate()
                                                     : QDate::fromString(value.toString().left(10), Qt::ISODate);
}

struct Bands {
    QString breakField;
    QString sexField;
    QVector<ItemDef> detail, dateTotal, grandTotal, bySex, bySexTotal;
};

Bands bandsOf(const report::ReportLayout &layout)
{
    // The code below takes the first group and dereferences subReport, so a layout lacking either
    // is refused here.
    if (layout.groups.isEmpty() || !layout.subReport)
        throw std::invalid_argument("the printed summary needs a date group and a summary by sex");
    const report::GroupDef &group = layout.groups.first();
    return {group.breakField,
            textField(layout.detail),
            numbers(layout.detail),
            numbers(group.footer),
            numbers(layout.summary),
            numbers(layout.subReport->detail),
            numbers(layout.subReport->summary)};
}

void readDates(PrintedSummary &out, const Bands &bands, report::DataPipeline &relatorio)
{
    // Holds the total of the date being read, replaced at each row. Rows dated 01/03, 01/03, 02/03
    // give two details, the total of 01/03, one detail, the total of 02/03 and then the grand
    // total.
    std::optional<PrintedSummary::Line> dateTotal;
    // Sized up front so that a report without rows still gets a grand total line with one empty
    // value per column.
    QVector<std::optional<double>> grand(bands.grandTotal.size());
    for (relatorio.first(); !relatorio.eof(); relatorio.next()) {
        const QDate date = dateOf(relatorio.value(bands.breakField));
        if (dateTotal && dateTotal->date != date)
            out.lines << *dateTotal;
        if (out.empresa.isEmpty())
            out.empresa = relatorio.value(QStringLiteral("P_EMPRESA")).toString();
        out.lines << PrintedSummary::Line{PrintedSummary::Kind::Detail, date,
                                          relatorio.value(bands.sexField).toString(),
                                          valuesOf(relatorio, bands.detail)};
        dateTotal
            = PrintedSummary::Line{PrintedSummary::Kind::DateTotal, date, {}, valuesOf(relatorio, bands.dateTotal)};
        grand = valuesOf(relatorio, bands.grandTotal);
    }
    // The last date has no following row to push its total out.
    if (dateTotal)
        out.lines << *dateTotal;
    out.lines << PrintedSummary::Line{PrintedSummary::Kind::GrandTotal, {}, {}, grand};
}

void readBySex(PrintedSummary &out, const Bands &bands, const QString &sexField, report::DataPipeline &porSexo)
{
    QVector<std::optional<double>> total(bands.bySexTotal.size());
    for (porSexo.first(); !porSexo.eof(); porSexo.next()) {
        out.lines << PrintedSummary::Line{
            PrintedSummary::Kind::BySex, {}, porSexo.value(sexField).toString(), valuesOf(porSexo, bands.bySex)};
        total = valuesOf(porSexo, bands.bySexTotal);
    }
    out.lines << PrintedSummary::Line{PrintedSummary::Kind::BySexTotal, {}, {}, total};
}

} // namespace

PrintedSummary PrintedSummary::read(const report::ReportLayout &layout, report::DataPipeline &relatorio,
                                    report::DataPipeline &porSexo, const std::function<void()> &reopenBySex,
                                    const QString &periodo)
{
    const Bands bands = bandsOf(layout);
    PrintedSummary out;
    out.title = largestLabel(layout.pageHeader);
    out.periodo = periodo;
    // The leftmost label of the group header heads the sex column and the others head the numbers;
    // value(0) gives an empty text when there are no labels.
    const QStringList headings = labels(layout.groups.first().header);
    out.sexCaption = headings.value(0);
    out.captions = headings.mid(1);
    out.grandTotalCaption = labels(layout.summary).value(0);
    out.bySexTitle = largestLabel(layout.subReport->title);
    for (const ItemDef &item : bands.detail) {
        out.pictures << item.format;
        out.fields << item.field;
    }
    readDates(out, bands, relatorio);
    reopenBySex();
    readBySex(out, bands, textField(layout.subReport->detail), porSexo);
    return out;
}

double PrintedSummary::asPrinted(double value, const QString &picture)
{
    // The report's own formatting decides the digits; the C locale reads them back.
    QString text = report::DisplayFormat(picture, QLocale::c()).format(value);
    text.remove(QLatin1Char(','));
    return text.toDouble();
}
