/*
 * Writes the printed summary into a spreadsheet of two or three sheets: the summary lines, a chart
 * table with its charts, and the period comparison when one is given. write() creates the workbook
 * and passes it with one shared Formats object to the sheet writers. Cells go through Sheet, which
 * also notes text widths, so fitColumns() has to come after the cells. The charts hold no numbers
 * of their own: they point at cells of the table, so writeTable(), the column helpers and series()
 * must agree on the layout. Rows and columns count from 0.
 */
#include "PrintedWorkbook.h"

#include "PeriodComparison.h"
#include "PrintedSummary.h"
#include "PurchaseChart.h"

#include "platform/i18n/ModuleLocale.h"
#include "platform/report/DisplayFormat.h"
#include "report_framework/WorkbookFile.h"

#include <QHash>

#include <functional>

#include <algorithm>

namespace {

using Kind = PrintedSummary::Kind;

void check(lxw_error error)
{
    WorkbookFile::check(error);
}

// Cell formats of one workbook, made once each.
class Formats {
public:
    // Keeps a reference, so the workbook has to outlive this object; the formats belong to the
    // workbook and are not freed here.
    explicit Formats(WorkbookFile &book) : m_book(book) {}

    lxw_format *number(const QString &picture, bool bold)
    {
        const QString key = picture + (bold ? QStringLiteral("|b") : QString());
        if (!m_formats.contains(key)) {
            lxw_format *format = workbook_add_format(m_book.get());
            format_set_num_format(format, PrintedWorkbook::numberFormat(picture).toUtf8().constData());
            if (bold)
                format_set_bold(format);
            m_formats.insert(key, format);
        }
        return m_formats.value(key);
    }
    lxw_format *bold()
    {
        return text(QStringLiteral("bold"), [](lxw_format *f) { format_set_bold(f); });
    }
    lxw_format *title()
    {
        return text(QStringLiteral("title"), [](lxw_format *f) {
            format_set_bold(f);
            format_set_font_size(f, 14);
        });
    }
    lxw_format *heading()
    {
        return text(QStringLiteral("heading"), [](lxw_format *f) {
            format_set_bold(f);
            format_set_bottom(f, LXW_BORDER_THIN);
            format_set_align(f, LXW_ALIGN_CENTER);
        });
    }
    lxw_format *date() { return m_book.dateFormat(); }
    lxw_format *percent()
    {
        // The percent format multiplies by 100 when shown, so a cell holding 0.125 reads as 12,5%;
        // the value written must be a fraction.
        return text(QStringLiteral("percent"), [](lxw_format *f) { format_set_num_format(f, "[$-416]0.0%"); });
    }

private:
    // The style function runs only on the first request for a key; later calls get the cached
    // format. Named keys and picture keys share the map, so a new name must not equal a picture.
    template <typename Style>
    lxw_format *text(const QString &key, Style style)
    {
        if (!m_formats.contains(key)) {
            lxw_format *format = workbook_add_format(m_book.get());
            style(format);
            m_formats.insert(key, format);
        }
        return m_formats.value(key);
    }

    WorkbookFile &m_book;
    QHash<QString, lxw_format *> m_formats;
};

// One sheet being filled row by row, remembering the widest text of each column.
class Sheet {
public:
    Sheet(WorkbookFile &book, const QString &name) : m_sheet(book.addWorksheet(name)), m_name(name) {}

    lxw_worksheet *get() const { return m_sheet; }
    QString name() const { return m_name; }

