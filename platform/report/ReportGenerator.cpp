/*
 * Breaks a banded report into pages with a small state machine. layOutNext() stores the state a
 * page begins in, layOutPage() calls step() until a band no longer fits or the report ends, and
 * the state left over starts the next page. Rows go from the pipelines into spools as they are
 * first needed, so content() can run the same steps again from a stored state without touching the
 * pipelines or firing events. Both passes share the cursor m_y, the last row placed and the output
 * page m_out, which layOutPage() and its callers set up anew for each page. A replay must take the
 * same break decisions as the first pass, so these depend on the layout, the spooled rows and the
 * stored state, not on whether anything is drawn.
 */
#include "ReportGenerator.h"

#include "DataPipeline.h"
#include "PagePainter.h"
#include "Report.h"

#include <QImage>

#include <stdexcept>

namespace report {

namespace {
constexpr double ReferenceDpi = 1200.0;

// Height of one text line in millimetres, with 1.2 as the line spacing: a 10-point font gives 10 /
// 72 * 25.4 * 1.2 = 4.23.
double lineHeight(const FontSpec &font)
{
    return font.pointSize / 72.0 * 25.4 * 1.2;
}
} // namespace

// The compiled bands point into the report's layout, so that layout must stay in place and
// unchanged while the generator lives. The order matters: compiling the bands collects the columns
// the spool is created with, and both the spool and the break column must be ready before
// hasRow(0) reads the first row.
ReportGenerator::ReportGenerator(Report &report, Document &doc)
    : m_report(report),
      m_layout(report.layout()),
      m_doc(doc),
      m_dateTimeFormat(QStringLiteral("dd/mm/yyyy hh:nn:ss"), report.locale())
{
    m_doc.page = m_layout.page;
    const QSizeF paper = m_layout.page.paperSize();
    m_bodyTop = m_layout.page.marginTop + m_layout.pageHeader.height;
    m_footerTop = paper.height() - m_layout.page.marginBottom - m_layout.pageFooter.height;
    m_bodyBottom = m_footerTop;
    // With paper 297 high, margins of 10, a header of 20 and a footer of 15, the body runs from 30
    // to 272.
    if (m_bodyBottom - m_bodyTop <= 0)
        throw std::runtime_error("page header and footer leave no room for the body");

    m_main = m_report.pipeline(m_layout.pipeline);
    if (!m_main)
        throw std::runtime_error(
            QStringLiteral("relatório %1 sem dados (%2)").arg(m_layout.name, m_layout.pipeline).toStdString());
    m_fields = m_main->fieldNames();
    const QStringList &fields = m_fields;
    m_fieldCount = int(fields.size());
    m_empty = Record(m_fieldCount);
    // Gathers the columns that bands print, that the group breaks on and that the report asks to
    // keep; value() refuses the others.
    QVector<int> used;
    m_pageHeader = compile(m_layout.pageHeader, fields, &used);
    m_pageFooter = compile(m_layout.pageFooter, fields, &used);
    m_detail = compile(m_layout.detail, fields, &used);
    m_summary = compile(m_layout.summary, fields, &used);
    if (!m_layout.groups.isEmpty()) {
        m_groupHeader = compile(m_layout.groups.first().header, fields, &used);
        m_groupFooter = compile(m_layout.groups.first().footer, fields, &used);
        const QString breakField = m_layout.groups.first().breakField;
        m_breakIndex = fieldIndex(fields, breakField);
        if (m_breakIndex < 0)
            throw std::runtime_error(QStringLiteral("grupo sem o campo %1").arg(breakField).toStdString());
        if (!used.contains(m_breakIndex))
            used.append(m_breakIndex);
    }
    keep(fields, &used);
    m_kept = used;
    m_rows = std::make_unique<RowSpool>(m_fieldCount, used);

    m_main->first();
    m_next.phase = m_layout.groups.isEmpty() ? Phase::Detail : Phase::GroupStart;
    // The first page's header prints row 0, so that row is read here already. With no rows, -1
    // makes header and footer print from an empty record.
    m_next.headerRow = m_next.lastPlaced = hasRow(0) ? 0 : -1;
}

ReportGenerator::~ReportGenerator() = default;

// Names match without regard to case, the first match wins, and -1 means there is none.
int ReportGenerator::fieldIndex(const QStringList &fields, const QString &name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// A name this pipeline lacks is skipped rather than refused, because the same list is applied to
// the main pipeline and to the sub-report's. A field that a band prints is treated more strictly:
// compile() throws when it is missing.
void ReportGenerator::keep(const QStringList &fields, QVector<int> *used) const
{
    for (const QString &kept : m_report.keptFields()) {
        const int index = fieldIndex(fields, kept);
        if (index >= 0 && !used->contains(index))
            used->append(index);
    }
}

// Resolves field names to column indices and fonts to document indices once, so that printing a
// row needs no lookup by name. The band keeps pointers to its definitions, not copies.
ReportGenerator::Band ReportGenerator::compile(const BandDef &def, const QStringList &fields, QVector<int> *used)
{
    Band band;
    band.def = &def;
    for (const ItemDef &d : def.items) {
        Item item;
        item.def = &d;
        item.font = m_doc.fontIndex(d.font);
        if (d.kind == ItemKind::DataText) {
            item.field = fieldIndex(fields, d.field);
            if (item.field < 0)
                throw std::runtime_error(QStringLiteral("%1: campo %2 inexistente").arg(d.name, d.field).toStdString());
            if (!used->contains(item.field))
                used->append(item.field);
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

// Reads forward just far enough to answer: with 3 rows spooled, hasRow(4) reads rows 3 and 4, or
// stops at the end of the data. A negative row reads nothing and gives false. The end is noticed
// when a row past the last one is asked for.
bool ReportGenerator::hasRow(qint64 row)
{
    // Once the rows have all been read the pipeline may serve another generation.
    while (!m_mainRead && m_rows->count() <= row) {
        if (m_main->eof()) {
            m_mainRead = true;
            break;
        }
        const Record record = read(*m_main, m_fieldCount);
        m_rows->append(record);
        if (m_breakIndex >= 0) {
            // Gets one entry per spooled row, so that it can be indexed by row number. Keys 5, 5,
            // 7 give true, false, true.
            m_groupStarts.push_back(m_groupStarts.empty() || record.at(m_breakIndex) != m_lastKey);
            m_lastKey = record.at(m_breakIndex);
        }
        m_main->next();
    }
    return row >= 0 && row < m_rows->count();
}

// A row that does not exist, such as -1, gives a record of null values, so the band still prints
// its fixed items.
ReportGenerator::Record ReportGenerator::mainRow(qint64 row)
{
    return hasRow(row) ? m_rows->at(row) : m_empty;
}

// Reads nothing from the pipeline, as readSubReport() spools the sub-report's rows all at once. A
// row out of range gives a record of nulls; callers rely on this when they ask for the last row of
// an empty sub-report.
ReportGenerator::Record ReportGenerator::subRow(qint64 row) const
{
    if (m_subRows && row >= 0 && row < m_subRows->count())
        return m_subRows->at(row);
    return Record(m_subFieldCount);
}

// Meant for grouped layouts, since m_groupStarts stays empty without a break field. hasRow() must
// come before the indexing because it is what adds the row's entry.
bool ReportGenerator::continuesGroup(qint64 row)
{
    return row > 0 && hasRow(row) && !m_groupStarts[size_t(row)];
}

// Gives the row after the group's last one: for keys A, A, A, B and first = 0 the result is 3.
// Finding it reads the whole group and one row beyond into the spool.
qint64 ReportGenerator::groupEnd(qint64 first)
{
    qint64 end = first + 1;
    while (continuesGroup(end))
        ++end;
    return end;
}

QVariant ReportGenerator::value(bool sub, qint64 row, const QString &field) const
{
    const RowSpool *rows = sub ? m_subRows.get() : m_rows.get();
    if (!rows)
        return QVariant();
    // A name the statement lost or the report stopped keeping would read as null, and a
    // caller would act on a wrong value without knowing.
    const int index = fieldIndex(sub ? m_subFields : m_fields, field);
    // The field is checked before the row, so a field that is not kept throws even for a row out
    // of range, which by itself would give a null value.
    if (index < 0 || !(sub ? m_subKept : m_kept).contains(index))
        throw std::invalid_argument(QStringLiteral("As linhas do relatório %1 não guardam o campo %2.")
                                        .arg(m_layout.name, field)
                                        .toStdString());
    if (row < 0 || row >= rows->count())
        return QVariant();
    return rows->at(row).at(index);
}

qint64 ReportGenerator::rowsRead(bool sub) const
{
    const RowSpool *rows = sub ? m_subRows.get() : m_rows.get();
    return rows ? rows->count() : 0;
}

qint64 ReportGenerator::stateBytes() const
{
    // The group starts are a vector of bits, hence the division by 8.
    return qint64(m_pages.capacity() * sizeof(PageState)) + m_rows->count() * RowSpool::IndexBytesPerRow
           + qint64(m_groupStarts.capacity() / 8) + (m_subRows ? m_subRows->count() * RowSpool::IndexBytesPerRow : 0);
}

// A negative index during a replay leaves the captions as they are.
qint32 ReportGenerator::fire(const QString &eventName, qint32 captions)
{
    if (m_replaying) {
        if (captions >= 0)
            m_report.setCaptions(m_captionSets[size_t(captions)]);
        return captions;
    }
    m_report.fire(eventName);
    QHash<QString, QString> current = m_report.captions();
    // Compares with the newest set alone, so a set that returns after a different one is stored
    // again: captions A, A, B, A give the indices 0, 0, 1, 2.
    if (m_captionSets.empty() || m_captionSets.back() != current)
        m_captionSets.push_back(std::move(current));
    return qint32(m_captionSets.size() - 1);
}

bool ReportGenerator::layOutNext(Page *content)
{
    if (m_complete)
        return false;
    // The page is added before it is laid out because layOutPage() writes the caption indices into
    // m_pages.back() and the page number is taken from the count.
    m_pages.push_back(m_next);
    m_report.reportProgress(pageCount());
    m_out = content;
    m_replaying = false;
    m_pageNumber = pageCount();
    m_total = pageCount();
    try {
        m_next = layOutPage(m_pages.back());
    } catch (...) {
        m_out = nullptr;
        // m_next is assigned only when the layout succeeds, so after a failure it still describes
        // this page, and the page count is what it was before the call.
        m_pages.pop_back();
        throw;
    }
    m_out = nullptr;
    // The returned state began as a copy of this page's, caption index included, but no event of
    // the next page has fired yet.
    m_next.headerCaptions = m_next.footerCaptions = -1;
    m_complete = m_next.phase == Phase::Done;
    return true;
}

// An index outside the pages laid out gives an empty page. The state returned by the replay is
// dropped, since the next page's start is already stored, and m_replaying stays set until
// layOutNext() clears it.
Page ReportGenerator::content(int pageIndex, int total)
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return {};
    Page page;
    m_out = &page;
    m_replaying = true;
    m_pageNumber = pageIndex + 1;
    m_total = total;
    // Drawing a page again leaves the report's captions as the generation left them.
    const QHash<QString, QString> captions = m_report.captions();
    try {
        layOutPage(m_pages[size_t(pageIndex)]);
    } catch (...) {
        m_out = nullptr;
        m_report.setCaptions(captions);
        throw;
    }
    m_out = nullptr;
    m_report.setCaptions(captions);
    return page;
}

// Header, body and footer run in this order because each event changes captions for what is drawn
// after it, and because the footer prints the last row the body placed. Starting from
// start.lastPlaced gives the footer a row even on a page that places none, such as one holding
// just sub-report bands.
ReportGenerator::PageState ReportGenerator::layOutPage(const PageState &start)
{
    m_lastPlaced = start.lastPlaced;
    const qint32 headerCaptions = fire(m_layout.pageHeader.beforePrint, start.headerCaptions);
    if (!m_replaying)
        m_pages.back().headerCaptions = headerCaptions;
    render(m_pageHeader, mainRow(start.headerRow), 0, m_layout.page.marginTop);
    m_y = m_bodyTop;
    m_bodyHasContent = false;
    PageState s = start;
    // Each step either places a band, changes phase or reports a full page, in which case s
    // already holds the start of the next page.
    while (s.phase != Phase::Done && step(s)) {}
    const qint32 footerCaptions = fire(m_layout.pageFooter.beforePrint, start.footerCaptions);
    if (!m_replaying)
        m_pages.back().footerCaptions = footerCaptions;
    render(m_pageFooter, mainRow(m_lastPlaced), 0, m_footerTop);
    return s;
}

// One placement; false when the page is full and s is where the next page begins.
bool ReportGenerator::step(PageState &s)
{
    switch (s.phase) {
    case Phase::Detail:
        return stepDetail(s);
    case Phase::GroupStart:
        return stepGroupStart(s);
    case Phase::GroupDetail:
        return stepGroupDetail(s);
    case Phase::GroupFooter:
        return stepGroupFooter(s);
    case Phase::SummaryEvent:
        // The event has a phase of its own so that it does not fire again when the summary moves
        // to the next page. This phase is reached when hasRow() finds no further row, so the main
        // pipeline has been read to its end before the handler runs.
        m_summaryCaptions = fire(m_layout.summary.beforePrint, m_summaryCaptions);
        // A replay uses the sub-report rows already spooled; by then their pipeline may stand
        // elsewhere.
        if (!m_replaying)
            readSubReport();
        s.phase = Phase::Summary;
        return true;
    case Phase::Summary:
        return stepSummary(s);
    case Phase::SubTitle:
    case Phase::SubDetail:
    case Phase::SubSummary:
        return stepSubReport(s);
    case Phase::Done:
        break;
    }
    return false;
}

// Records where the next page begins and returns false, so that a step can return this result
// directly as its page-full answer.
bool ReportGenerator::pageBreak(PageState &s, Phase phase, qint64 headerRow, bool carried)
{
    s.phase = phase;
    s.headerRow = headerRow;
    s.lastPlaced = m_lastPlaced;
    s.carried = carried;
    return false;
}

bool ReportGenerator::stepDetail(PageState &s)
{
    if (!hasRow(s.row)) {
        s.phase = Phase::SummaryEvent;
        return true;
    }
    const Record row = mainRow(s.row);
    // A row taller than the whole body is still placed when the page is empty. Without the check
    // for content it would ask for a new page forever.
    if (!fits(heightOf(m_detail, row)) && m_bodyHasContent)
        return pageBreak(s, Phase::Detail, s.row);
    const double top = m_y;
    place(m_detail, row, s.row);
    mark(PageBand::Detail, s.row, top, m_y);
    ++s.row;
    return true;
}

bool ReportGenerator::stepGroupStart(PageState &s)
{
    if (!hasRow(s.row)) {
        s.phase = Phase::SummaryEvent;
        return true;
    }
    const GroupDef &group = m_layout.groups.first();
    const qint64 rows = groupEnd(s.row) - s.row;
    // Keeping a group together pays off only if it fits on one page. With a body of 200, header
    // 10, rows of 5 and footer 8, a group of 30 rows needs 168 and moves when just 150 are left;
    // one of 40 rows needs 218 and starts here, to be split.
    const double whole = m_groupHeader.height() + double(rows) * m_detail.height() + m_groupFooter.height();
    if (group.keepTogether && !fits(whole) && m_bodyHasContent && whole <= bodyHeight())
        return pageBreak(s, Phase::GroupStart, s.row);
    // A header is never left alone at the bottom of a page.
    if (!fits(m_groupHeader.height() + m_detail.height()) && m_bodyHasContent)
        return pageBreak(s, Phase::GroupStart, s.row);
    place(m_groupHeader, mainRow(s.row), s.row);
    s.phase = Phase::GroupDetail;
    s.carried = false;
    return true;
}

bool ReportGenerator::stepGroupDetail(PageState &s)
{
    const Record row = mainRow(s.row);
    // A carried row is the first thing on its page and is placed without a fit test, which
    // guarantees progress. The reprinted header takes its values from this row, not from the first
    // row of the group.
    if (s.carried) {
        if (m_layout.groups.first().reprintHeader)
            place(m_groupHeader, row, s.row);
    } else if (!fits(m_detail.height())) {
        return pageBreak(s, Phase::GroupDetail, s.row, true);
    }
    s.carried = false;
    const double top = m_y;
    place(m_detail, row, s.row);
    mark(PageBand::Detail, s.row, top, m_y);
    nextInGroup(s);
    return true;
}

// On the group's last row s.row does not move, because the footer prints that row;
// stepGroupFooter() then advances to the next group.
void ReportGenerator::nextInGroup(PageState &s)
{
    if (continuesGroup(s.row + 1))
        ++s.row;
    else
        s.phase = Phase::GroupFooter;
}

bool ReportGenerator::stepGroupFooter(PageState &s)
{
    const Record last = mainRow(s.row);
    // A carried-over footer gets its header too: totals of a date never stand without the date.
    if (s.carried) {
        if (m_layout.groups.first().reprintHeader)
            place(m_groupHeader, last, s.row);
    } else if (!fits(m_groupFooter.height())) {
        return pageBreak(s, Phase::GroupFooter, s.row, true);
    }
    s.carried = false;
    const double top = m_y;
    place(m_groupFooter, last, s.row);
    mark(PageBand::GroupFooter, s.row, top, m_y);
    ++s.row;
    s.phase = Phase::GroupStart;
    return true;
}

// Reads the whole sub-report before the summary is placed, since stepSummary() needs the number of
// rows to know the height. A null or missing pipeline is an error here, just as for the main one.
void ReportGenerator::readSubReport()
{
    if (!m_layout.subReport)
        return;
    const SubReportDef &sub = *m_layout.subReport;
    DataPipeline *pipe = m_report.pipeline(sub.pipeline);
    if (!pipe)
        throw std::runtime_error(
            QStringLiteral("sub-relatório %1 sem dados (%2)").arg(sub.name, sub.pipeline).toStdString());
    // The summary's event may have reopened the sub-report's data: its fields are read now.
    m_subFields = pipe->fieldNames();
    const QStringList &fields = m_subFields;
    m_subFieldCount = int(fields.size());
    QVector<int> used;
    m_subTitle = compile(sub.title, fields, &used);
    m_subDetail = compile(sub.detail, fields, &used);
    m_subSummary = compile(sub.summary, fields, &used);
    keep(fields, &used);
    m_subKept = used;
    m_subRows = std::make_unique<RowSpool>(m_subFieldCount, used);
    for (pipe->first(); !pipe->eof(); pipe->next())
        m_subRows->append(read(*pipe, m_subFieldCount));
}

bool ReportGenerator::stepSummary(PageState &s)
{
    const Record last = mainRow(m_lastPlaced);
    if (!m_layout.subReport) {
        if (!fits(m_summary.height()) && m_bodyHasContent)
            return pageBreak(s, Phase::Summary, m_lastPlaced);
        const double top = m_y;
        place(m_summary, last, m_lastPlaced);
        mark(PageBand::Summary, m_lastPlaced, top, m_y);
        s.phase = Phase::Done;
        return true;
    }
    const SubReportDef &sub = *m_layout.subReport;
    const qint64 subRows = m_subRows ? m_subRows->count() : 0;
    // With a title of 8, ten rows of 5 and a summary of 7, the content is 65 high; placed at
    // sub.top = 20 it needs 85, which wins over a summary band designed 30 high.
    const double content = m_subTitle.height() + double(subRows) * m_subDetail.height() + m_subSummary.height();
    const double whole = std::max(m_summary.height(), sub.top + content);
    // The band moves to a new page when it fits there whole, and also when it is longer than
    // a page but its own items would run into the page footer here.
    if (!fits(whole) && m_bodyHasContent && (whole <= bodyHeight() || !fits(itemsExtent(m_summary))))
        return pageBreak(s, Phase::Summary, m_lastPlaced);
    const double bandTop = m_y;
    render(m_summary, last, 0, bandTop);
    // The band's own line of totals stands above its sub-report.
    mark(PageBand::Summary, m_lastPlaced, bandTop, bandTop + sub.top);
    // render() does not move the cursor or note content as place() does, so both are done by hand
    // in this function.
    m_bodyHasContent = true;
    if (fits(whole)) {
        // The summary stretches over its sub-report in one piece.
        const Record subLast = subRow(subRows - 1);
        double y = bandTop + sub.top;
        render(m_subTitle, subLast, sub.left, y);
        y += m_subTitle.height();
        for (qint64 i = 0; i < subRows; ++i) {
            render(m_subDetail, subRow(i), sub.left, y);
            mark(PageBand::SubDetail, i, y, y + m_subDetail.height());
            y += m_subDetail.height();
        }
        render(m_subSummary, subLast, sub.left, y);
        mark(PageBand::SubSummary, subRows - 1, y, y + m_subSummary.height());
        m_y = bandTop + whole;
        s.phase = Phase::Done;
        return true;
    }
    // Longer than a page: the sub-report's bands continue on the following pages.
    m_y = bandTop + sub.top;
    // The summary band itself is drawn by now, so the following pages repeat none of it;
    // stepSubReport() goes on from the cursor, one band per step.
    s.phase = Phase::SubTitle;
    s.subRow = 0;
    s.carried = false;
    return true;
}

// Goes through title, rows and summary in turn. When the rows run out, the phase changes without
// anything being placed, so an empty sub-report goes straight from title to summary.
bool ReportGenerator::stepSubReport(PageState &s)
{
    const qint64 subRows = m_subRows ? m_subRows->count() : 0;
    if (s.phase == Phase::SubDetail && s.subRow >= subRows) {
        s.phase = Phase::SubSummary;
        return true;
    }
    const Band &band = s.phase == Phase::SubTitle    ? m_subTitle
                       : s.phase == Phase::SubDetail ? m_subDetail
                                                     : m_subSummary;
    // After a page break the carried flag skips the fit test, so a band taller than the body is
    // placed instead of breaking again and again.
    if (!s.carried && !fits(band.height()))
        return pageBreak(s, s.phase, m_lastPlaced, true);
    s.carried = false;
    const Record record = s.phase == Phase::SubDetail ? subRow(s.subRow) : subRow(subRows - 1);
    const double top = m_y;
    // The -1 keeps m_lastPlaced on the last main row, which page headers and footers go on
    // printing while the sub-report fills pages.
    place(band, record, -1, m_layout.subReport->left);
    if (s.phase == Phase::SubDetail)
        mark(PageBand::SubDetail, s.subRow, top, m_y);
    else if (s.phase == Phase::SubSummary)
        mark(PageBand::SubSummary, subRows - 1, top, m_y);
    if (s.phase == Phase::SubTitle)
        s.phase = Phase::SubDetail;
    else if (s.phase == Phase::SubDetail)
        ++s.subRow;
    else
        s.phase = Phase::Done;
    return true;
}

double ReportGenerator::itemsExtent(const Band &band)
{
    double bottom = 0;
    for (const Item &item : band.items) {
        const ItemDef &d = *item.def;
        // A text item designed without a height counts as one line: top 12 with a 10-point font
        // reaches 16.23. A line without a height adds nothing.
        const double height = d.kind == ItemKind::Line || d.rect.height() > 0 ? d.rect.height() : lineHeight(d.font);
        bottom = std::max(bottom, d.rect.top() + height);
    }
    return bottom;
}

// Wrapped text can make the band taller, not shorter than designed. An item at top 2 with three
// lines of a 10-point font ends at 2 + 3 * 4.23 = 14.7, so a band designed 8 high becomes 14.7.
// Other items of the band keep their positions.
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

// Items that are not bound to a field have index -1 and give an empty string.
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
            // Words are added while the line still fits. Repeated blanks inside a line survive,
            // because the split yields empty words that are joined again; blanks at the start of a
            // line are lost, as an empty line takes the next word as it is.
            const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (!line.isEmpty() && measure(candidate, item.def->font) > width) {
                lines.append(line);
                line = word;
            } else {
                line = candidate;
            }
        }
        // Adding the last line even when it is empty keeps blank paragraphs and gives an empty
        // text one line.
        lines.append(line);
    }
    return lines;
}

// mainRow: the main pipeline's row the band prints, -1 for a sub-report's; the page footer
// reads the main pipeline's fields of the last one placed.
void ReportGenerator::place(const Band &band, const Record &record, qint64 mainRow, double x)
{
    render(band, record, x, m_y);
    // The cursor moves by the real height, wrapped lines included, and does so whether or not
    // anything is drawn, so that measuring and drawing break pages at the same rows.
    m_y += heightOf(band, record);
    m_bodyHasContent = true;
    if (mainRow >= 0)
        m_lastPlaced = mainRow;
}

void ReportGenerator::mark(PageBand::Kind kind, qint64 row, double top, double bottom)
{
    // Positions are recorded only while a page is being drawn; a negative row means that the band
    // printed no row.
    if (m_out && row >= 0)
        m_out->bands.append(PageBand{float(top), float(bottom), kind, qint32(row)});
}

void ReportGenerator::render(const Band &band, const Record &record, double x, double y)
{
    // Laying out only finds where pages break; texts are made when a page is drawn.
    if (!m_out)
        return;
    for (const Item &item : band.items)
        renderItem(item, record, x, y);
}

void ReportGenerator::renderItem(const Item &item, const Record &record, double x, double y)
{
    const ItemDef &d = *item.def;
    Page &page = *m_out;
    // x counts from the left margin, while y is already a position on the page.
    const QPointF at(m_layout.page.marginLeft + x + d.rect.left(), y + d.rect.top());
    if (d.kind == ItemKind::Line) {
        // A line is vertical only when it has a height and no width: 0 by 10 runs down, whereas 50
        // by 3 runs 50 across and its height is ignored.
        const QPointF end = d.rect.height() > 0 && d.rect.width() <= 0 ? at + QPointF(0, d.rect.height())
                                                                       : at + QPointF(d.rect.width(), 0);
        page.lines.append(PageLine{QLineF(at, end), float(d.lineWeight)});
        return;
    }
    if (d.wordWrap) {
        const double step = lineHeight(d.font);
        const QStringList lines = wrappedLines(item, record);
        // Each wrapped line becomes a text of its own, one line step below the previous one and
        // without the shrink flag, since its width has been dealt with already.
        for (qsizetype i = 0; i < lines.size(); ++i)
            page.texts.append(PageText{QRectF(at + QPointF(0, double(i) * step), QSizeF(d.rect.width(), step)),
                                       lines.at(i), item.font, quint16(d.alignment)});
        return;
    }
    QString text;
    switch (d.kind) {
    case ItemKind::Label: {
        const QString changed = m_report.caption(d.name);
        // An event can blank a label with an empty caption; a null one falls back to the caption
        // in the layout.
        text = changed.isNull() ? d.caption : changed;
        break;
    }
    case ItemKind::DataText:
        text = textOf(item, record);
        break;
    case ItemKind::SystemVariable:
        if (d.variable == SystemVariableKind::PageNofM)
            text = Report::pageNofM(m_pageNumber, m_total);
        else if (d.variable == SystemVariableKind::PageNumber)
            text = QString::number(m_pageNumber);
        else
            text = (d.format.isEmpty() ? m_dateTimeFormat : item.format).format(m_doc.generatedAt);
        break;
    case ItemKind::Line:
        break;
    }
    // An auto-sized item grows to the right to hold its text and does not become narrower than
    // designed.
    const double width = d.autoSize ? std::max(d.rect.width(), measure(text, d.font)) : d.rect.width();
    const double height = d.rect.height() > 0 ? d.rect.height() : lineHeight(d.font);
    const bool shrinks = d.kind == ItemKind::DataText || d.kind == ItemKind::SystemVariable;
    const quint16 flags = quint16(d.alignment) | (shrinks ? PageText::ShrinkToFit : quint16(0));
    page.texts.append(PageText{QRectF(at, QSizeF(width, height)), text, item.font, flags});
}

// Gives the width in millimetres: an advance of 2400 at 1200 dots per inch is 2400 / 1200 * 25.4 =
// 50.8. Metrics are cached by the address of the font, so callers must pass a font that lives in
// the layout; a temporary's address could later match a different font.
double ReportGenerator::measure(const QString &text, const FontSpec &font) const
{
    // One pixel is enough, as the image only supplies a resolution for the metrics. Using a fixed
    // one keeps widths, and with them line and page breaks, independent of the screen or printer.
    static QImage reference = [] {
        QImage img(1, 1, QImage::Format_ARGB32);
        img.setDotsPerMeterX(int(ReferenceDpi / 0.0254));
        img.setDotsPerMeterY(int(ReferenceDpi / 0.0254));
        return img;
    }();
    auto metrics = m_metrics.constFind(&font);
    if (metrics == m_metrics.constEnd())
        metrics = m_metrics.insert(&font, QFontMetricsF(PagePainter::font(font, font.pointSize), &reference));
    return metrics->horizontalAdvance(text) / reference.logicalDpiX() * 25.4;
}

} // namespace report
