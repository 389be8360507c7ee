#include "ReportGenerator.h"

#include "DataPipeline.h"
#include "PagePainter.h"
#include "Report.h"

#include <QFontMetricsF>
#include <QImage>

#include <stdexcept>

namespace report {

namespace {
constexpr double ReferenceDpi = 1200.0;

double lineHeight(const FontSpec &font)
{
    return font.pointSize / 72.0 * 25.4 * 1.2;
}
} // namespace

ReportGenerator::ReportGenerator(Report &report)
    : m_report(report), m_layout(report.layout()),
      m_dateTimeFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss"), report.locale())
{
    m_doc.page = m_layout.page;
    const QSizeF paper = m_layout.page.paperSize();
    m_bodyTop = m_layout.page.marginTop + m_layout.pageHeader.height;
    m_footerTop = paper.height() - m_layout.page.marginBottom - m_layout.pageFooter.height;
    m_bodyBottom = m_footerTop;
    if (m_bodyBottom - m_bodyTop <= 0)
        throw std::runtime_error("page header and footer leave no room for the body");
}

ReportGenerator::Band ReportGenerator::compile(const BandDef &def, const QStringList &fields)
{
    Band band;
    band.def = &def;
    for (const ItemDef &d : def.items) {
        Item item;
        item.def = &d;
        item.font = m_doc.fontIndex(d.font);
        if (d.kind == ItemKind::DataText) {
            for (int i = 0; i < fields.size(); ++i) {
                if (fields[i].compare(d.field, Qt::CaseInsensitive) == 0) {
                    item.field = i;
                    break;
                }
            }
            if (item.field < 0)
                throw std::runtime_error(QStringLiteral("%1: campo %2 inexistente")
                                             .arg(d.name, d.field).toStdString());
        }
        item.format = DisplayFormat(d.format, m_report.locale());
        band.items.append(item);
    }
    return band;
}

ReportGenerator::Record ReportGenerator::read(const DataPipeline &pipeline, int fieldCount)
{
    Record r(fieldCount);
    for (int i = 0; i < fieldCount; ++i)
        r[i] = pipeline.value(i);
    return r;
}

Document ReportGenerator::run()
{
    m_doc.generatedAt = QDateTime::currentDateTime();
    DataPipeline *main = m_report.pipeline(m_layout.pipeline);
    if (!main)
        throw std::runtime_error(QStringLiteral("relatório %1 sem dados (%2)")
                                     .arg(m_layout.name, m_layout.pipeline).toStdString());
    const QStringList fields = main->fieldNames();
    m_empty = Record(fields.size());
    m_pageHeader = compile(m_layout.pageHeader, fields);
    m_pageFooter = compile(m_layout.pageFooter, fields);
    m_detail = compile(m_layout.detail, fields);
    m_summary = compile(m_layout.summary, fields);
    if (!m_layout.groups.isEmpty()) {
        m_groupHeader = compile(m_layout.groups.first().header, fields);
        m_groupFooter = compile(m_layout.groups.first().footer, fields);
    }

    main->first();
    m_lastPlaced = main->eof() ? m_empty : read(*main, int(fields.size()));
    startPage(m_lastPlaced);
    if (m_layout.groups.isEmpty())
        placeDetails(*main, int(fields.size()));
    else
        placeGroups(*main, int(fields.size()));
    placeSummary(m_lastPlaced);
    finishPage();
    resolvePageNumbers();
    return std::move(m_doc);
}

void ReportGenerator::placeDetails(DataPipeline &main, int fieldCount)
{
    for (; !main.eof(); main.next()) {
        const Record row = read(main, fieldCount);
        if (!fits(heightOf(m_detail, row)) && m_bodyHasContent)
            newPage(row);
        const double top = m_y;
        place(m_detail, row);
        mark(PageBand::Detail, m_rowsRead++, top, m_y);
    }
}

void ReportGenerator::placeGroups(DataPipeline &main, int fieldCount)
{
    const QString breakField = m_layout.groups.first().breakField;
    int breakIndex = -1;
    const QStringList fields = main.fieldNames();
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].compare(breakField, Qt::CaseInsensitive) == 0)
            breakIndex = i;
    }
    if (breakIndex < 0)
        throw std::runtime_error(QStringLiteral("grupo sem o campo %1").arg(breakField).toStdString());
    QVector<Record> rows;
    while (!main.eof()) {
        rows.clear();
        const QVariant key = main.value(breakIndex);
        for (; !main.eof() && main.value(breakIndex) == key; main.next())
            rows.append(read(main, fieldCount));
        placeGroup(rows, m_rowsRead);
        m_rowsRead += int(rows.size());
    }
}