    // Empty text writes no cell at all, not even its format. Pass fits as false for text that may
    // run over the neighbouring columns, such as a title; it then does not stretch its own column.
    void text(lxw_row_t row, lxw_col_t col, const QString &value, lxw_format *format = nullptr, bool fits = true)
    {
        if (value.isEmpty())
            return;
        check(worksheet_write_string(m_sheet, row, col, value.toUtf8().constData(), format));
        if (fits)
            widen(col, value);
    }
    // The width comes from the number as the module's locale formats it, since the text of the raw
    // double may be longer or shorter than what the cell shows.
    void number(lxw_row_t row, lxw_col_t col, double value, const QString &picture, lxw_format *format)
    {
        check(worksheet_write_number(m_sheet, row, col, value, format));
        widen(col, report::DisplayFormat(picture, i18n::ModuleLocale::locale()).format(value));
    }
    void date(lxw_row_t row, lxw_col_t col, const QDate &day, lxw_format *format)
    {
        // Lines that belong to no date, such as the grand total, carry a null date and leave the
        // cell empty.
        if (!day.isValid())
            return;
        lxw_datetime moment{day.year(), day.month(), day.day(), 0, 0, 0};
        check(worksheet_write_datetime(m_sheet, row, col, &moment, format));
        widen(col, QStringLiteral("00/00/0000"));
    }
    void fitColumns()
    {
        // Only columns with measured text get a width; the two extra characters are margin. A
        // column whose widest text has 10 characters is set to 12.
        for (auto it = m_widths.cbegin(); it != m_widths.cend(); ++it)
            check(worksheet_set_column(m_sheet, it.key(), it.key(), it.value() + 2, nullptr));
    }

private:
    void widen(lxw_col_t col, const QString &text)
    {
        m_widths[col] = std::max(m_widths.value(col), double(text.size()));
    }

    lxw_worksheet *m_sheet;
    QString m_name;
    QHash<lxw_col_t, double> m_widths;
};

constexpr lxw_col_t FirstNumber = 2; // after the date and the sex

void writeNumbers(Sheet &sheet, Formats &formats, lxw_row_t row, const PrintedSummary &summary,
                  const PrintedSummary::Line &line, bool bold)
{
    // Values and pictures pair up by index; the double bound covers a total band with fewer or
    // more numbers than the detail line.
    for (int c = 0; c < line.values.size() && c < summary.pictures.size(); ++c) {
        if (!line.values[c])
            continue; // the page prints nothing there either
        const QString &picture = summary.pictures[c];
        // The cell gets the rounded value, not just a rounded display: 1234.567 under a
        // two-decimal picture is stored as 1234.57, so formulas over the sheet work with the
        // printed figures.
        sheet.number(row, lxw_col_t(FirstNumber + c), PrintedSummary::asPrinted(*line.values[c], picture), picture,
                     formats.number(picture, bold));
    }
}

void writeHeadings(Sheet &sheet, Formats &formats, lxw_row_t row, const PrintedSummary &summary, const QString &first)
{
    sheet.text(row, 0, first, formats.heading());
    sheet.text(row, 1, summary.sexCaption, formats.heading());
    for (int c = 0; c < summary.captions.size(); ++c)
        sheet.text(row, lxw_col_t(FirstNumber + c), summary.captions[c], formats.heading());
}

QString labelOf(const PrintedSummary &summary, const PrintedSummary::Line &line)
{
    switch (line.kind) {
    case Kind::Detail:
    case Kind::BySex:
        return line.sexo;
    case Kind::DateTotal:
        return PrintedWorkbook::tr("Total do dia");
    case Kind::GrandTotal:
        return summary.grandTotalCaption;
    case Kind::BySexTotal:
        return PrintedWorkbook::tr("Total");
    }
    return {};
}

void writeSummarySheet(WorkbookFile &book, Formats &formats, const PrintedSummary &summary)
{
    Sheet sheet(book, PrintedWorkbook::summarySheet());
    sheet.text(0, 0, summary.title, formats.title(), false);
    sheet.text(1, 0, PrintedWorkbook::tr("Empresa:"), formats.bold());
    sheet.text(1, 1, summary.empresa, nullptr, false);
    sheet.text(2, 0, PrintedWorkbook::tr("Período:"), formats.bold());
    sheet.text(2, 1, summary.periodo, formats.bold(), false);
    constexpr lxw_row_t HeadingRow = 4;
    writeHeadings(sheet, formats, HeadingRow, summary, PrintedWorkbook::tr("Data"));
    // The argument is the first row that scrolls, so the rows down to the headings stay in view.
    worksheet_freeze_panes(sheet.get(), HeadingRow + 1, 0);
    lxw_row_t row = HeadingRow;
    Kind previous = Kind::Detail;
    for (const PrintedSummary::Line &line : summary.lines) {
        ++row;
        // Holds for the line right after the grand total. With that total on row 10, row 11 stays
        // blank, the title goes on 12, the headings on 13 and this line on 14.
        if (line.kind != previous && previous == Kind::GrandTotal) {
            // The summary by sex starts under its own title, as on the last page.
            ++row;
            sheet.text(row, 0, summary.bySexTitle, formats.bold(), false);
            writeHeadings(sheet, formats, ++row, summary, QString());
            ++row;
        }
        previous = line.kind;
        const bool total = line.kind != Kind::Detail && line.kind != Kind::BySex;
        sheet.date(row, 0, line.date, formats.date());
        sheet.text(row, 1, labelOf(summary, line), total ? formats.bold() : nullptr);
        writeNumbers(sheet, formats, row, summary, line, total);
    }
    sheet.fitColumns();
}

// The chart's numbers, one row per slaughter date, and the two charts over those cells.
class ChartSheet {
public:
    // The worksheet is added here, by m_sheet, so the sheet takes its place in the workbook even
    // when there is no chart to draw.
    ChartSheet(WorkbookFile &book, Formats &formats, const PurchaseChart &chart)
        : m_book(book), m_formats(formats), m_chart(chart), m_sheet(book, PrintedWorkbook::chartSheet())
    {}

