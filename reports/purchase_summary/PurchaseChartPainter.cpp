/*
 * Draws the chart on any painter, with lengths given in millimetres and turned into device pixels
 * by pixelsPerMm. The entry point at the end splits the area, chooses round value ranges and makes
 * a Plot for each frame, which turns date indexes and values into positions. Drawing then puts
 * grid and frame down first, the data over them and the average line last. Prices come on top and
 * heads below, when the height allows both.
 */
#include "PurchaseChartPainter.h"

#include "PrintedWorkbook.h"
#include "PurchaseChart.h"

#include "platform/i18n/ModuleLocale.h"
#include "platform/report/PagePainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A step of 1, 2 or 5 times a power of ten, so the axis reads in round numbers.
double roundStep(double span)
{
    // Aims at about five steps. A span under 1 counts as 1, which keeps the logarithm finite when
    // all values are equal. A span of 12 gives raw 2.4 and power 1, so the step is 5.
    const double raw = std::max(span, 1.0) / 5;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double factor : {1.0, 2.0, 5.0})
        if (raw <= factor * power)
            return factor * power;
    // Reached when raw is over five times the power: a span of 37 gives 7.4, hence 10.
    return 10 * power;
}

// One plot: a frame in device pixels mapping dates (by index) and values.
struct Plot {
    QRectF frame;
    int count = 0;
    double low = 0;
    double high = 1;

    // The half puts a date in the middle of its slot, so the first and last bars stay inside the
    // frame: with 4 dates over 200 pixels, index 0 falls 25 pixels from the left.
    double x(double index) const { return frame.left() + (index + 0.5) * frame.width() / std::max(count, 1); }
    // Device y grows downwards, hence the subtraction from the bottom. High must differ from low;
    // priceRange and headsTop see to that.
    double y(double value) const { return frame.bottom() - (value - low) / (high - low) * frame.height(); }
    double slot() const { return frame.width() / std::max(count, 1); }
};

// Keeps references to the painter and the chart, so it must not outlive them. Its methods change
// pen, font and brush without restoring them; the caller saves the painter's state around them.
class Drawing {
public:
    Drawing(QPainter &painter, double pixelsPerMm, const PurchaseChart &chart)
        : m_painter(painter), m_mm(pixelsPerMm), m_chart(chart), m_locale(i18n::ModuleLocale::locale())
    {}

    QFont font(double points, bool bold = false) const
    {
        const int dpi = m_painter.device() ? m_painter.device()->logicalDpiY() : 72;
        report::FontSpec spec;
        spec.bold = bold;
        // Scales the size by the ratio of the drawing's pixels per inch to the device's logical
        // ones: 12 points are asked for as 24 when the drawing has twice the device's resolution.
        return report::PagePainter::font(spec, points * m_mm * 25.4 / dpi);
    }
    QPen pen(const QColor &color, double widthMm, Qt::PenStyle style = Qt::SolidLine) const
    {
        QPen p(color, widthMm * m_mm, style);
        // Qt's default square cap would push line ends past the frame by half the pen's width.
        p.setCapStyle(Qt::FlatCap);
        return p;
    }
    static QColor colour(int series)
    {
        static const QColor colours[] = {QColor(31, 119, 180), QColor(214, 39, 40), QColor(44, 160, 44),
                                         QColor(148, 103, 189), QColor(140, 86, 75)};
        // A sixth sex takes the first colour again; curves and legend agree because both pass the
        // same index.
        return colours[series % 5];
    }

