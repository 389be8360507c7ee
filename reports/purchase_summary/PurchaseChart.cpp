/*
 * Turns the summary's printed lines, read once in their order, into the points and averages of the
 * chart. Detail lines add up by sex until the date's total line closes the point and empties the
 * sums, so a date's details must precede its total. The grand total line divides by the points
 * gathered so far and therefore has to follow the dates.
 */
#include "PurchaseChart.h"

#include "PrintedSummary.h"

#include <QMap>

namespace {

constexpr double KgPerArroba = 15;

struct Sums {
    double valor = 0;
    double peso = 0;
};

// A negative column, a line too short or a null all count as 0.
double valueAt(const PrintedSummary::Line &line, int column)
{
    return column >= 0 && column < line.values.size() ? line.values[column].value_or(0) : 0;
}

// In order of first appearance, which fixes the index of each sex in Point::price.
QStringList sexesOf(const PrintedSummary &summary)
{
    QStringList sexes;
    for (const PrintedSummary::Line &line : summary.lines)
        if ((line.kind == PrintedSummary::Kind::BySex || line.kind == PrintedSummary::Kind::Detail)
            && !sexes.contains(line.sexo))
            sexes << line.sexo;
    return sexes;
}

} // namespace

std::optional<double> PurchaseChart::pricePerArroba(double valor, double peso)
{
    if (peso == 0)
        return std::nullopt;
    // 3000 for 150 kg gives 3000 * 15 / 150 = 300.00.
    return PrintedSummary::asPrinted(valor * KgPerArroba / peso, QStringLiteral("#,0.00;-#,0.00"));
}

PurchaseChart PurchaseChart::of(const PrintedSummary &summary)
{
    const int valor = summary.column(QStringLiteral("VALOR_TOTAL"));
    const int peso = summary.column(QStringLiteral("PESO"));
    const int cabecas = summary.column(QStringLiteral("QUANTIDADE"));
    PurchaseChart chart;
    chart.sexes = sexesOf(summary);
    QMap<QString, Sums> bySex; // of the date being read
    for (const PrintedSummary::Line &line : summary.lines) {
        if (line.kind == PrintedSummary::Kind::Detail) {
            Sums &sums = bySex[line.sexo];
            sums.valor += valueAt(line, valor);
            sums.peso += valueAt(line, peso);
        } else if (line.kind == PrintedSummary::Kind::DateTotal) {
            Point point{line.date, {}, valueAt(line, cabecas)};
            // One entry for each sex even when absent, so readers may index price by sex
            // unchecked.
            for (const QString &sexo : chart.sexes)
                point.price << (bySex.contains(sexo) ? pricePerArroba(bySex[sexo].valor, bySex[sexo].peso)
                                                     : std::nullopt);
            chart.points << point;
            bySex.clear();
        } else if (line.kind == PrintedSummary::Kind::GrandTotal) {
            chart.averagePrice = pricePerArroba(valueAt(line, valor), valueAt(line, peso));
            // 450 heads over 4 dates average 112.50; without dates the average stays 0 instead of
            // dividing by zero.
            if (!chart.points.isEmpty())
                chart.averageHeads = PrintedSummary::asPrinted(valueAt(line, cabecas) / double(chart.points.size()),
                                                               QStringLiteral("#,0.00;-#,0.00"));
        }
    }
    return chart;
}