void ReportGenerator::placeGroup(const QVector<Record> &rows, int firstRow)
{
    const GroupDef &group = m_layout.groups.first();
    const double whole = m_groupHeader.height() + rows.size() * m_detail.height() + m_groupFooter.height();
    if (group.keepTogether && !fits(whole) && m_bodyHasContent && whole <= bodyHeight())
        newPage(rows.first());
    // A header is never left alone at the bottom of a page.
    if (!fits(m_groupHeader.height() + m_detail.height()) && m_bodyHasContent)
        newPage(rows.first());
    place(m_groupHeader, rows.first());
    int row = firstRow;
    for (const Record &record : rows) {
        if (!fits(m_detail.height()))
            continueGroup(group, record);
        const double top = m_y;
        place(m_detail, record);
        mark(PageBand::Detail, row++, top, m_y);
    }
    // A carried-over footer gets its header too: totals of a date never stand without the date.
    if (!fits(m_groupFooter.height()))
        continueGroup(group, rows.last());
    const double top = m_y;
    place(m_groupFooter, rows.last());
    mark(PageBand::GroupFooter, row - 1, top, m_y);
}

void ReportGenerator::continueGroup(const GroupDef &group, const Record &record)
{
    newPage(record);
    if (group.reprintHeader)
        place(m_groupHeader, record);
}

void ReportGenerator::placeSummary(const Record &last)
{
    m_report.fire(m_layout.summary.beforePrint);
    if (!m_layout.subReport) {
        if (!fits(m_summary.height()) && m_bodyHasContent)
            newPage(last);
        const double top = m_y;
        place(m_summary, last);
        mark(PageBand::Summary, m_rowsRead - 1, top, m_y);
        return;
    }
    const SubReportDef &sub = *m_layout.subReport;
    DataPipeline *pipe = m_report.pipeline(sub.pipeline);
    if (!pipe)
        throw std::runtime_error(QStringLiteral("sub-relatório %1 sem dados (%2)")
                                     .arg(sub.name, sub.pipeline).toStdString());
    const QStringList fields = pipe->fieldNames();
    const Band title = compile(sub.title, fields);
    const Band detail = compile(sub.detail, fields);
    const Band summary = compile(sub.summary, fields);
    QVector<Record> rows;
    for (pipe->first(); !pipe->eof(); pipe->next())
        rows.append(read(*pipe, int(fields.size())));
    const Record subLast = rows.isEmpty() ? Record(fields.size()) : rows.last();

    const double content = title.height() + rows.size() * detail.height() + summary.height();
    const double whole = std::max(m_summary.height(), sub.top + content);
    // The band moves to a new page when it fits there whole, and also when it is longer than
    // a page but its own items would run into the page footer here.
    if (!fits(whole) && m_bodyHasContent && (whole <= bodyHeight() || !fits(itemsExtent(m_summary))))
        newPage(last);
    const double bandTop = m_y;
    render(m_summary, last, 0, bandTop);
    // The band's own line of totals stands above its sub-report.
    mark(PageBand::Summary, m_rowsRead - 1, bandTop, bandTop + sub.top);
    m_bodyHasContent = true;
    const int subLastRow = int(rows.size()) - 1;
    if (fits(whole)) {
        // The summary stretches over its sub-report in one piece.
        double y = bandTop + sub.top;
        render(title, subLast, sub.left, y);
        y += title.height();
        for (int i = 0; i < rows.size(); ++i) {
            render(detail, rows.at(i), sub.left, y);
            mark(PageBand::SubDetail, i, y, y + detail.height());
            y += detail.height();
        }
        render(summary, subLast, sub.left, y);
        mark(PageBand::SubSummary, subLastRow, y, y + summary.height());
        m_y = bandTop + whole;
        return;
    }
    // Longer than a page: the sub-report's bands continue on the following pages.
    m_y = bandTop + sub.top;
    if (!fits(title.height()))
        newPage(last);
    place(title, subLast, sub.left, false);
    for (int i = 0; i < rows.size(); ++i) {
        if (!fits(detail.height()))
            newPage(last);
        const double top = m_y;
        place(detail, rows.at(i), sub.left, false);
        mark(PageBand::SubDetail, i, top, m_y);
    }
    if (!fits(summary.height()))
        newPage(last);
    const double top = m_y;
    place(summary, subLast, sub.left, false);
    mark(PageBand::SubSummary, subLastRow, top, m_y);
}

void ReportGenerator::mark(PageBand::Kind kind, int row, double top, double bottom)
{
    if (row >= 0)
        m_doc.pages.back().bands.append(PageBand{float(top), float(bottom), kind, qint32(row)});
}

double ReportGenerator::itemsExtent(const Band &band)
{
    double bottom = 0;
    for (const Item &item : band.items) {
        const ItemDef &d = *item.def;
        const double height = d.kind == ItemKind::Line || d.rect.height() > 0 ? d.rect.height() : lineHeight(d.font);
        bottom = std::max(bottom, d.rect.top() + height);
    }
    return bottom;
}

double ReportGenerator::heightOf(const Band &band, const Record &record) const
{
    double height = band.height();
    for (const Item &item : band.items) {
        if (item.def->wordWrap) {
            const double lines = double(std::max<qsizetype>(1, wrappedLines(item, record).size()));
            height = std::max(height, item.def->rect.top() + lines * lineHeight(item.def->font));
        }
    }
    return height;
}