    void title(const QRectF &area, const QString &text, const QString &subtitle)
    {
        m_painter.setPen(Qt::black);
        m_painter.setFont(font(12, true));
        m_painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop, text);
        m_painter.setFont(font(8));
        m_painter.drawText(area.adjusted(0, 6 * m_mm, 0, 0), Qt::AlignHCenter | Qt::AlignTop, subtitle);
    }

    void axes(const Plot &plot, const QString &caption, int decimals)
    {
        m_painter.setFont(font(7));
        // The lines are spaced evenly from low to high, so the outer two lie on the frame's edges:
        // 290 to 310 has a step of 5 and gets 4 steps, five lines.
        const int steps = std::max(1, int(std::lround((plot.high - plot.low) / roundStep(plot.high - plot.low))));
        for (int i = 0; i <= steps; ++i) {
            const double value = plot.low + (plot.high - plot.low) * i / steps;
            const double y = plot.y(value);
            m_painter.setPen(pen(QColor(220, 220, 220), 0.15));
            m_painter.drawLine(QPointF(plot.frame.left(), y), QPointF(plot.frame.right(), y));
            m_painter.setPen(Qt::black);
            m_painter.drawText(QRectF(plot.frame.left() - 22 * m_mm, y - 2 * m_mm, 20 * m_mm, 4 * m_mm),
                               Qt::AlignRight | Qt::AlignVCenter, m_locale.toString(value, 'f', decimals));
        }
        m_painter.setPen(pen(Qt::black, 0.25));
        // Filled with the current brush, so whatever was drawn before must have left none, or the
        // grid would be covered.
        m_painter.drawRect(plot.frame);
        m_painter.setFont(font(7, true));
        m_painter.drawText(QRectF(plot.frame.left(), plot.frame.top() - 5 * m_mm, plot.frame.width(), 4 * m_mm),
                           Qt::AlignLeft | Qt::AlignBottom, caption);
        dates(plot);
    }

    void dates(const Plot &plot)
    {
        m_painter.setFont(font(6));
        m_painter.setPen(Qt::black);
        const double labelWidth = 9 * m_mm;
        // Labels are thinned so that they don't overlap: slots of 4 mm under labels of 9 mm show
        // every third date.
        const int every = std::max(1, int(std::ceil(labelWidth / plot.slot())));
        for (int i = 0; i < m_chart.points.size(); i += every)
            m_painter.drawText(QRectF(plot.x(i) - labelWidth / 2, plot.frame.bottom() + 1 * m_mm, labelWidth, 4 * m_mm),
                               Qt::AlignHCenter | Qt::AlignTop,
                               m_chart.points[i].date.toString(QStringLiteral("dd/MM")));
    }

    // The value has to lie within the plot's range, which is why both range functions take the
    // average into account.
    void reference(const Plot &plot, double value, const QString &text)
    {
        m_painter.setPen(pen(QColor(90, 90, 90), 0.35, Qt::DashLine));
        const double y = plot.y(value);
        m_painter.drawLine(QPointF(plot.frame.left(), y), QPointF(plot.frame.right(), y));
        m_painter.setFont(font(6));
        m_painter.drawText(QRectF(plot.frame.right() - 60 * m_mm, y - 4 * m_mm, 59 * m_mm, 4 * m_mm),
                           Qt::AlignRight | Qt::AlignBottom, text);
    }

    void prices(const Plot &plot)
    {
        for (int s = 0; s < m_chart.sexes.size(); ++s) {
            m_painter.setPen(pen(colour(s), 0.45));
            QPainterPath path;
            bool drawing = false;
            for (int i = 0; i < m_chart.points.size(); ++i) {
                const std::optional<double> &price = m_chart.points[i].price[s];
                if (!price) {
                    drawing = false; // a gap where the sex was not bought
                    continue;
                }
                const QPointF at(plot.x(i), plot.y(*price));
                // After a gap the path starts anew; a date with gaps on both sides shows as its
                // dot alone.
                drawing ? path.lineTo(at) : path.moveTo(at);
                drawing = true;
                m_painter.setBrush(colour(s));
                m_painter.drawEllipse(at, 0.5 * m_mm, 0.5 * m_mm);
            }
            // With the dot's brush still set, drawPath would fill the area under the curve.
            m_painter.setBrush(Qt::NoBrush);
            m_painter.drawPath(path);
        }
    }

    void heads(const Plot &plot)
    {
        m_painter.setPen(Qt::NoPen);
        m_painter.setBrush(QColor(120, 150, 190));
        for (int i = 0; i < m_chart.points.size(); ++i) {
            const double width = plot.slot() * 0.7;
            // Bars stand on y(0), which is the frame's bottom because the heads plot has a low of
            // 0.
            m_painter.drawRect(QRectF(QPointF(plot.x(i) - width / 2, plot.y(m_chart.points[i].heads)),
                                      QPointF(plot.x(i) + width / 2, plot.y(0))));
        }
        m_painter.setBrush(Qt::NoBrush);
    }

    void legend(const QRectF &frame)
    {
        m_painter.setFont(font(7));
        double x = frame.left();
        // Below the date labels, which end 5 mm under the frame.
        const double y = frame.bottom() + 7 * m_mm;
        for (int s = 0; s < m_chart.sexes.size(); ++s) {
            m_painter.setPen(pen(colour(s), 0.8));
            m_painter.drawLine(QPointF(x, y), QPointF(x + 6 * m_mm, y));
            m_painter.setPen(Qt::black);
            const QString name = PrintedWorkbook::sexName(m_chart.sexes[s]);
            m_painter.drawText(QPointF(x + 7 * m_mm, y + 1 * m_mm), name);
            // Line and space take 7 mm and 2 mm part the entries, so a name 10 mm wide puts the
            // next one 19 mm on. The width is measured in the font set above.
            x += 9 * m_mm + m_painter.fontMetrics().horizontalAdvance(name);
        }
    }

    QString money(double value) const { return m_locale.toString(value, 'f', 2); }