    void write()
    {
        writeTable();
        m_sheet.fitColumns();
        // With no points lastRow() would be 0, above row 1 where the series start; an empty chart
        // therefore leaves only the table.
        if (m_chart.isEmpty())
            return;
        // Leaves one column free to the right of the table: with two sexes the table fills columns
        // 0 to 5 and the charts start at 7. The second chart is anchored lower down, at row 16.
        check(worksheet_insert_chart(m_sheet.get(), 0, lxw_col_t(headsColumn() + 3), priceChart()));
        check(worksheet_insert_chart(m_sheet.get(), 16, lxw_col_t(headsColumn() + 3), headsChart()));
    }

private:
    lxw_col_t averagePriceColumn() const { return lxw_col_t(1 + m_chart.sexes.size()); }
    lxw_col_t headsColumn() const { return averagePriceColumn() + 1; }
    lxw_col_t averageHeadsColumn() const { return headsColumn() + 1; }
    // The headings take row 0, so the last of n points sits on row n.
    lxw_row_t lastRow() const { return lxw_row_t(m_chart.points.size()); }

    void writeTable()
    {
        lxw_format *heading = m_formats.heading();
        m_sheet.text(0, 0, PrintedWorkbook::tr("Data"), heading);
        for (int s = 0; s < m_chart.sexes.size(); ++s)
            m_sheet.text(0, lxw_col_t(1 + s),
                         PrintedWorkbook::tr("R$/@ %1").arg(PrintedWorkbook::sexName(m_chart.sexes[s])), heading);
        m_sheet.text(0, averagePriceColumn(), PrintedWorkbook::tr("R$/@ média do período"), heading);
        m_sheet.text(0, headsColumn(), PrintedWorkbook::tr("Cabeças"), heading);
        m_sheet.text(0, averageHeadsColumn(), PrintedWorkbook::tr("Cabeças, média por dia"), heading);
        const QString money = QStringLiteral("#,0.00;-#,0.00");
        const QString heads = QStringLiteral("#,0;-#,0");
        lxw_row_t row = 0;
        for (const PurchaseChart::Point &point : m_chart.points) {
            ++row;
            m_sheet.date(row, 0, point.date, m_formats.date());
            // A sex without a price on a date gets no cell, which the price chart shows as a gap.
            for (int s = 0; s < point.price.size(); ++s)
                if (point.price[s])
                    m_sheet.number(row, lxw_col_t(1 + s), *point.price[s], money, m_formats.number(money, false));
            // The period's average is repeated on each row, which draws it as a level line across
            // the chart.
            if (m_chart.averagePrice)
                m_sheet.number(row, averagePriceColumn(), *m_chart.averagePrice, money, m_formats.number(money, false));
            m_sheet.number(row, headsColumn(), point.heads, heads, m_formats.number(heads, false));
            m_sheet.number(row, averageHeadsColumn(), m_chart.averageHeads, money, m_formats.number(money, false));
        }
    }

