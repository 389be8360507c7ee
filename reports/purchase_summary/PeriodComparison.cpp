/*
 * Runs the summary by sex for three periods and derives the measures and percent differences shown
 * side by side. run() fixes the periods first, then bySex() adds up the rows of each through the
 * same query object, one period after another. Ratios are computed in measure() from the summed
 * amounts, not averaged from the rows, and rounded as the report prints them, so a difference
 * taken from them agrees with the numbers shown.
 */
#include "PeriodComparison.h"

#include "PrintedSummary.h"
#include "PurchaseSummaryQueries.h"

#include "platform/i18n/ModuleLocale.h"

#include <cmath>

namespace {

constexpr double KgPerArroba = 15;
constexpr QLatin1String Money("#,0.00;-#,0.00");

std::optional<double> ratio(double over, double under, double factor = 1)
{
    // No heads or no weight means no ratio, so the caller gets an empty value instead of an
    // infinity.
    if (under == 0)
        return std::nullopt;
    // With value 1500, weight 100 and factor 15 this is 225.00 per arroba.
    return PrintedSummary::asPrinted(over * factor / under, QString(Money));
}

void add(PeriodComparison::Sums &to, const PeriodComparison::Sums &sums)
{
    to.cabecas += sums.cabecas;
    to.peso += sums.peso;
    to.valor += sums.valor;
    to.frete += sums.frete;
    to.comissao += sums.comissao;
}

} // namespace

QString PeriodComparison::Period::text() const
{
    const QString format = i18n::ModuleLocale::shortDateFormat();
    return de.toString(format) + QStringLiteral(" a ") + ate.toString(format);
}

PeriodComparison::Period PeriodComparison::previous(const Period &period)
{
    // Both ends count, hence the + 1: 11/03 to 20/03 is 10 days and gives 01/03 to 10/03.
    const qint64 days = period.de.daysTo(period.ate) + 1;
    return {period.de.addDays(-days), period.de.addDays(-1)};
}

PeriodComparison::Period PeriodComparison::yearBefore(const Period &period)
{
    return {period.de.addYears(-1), period.ate.addYears(-1)};
}

PeriodComparison::OfPeriod PeriodComparison::bySex(PurchaseSummaryQueries &queries, double empresa,
                                                   const Period &period)
{
    queries.abrirSubRelatorio(empresa, period.de, period.ate);
    db::Query &q = queries.Q_Sub_Relatorio;
    OfPeriod sums;
    for (q.first(); !q.eof(); q.next()) {
        const Sums line{q.field(QStringLiteral("QUANTIDADE")).asFloat(), q.field(QStringLiteral("PESO")).asFloat(),
                        q.field(QStringLiteral("VALOR_TOTAL")).asFloat(), q.field(QStringLiteral("FRETE")).asFloat(),
                        q.field(QStringLiteral("COMISSAO")).asFloat()};
        // One line per sex and purchase unit: a sex bought in arrobas and in kilograms adds up.
        add(sums.bySex[q.field(QStringLiteral("SEXO")).asString()], line);
        add(sums.total, line);
    }
    // The three runs share this query, so it is closed before the next one opens it.
    q.close();
    return sums;
}

PeriodComparison PeriodComparison::run(PurchaseSummaryQueries &queries, double empresa, const Period &period)
{
    PeriodComparison out;
    out.periods[0] = period;
    out.periods[1] = previous(period);
    out.periods[2] = yearBefore(period);
    for (int p = 0; p < 3; ++p) {
        out.sums[p] = bySex(queries, empresa, out.periods[p]);
        // keys() comes sorted by sex; the report's own period goes first, so a sex found only in a
        // comparison period is appended after its sexes.
        for (const QString &sexo : out.sums[p].bySex.keys())
            if (!out.sexes.contains(sexo))
                out.sexes << sexo;
    }
    return out;
}

std::optional<double> PeriodComparison::measure(const Sums &sums, Measure which)
{
    switch (which) {
    case Cabecas:
        // Heads are returned as summed, without rounding to a picture.
        return sums.cabecas;
    case Peso:
        return PrintedSummary::asPrinted(sums.peso, QStringLiteral("#,0.000;-#,0.000"));
    case Valor:
        return PrintedSummary::asPrinted(sums.valor, QString(Money));
    case PrecoArroba:
        return ratio(sums.valor, sums.peso, KgPerArroba);
    case PrecoKg:
        return ratio(sums.valor, sums.peso);
    case FreteCabeca:
        return ratio(sums.frete, sums.cabecas);
    case ComissaoCabeca:
        return ratio(sums.comissao, sums.cabecas);
    case MeasureCount:
        break;
    }
    return std::nullopt;
}

std::optional<double> PeriodComparison::difference(std::optional<double> now, std::optional<double> before)
{
    if (!now || !before || *before == 0)
        return std::nullopt;
    // Dividing by the absolute value keeps the sign of the change even when before is negative.
    // 100 against 300 gives -0.6667, which times 1000 rounds to -667, and so -66.7.
    return std::round((*now - *before) / std::fabs(*before) * 1000.0) / 10.0;
}

QString PeriodComparison::measureName(Measure which)
{
    switch (which) {
    case Cabecas:
        return tr("Cabeças");
    case Peso:
        return tr("Peso (kg)");
    case Valor:
        return tr("Valor Compra");
    case PrecoArroba:
        return tr("R$/@");
    case PrecoKg:
        return tr("R$/kg");
    case FreteCabeca:
        return tr("Frete por cabeça");
    case ComissaoCabeca:
        return tr("Comissão por cabeça");
    case MeasureCount:
        break;
    }
    return {};
}

QString PeriodComparison::picture(Measure which)
{
    switch (which) {
    case Cabecas:
        return QStringLiteral("#,0;-#,0");
    case Peso:
        return QStringLiteral("#,0.000;-#,0.000");
    default:
        return QString(Money);
    }
}