private:
    QPainter &m_painter;
    double m_mm;
    const PurchaseChart &m_chart;
    QLocale m_locale;
};

std::pair<double, double> priceRange(const PurchaseChart &chart)
{
    double low = chart.averagePrice.value_or(0), high = low;
    // Keeps the initial 0 from counting as a price when there is no average, which would stretch
    // the axis down to zero.
    bool any = chart.averagePrice.has_value();
    for (const PurchaseChart::Point &point : chart.points)
        for (const std::optional<double> &price : point.price)
            if (price) {
                low = any ? std::min(low, *price) : *price;
                high = any ? std::max(high, *price) : *price;
                any = true;
            }
    const double step = roundStep(high - low);
    // Rounds outwards to whole steps: 291 to 302 has a step of 5 and becomes 290 to 305. Equal
    // ends get one more step, so the range is not empty.
    return {std::floor(low / step) * step, std::ceil(high / step) * step + (high == low ? step : 0)};
}

double headsTop(const PurchaseChart &chart)
{
    double top = chart.averageHeads;
    for (const PurchaseChart::Point &point : chart.points)
        top = std::max(top, point.heads);
    const double step = roundStep(top);
    // A top of 130 has a step of 50 and becomes 150; with no heads at all, one step keeps the
    // range above zero.
    return std::max(step, std::ceil(top / step) * step);
}

} // namespace

void PurchaseChartPainter::paint(QPainter &painter, const QRectF &area, double pixelsPerMm, const PurchaseChart &chart,
                                 const QString &subtitle)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    Drawing drawing(painter, pixelsPerMm, chart);
    drawing.title(area, tr("Preço médio por arroba e cabeças por data de abate"), subtitle);
    if (chart.isEmpty()) {
        painter.setFont(drawing.font(9));
        painter.drawText(area, Qt::AlignCenter, tr("Nenhuma compra no período."));
        painter.restore();
        return;
    }
    const double mm = pixelsPerMm;
    // The left margin holds the value labels, which reach 22 mm out; the top one holds title,
    // subtitle and the plot's caption.
    const QRectF inner = area.adjusted(26 * mm, 20 * mm, -4 * mm, -8 * mm);
    // Where the area is too short for both plots (the comparison below it), the prices alone.
    const bool both = inner.height() > 140 * mm;
    // Alone, the prices leave 10 mm for dates and legend. With an inner height of 200 mm they take
    // 110, and after the 16 mm gap the heads get 74.
    const double priceHeight = both ? inner.height() * 0.55 : inner.height() - 10 * mm;
    const auto [low, high] = priceRange(chart);
    const Plot price{QRectF(inner.left(), inner.top(), inner.width(), priceHeight), int(chart.points.size()), low,
                     high};
    drawing.axes(price, tr("R$/@"), 2);
    drawing.prices(price);
    if (chart.averagePrice)
        drawing.reference(price, *chart.averagePrice,
                          tr("Média do período: %1").arg(drawing.money(*chart.averagePrice)));
    drawing.legend(price.frame);
    if (!both) {
        painter.restore();
        return;
    }
    // The gap fits the legend, 7 mm down, and the caption of the heads, which starts 5 mm above
    // their frame.
    const double headsTopY = price.frame.bottom() + 16 * mm;
    const Plot heads{QRectF(inner.left(), headsTopY, inner.width(), inner.bottom() - headsTopY),
                     int(chart.points.size()), 0, headsTop(chart)};
    drawing.axes(heads, tr("Cabeças"), 0);
    drawing.heads(heads);
    drawing.reference(heads, chart.averageHeads, tr("Média por dia: %1").arg(drawing.money(chart.averageHeads)));
    painter.restore();
}