    // Rows 1 to lastRow() hold the values, with the dates of column 0 as categories. The name
    // comes from the heading cell in row 0, so the legend follows the table's titles.
    lxw_chart_series *series(lxw_chart *chart, lxw_col_t column)
    {
        const QByteArray sheet = m_sheet.name().toUtf8();
        lxw_chart_series *added = chart_add_series(chart, nullptr, nullptr);
        chart_series_set_categories(added, sheet.constData(), 1, 0, lastRow(), 0);
        chart_series_set_values(added, sheet.constData(), 1, column, lastRow(), column);
        chart_series_set_name_range(added, sheet.constData(), 0, column);
        return added;
    }

    static void dashed(lxw_chart_series *series)
    {
        lxw_chart_line line{};
        line.dash_type = LXW_CHART_LINE_DASH_DASH;
        line.width = 1.5;
        chart_series_set_line(series, &line);
    }

    static void titled(lxw_chart *chart, const QString &title, const QString &axis, const char *format)
    {
        chart_title_set_name(chart, title.toUtf8().constData());
        chart_axis_set_name(chart->y_axis, axis.toUtf8().constData());
        chart_axis_set_num_format(chart->y_axis, format);
        chart_axis_set_num_format(chart->x_axis, "dd/mm");
        chart_legend_set_position(chart, LXW_CHART_LEGEND_BOTTOM);
    }

    lxw_chart *priceChart()
    {
        lxw_chart *chart = workbook_add_chart(m_book.get(), LXW_CHART_LINE);
        for (int s = 0; s < m_chart.sexes.size(); ++s)
            chart_series_set_marker_type(series(chart, lxw_col_t(1 + s)), LXW_CHART_MARKER_AUTOMATIC);
        dashed(series(chart, averagePriceColumn()));
        chart_show_blanks_as(chart, LXW_CHART_BLANKS_AS_GAP);
        titled(chart, PrintedWorkbook::tr("Preço médio por arroba (R$/@) por data de abate"),
               PrintedWorkbook::tr("R$/@"), "[$-416]#,##0.00");
        return chart;
    }

    lxw_chart *headsChart()
    {
        lxw_chart *chart = workbook_add_chart(m_book.get(), LXW_CHART_COLUMN);
        series(chart, headsColumn());
        // This version of the library cannot combine a line with the bars: the average is an
        // unfilled dashed outline over each bar, whose tops read as the reference line.
        lxw_chart_series *average = series(chart, averageHeadsColumn());
        lxw_chart_fill none{};
        none.none = 1;
        chart_series_set_fill(average, &none);
        dashed(average);
        // Full overlap puts both bars of a date in the same place; otherwise they would stand side
        // by side and the outline would not lie over the heads.
        chart_set_series_overlap(chart, 100);
        chart_set_series_gap(chart, 40);
        titled(chart, PrintedWorkbook::tr("Cabeças por data de abate"), PrintedWorkbook::tr("Cabeças"), "[$-416]#,##0");
        return chart;
    }

