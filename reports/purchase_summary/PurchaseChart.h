#pragma once

#include <QDate>
#include <QStringList>
#include <QVector>

#include <optional>

class PrintedSummary;

// What the chart of the summary draws, taken from the printed lines the report has read (no
// statement of its own): per slaughter date the price per arroba of each sex and the heads
// bought, and the period's averages for the reference lines.
class PurchaseChart {
public:
    struct Point {
        QDate date;
        QVector<std::optional<double>> price; // R$/@ per sex, in the order of sexes; none when not bought
        double heads = 0;
    };

    QStringList sexes;
    QVector<Point> points;
    std::optional<double> averagePrice; // R$/@ of the whole period
    double averageHeads = 0;            // heads per slaughter date

    static PurchaseChart of(const PrintedSummary &summary);

    // Value times 15 over the weight in kilograms, to the cent; none without weight.
    static std::optional<double> pricePerArroba(double valor, double peso);
    bool isEmpty() const { return points.isEmpty(); }
};