QString ReportGenerator::textOf(const Item &item, const Record &record) const
{
    return item.field >= 0 && item.field < record.size() ? item.format.format(record[item.field]) : QString();
}

// Lines broken at blanks only (a word wider than the box keeps a line of its own); the
// text's own line breaks and empty lines stay.
QStringList ReportGenerator::wrappedLines(const Item &item, const Record &record) const
{
    const double width = item.def->rect.width();
    QStringList lines;
    QString text = textOf(item, record);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const QString &paragraph : text.split(QLatin1Char('\n'))) {
        QString line;
        for (const QString &word : paragraph.split(QLatin1Char(' '))) {
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && measure(candidate, item.def->font) > width) {
                lines.append(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        lines.append(line);
    }
    return lines;
}

void ReportGenerator::place(const Band &band, const Record &record, double x, bool mainRecord)
{
    render(band, record, x, m_y);
    m_y += heightOf(band, record);
    m_bodyHasContent = true;
    // The page footer reads the main pipeline's fields; a sub-report row has others.
    if (mainRecord)
        m_lastPlaced = record;
}

void ReportGenerator::startPage(const Record &record)
{
    m_doc.pages.emplace_back();
    if (m_report.m_progress)
        m_report.m_progress(m_doc.pageCount());
    m_report.fire(m_layout.pageHeader.beforePrint);
    render(m_pageHeader, record, 0, m_layout.page.marginTop);
    m_y = m_bodyTop;
    m_bodyHasContent = false;
}

void ReportGenerator::finishPage()
{
    m_report.fire(m_layout.pageFooter.beforePrint);
    render(m_pageFooter, m_lastPlaced, 0, m_footerTop);
}

void ReportGenerator::newPage(const Record &record)
{
    finishPage();
    startPage(record);
}

void ReportGenerator::render(const Band &band, const Record &record, double x, double y)
{
    for (const Item &item : band.items)
        renderItem(item, record, x, y);
}

void ReportGenerator::renderItem(const Item &item, const Record &record, double x, double y)
{
    const ItemDef &d = *item.def;
    Page &page = m_doc.pages.back();
    const QPointF at(m_layout.page.marginLeft + x + d.rect.left(), y + d.rect.top());
    if (d.kind == ItemKind::Line) {
        const QPointF end = d.rect.height() > 0 && d.rect.width() <= 0 ? at + QPointF(0, d.rect.height())
                                                                        : at + QPointF(d.rect.width(), 0);
        page.lines.append(PageLine{QLineF(at, end), float(d.lineWeight)});
        return;
    }
    if (d.wordWrap) {
        const double step = lineHeight(d.font);
        const QStringList lines = wrappedLines(item, record);
        for (qsizetype i = 0; i < lines.size(); ++i)
            page.texts.append(PageText{QRectF(at + QPointF(0, double(i) * step), QSizeF(d.rect.width(), step)),
                                       lines.at(i), item.font, quint16(d.alignment)});
        return;
    }
    QString text;
    switch (d.kind) {
    case ItemKind::Label: {
        const QString changed = m_report.caption(d.name);
        text = changed.isNull() ? d.caption : changed;
        break;
    }
    case ItemKind::DataText:
        text = textOf(item, record);
        break;
    case ItemKind::SystemVariable:
        if (d.variable == SystemVariableKind::PageNofM) {
            m_pageNumberTexts.append({m_doc.pageCount() - 1, int(page.texts.size())});
        } else if (d.variable == SystemVariableKind::PageNumber) {
            text = QString::number(m_doc.pageCount());
        } else {
            text = (d.format.isEmpty() ? m_dateTimeFormat : item.format).format(m_doc.generatedAt);
        }
        break;
    case ItemKind::Line:
        break;
    }
    const double width = d.autoSize ? std::max(d.rect.width(), measure(text, d.font)) : d.rect.width();
    const double height = d.rect.height() > 0 ? d.rect.height() : lineHeight(d.font);
    page.texts.append(PageText{QRectF(at, QSizeF(width, height)), text, item.font, quint16(d.alignment)});
}

double ReportGenerator::measure(const QString &text, const FontSpec &font) const
{
    static QImage reference = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(int(ReferenceDpi / 0.0254));
        img.setDotsPerMeterY(int(ReferenceDpi / 0.0254));
        return img;
    }();
    const QFontMetricsF metrics(PagePainter::font(font, font.pointSize), &reference);
    return metrics.horizontalAdvance(text) / reference.logicalDpiX() * 25.4;
}

void ReportGenerator::resolvePageNumbers()
{
    const int count = m_doc.pageCount();
    for (const auto &[pageIndex, textIndex] : m_pageNumberTexts)
        m_doc.pages[size_t(pageIndex)].texts[textIndex].text = Report::pageNofM(pageIndex + 1, count);
}

} // namespace report