    WorkbookFile &m_book;
    Formats &m_formats;
    const PurchaseChart &m_chart;
    Sheet m_sheet;
};

// row goes in as the last row used and comes back as the last row written, so consecutive calls
// stack without a gap. sumsOf(p) may return null for a period without this sex.
void writeComparisonRows(Sheet &sheet, Formats &formats, lxw_row_t &row, const QString &name,
                         const std::function<const PeriodComparison::Sums *(int)> &sumsOf)
{
    for (int m = 0; m < PeriodComparison::MeasureCount; ++m) {
        const auto which = PeriodComparison::Measure(m);
        ++row;
        sheet.text(row, 0, name, m == 0 ? formats.bold() : nullptr);
        sheet.text(row, 1, PeriodComparison::measureName(which));
        std::optional<double> values[3];
        for (int p = 0; p < 3; ++p) {
            const PeriodComparison::Sums *sums = sumsOf(p);
            // A missing sex counts as zero sums: heads, weight and value show 0, while the ratios
            // have nothing to divide by and leave their cells empty. The difference against such a
            // period is empty too.
            values[p] = PeriodComparison::measure(sums ? *sums : PeriodComparison::Sums{}, which);
            if (values[p])
                sheet.number(row, lxw_col_t(2 + p), *values[p], PeriodComparison::picture(which),
                             formats.number(PeriodComparison::picture(which), false));
        }
        for (int p = 1; p < 3; ++p) {
            const std::optional<double> percent = PeriodComparison::difference(values[0], values[p]);
            if (percent)
                sheet.number(row, lxw_col_t(4 + p), *percent / 100.0, QStringLiteral("#,0.0;-#,0.0"),
                             formats.percent());
        }
    }
}

void writeComparisonSheet(WorkbookFile &book, Formats &formats, const PeriodComparison &comparison)
{
    Sheet sheet(book, PrintedWorkbook::comparisonSheet());
    sheet.text(0, 0, PrintedWorkbook::tr("Comparação de períodos"), formats.title(), false);
    sheet.text(2, 0, PrintedWorkbook::tr("Sexo"), formats.heading());
    sheet.text(2, 1, PrintedWorkbook::tr("Medida"), formats.heading());
    // The five titles stand over columns 2 to 6 in the order writeComparisonRows() fills them:
    // three periods, then two differences.
    const QStringList titles = PrintedWorkbook::comparisonTitles(comparison);
    for (int c = 0; c < titles.size(); ++c)
        sheet.text(2, lxw_col_t(2 + c), titles[c], formats.heading());
    worksheet_freeze_panes(sheet.get(), 3, 2);
    // Each block has seven rows, one per measure: with two sexes they take rows 3 to 9 and 10 to
    // 16, and the total 17 to 23.
    lxw_row_t row = 2;
    for (const QString &sexo : comparison.sexes)
        writeComparisonRows(sheet, formats, row, PrintedWorkbook::sexName(sexo),
                            [&](int p) -> const PeriodComparison::Sums * {
                                // constFind() tells an absent sex from one with zero sums and adds
                                // nothing to the map; the pointer stays valid while comparison is
                                // unchanged.
                                const auto it = comparison.sums[p].bySex.constFind(sexo);
                                return it == comparison.sums[p].bySex.cend() ? nullptr : &it.value();
                            });
    writeComparisonRows(sheet, formats, row, PrintedWorkbook::tr("Total"),
                        [&](int p) { return &comparison.sums[p].total; });
    sheet.fitColumns();
}

} // namespace

QString PrintedWorkbook::numberFormat(const QString &picture)
{
    // Spreadsheets spell grouping "#,##0"; [$-416] shows the number in pt-BR whatever the
    // reader's own locale is.
    QString format = picture;
    // The replacement reaches both halves of the picture: "#,0.00;-#,0.00" ends up as
    // "[$-416]#,##0.00;-#,##0.00".
    format.replace(QStringLiteral("#,0"), QStringLiteral("#,##0"));
    return QStringLiteral("[$-416]") + format;
}

QStringList PrintedWorkbook::comparisonTitles(const PeriodComparison &comparison)
{
    return {tr("Período do relatório (%1)").arg(comparison.periods[0].text()),
            tr("Período anterior (%1)").arg(comparison.periods[1].text()),
            tr("Um ano antes (%1)").arg(comparison.periods[2].text()), tr("Diferença sobre o anterior"),
            tr("Diferença sobre um ano antes")};
}

void PrintedWorkbook::write(const PrintedSummary &summary, const QString &caminho, const PeriodComparison *comparison)
{
    WorkbookFile book(caminho);
    Formats formats(book);
    writeSummarySheet(book, formats, summary);
    const PurchaseChart chart = PurchaseChart::of(summary);
    ChartSheet(book, formats, chart).write();
    if (comparison)
        writeComparisonSheet(book, formats, *comparison);
    // Closed after the last sheet, since formats, cells and charts all hang on the open workbook.
    book.close();
}
