#pragma once

#include "platform/i18n/ModuleTranslator.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

class PurchaseSummaryQueries;

// The summary by sex of the report's period beside the previous period of the same length
// and the same dates one year earlier, each from the summary's own statement run for that
// period: heads, weight, value, R$/@, R$/kg, freight and commission per head, and the
// differences in percent.
class PeriodComparison {
    COMPRAS_TR_FUNCTIONS(PeriodComparison)

public:
    struct Period {
        QDate de;
        QDate ate;
        bool operator==(const Period &) const = default;
        QString text() const; // "dd/mm/aaaa a dd/mm/aaaa"
    };

    // The sums of one sex (or of all) in one period, as the statement gives them.
    struct Sums {
        double cabecas = 0;
        double peso = 0;
        double valor = 0;
        double frete = 0;
        double comissao = 0;
    };

    enum Measure { Cabecas, Peso, Valor, PrecoArroba, PrecoKg, FreteCabeca, ComissaoCabeca, MeasureCount };

    static Period previous(const Period &period);   // the same number of days, ending the day before
    static Period yearBefore(const Period &period); // the same dates one year earlier (29/02 gives 28/02)

    // Runs the summary by sex for the period and its two comparisons.
    static PeriodComparison run(PurchaseSummaryQueries &queries, double empresa, const Period &period);
    // The summary by sex of one period: per sex ("" for lines without sex) and the total.
    struct OfPeriod {
        QMap<QString, Sums> bySex;
        Sums total;
    };
    static OfPeriod bySex(PurchaseSummaryQueries &queries, double empresa, const Period &period);

    // A measure of some sums, to the cent where it is money; none where it divides by zero.
    static std::optional<double> measure(const Sums &sums, Measure which);
    // (now - before) / before in percent, to one decimal; none without a before.
    static std::optional<double> difference(std::optional<double> now, std::optional<double> before);
    static QString measureName(Measure which);
    static QString picture(Measure which);

    Period periods[3]; // the report's, the previous, one year earlier
    OfPeriod sums[3];  // per period
    QStringList sexes; // of any of the three periods, in the statement's order
};
