// "Comparar": the periods it compares (across month ends, 29 February and year ends), and its
// numbers against the summaries of those periods run on their own, to the cent, on the demo
// database and both backends.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "reports/purchase_summary/PeriodComparison.h"
#include "reports/purchase_summary/PrintedSummary.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"
#include "reports/purchase_summary/SummaryRun.h"
#include "tests/support/TestErp.h"

#include <QTest>

#include <cmath>
#include <memory>

using testsupport::TestErp;
using Period = PeriodComparison::Period;

// Lets a Period be stored in a QVariant, which the test's data columns and QFETCH need.
Q_DECLARE_METATYPE(Period)

class TestPeriodComparison : public QObject {
    Q_OBJECT

private slots:
    void periods_data();
    void periods();
    void numbersEqualTheSummariesOfThosePeriods_data();
    void numbersEqualTheSummariesOfThosePeriods();
};

// The previous period has as many days as the given one and ends the day before it starts. The
// year before moves both ends back one year, with 29 February becoming 28 February where that year
// has no such day.
void TestPeriodComparison::periods_data()
{
    QTest::addColumn<Period>("period");
    QTest::addColumn<Period>("previous");
    QTest::addColumn<Period>("yearBefore");
    auto d = [](int y, int m, int day) { return QDate(y, m, day); };
    // 31 days ending on 29 February: all 29 of that month plus 30 and 31 January.
    QTest::newRow("a month of 31 days") << Period{d(2024, 3, 1), d(2024, 3, 31)}
                                        << Period{d(2024, 1, 30), d(2024, 2, 29)}
                                        << Period{d(2023, 3, 1), d(2023, 3, 31)};
    // The previous period keeps the 29 days, 3 to 31 January, while the year before has only 28.
    QTest::newRow("February of a leap year")
        << Period{d(2024, 2, 1), d(2024, 2, 29)} << Period{d(2024, 1, 3), d(2024, 1, 31)}
        << Period{d(2023, 2, 1), d(2023, 2, 28)};
    QTest::newRow("29 February alone") << Period{d(2024, 2, 29), d(2024, 2, 29)}
                                       << Period{d(2024, 2, 28), d(2024, 2, 28)}
                                       << Period{d(2023, 2, 28), d(2023, 2, 28)};
    QTest::newRow("the day after 29 February")
        << Period{d(2024, 3, 1), d(2024, 3, 1)} << Period{d(2024, 2, 29), d(2024, 2, 29)}
        << Period{d(2023, 3, 1), d(2023, 3, 1)};
    QTest::newRow("across a year end") << Period{d(2024, 1, 1), d(2024, 1, 15)}
                                       << Period{d(2023, 12, 17), d(2023, 12, 31)}
                                       << Period{d(2023, 1, 1), d(2023, 1, 15)};
    // 366 days, both ends counted. Going back 366 days and going back one year both give 28
    // February 2027 to 28 February 2028, so the two expected periods are the same.
    QTest::newRow("a year from 29 February")
        << Period{d(2028, 2, 29), d(2029, 2, 28)} << Period{d(2027, 2, 28), d(2028, 2, 28)}
        << Period{d(2027, 2, 28), d(2028, 2, 28)};
}

void TestPeriodComparison::periods()
{
    QFETCH(Period, period);
    QFETCH(Period, previous);
    QFETCH(Period, yearBefore);
    QCOMPARE(PeriodComparison::previous(period), previous);
    QCOMPARE(PeriodComparison::yearBefore(period), yearBefore);
    // Equal length is required of the previous period only; the year before may be a day shorter,
    // as in February 2023 against February 2024.
    QCOMPARE(previous.de.daysTo(previous.ate), period.de.daysTo(period.ate));
}

void TestPeriodComparison::numbersEqualTheSummariesOfThosePeriods_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<double>("company");
    for (const QString &backend : TestErp::backends()) {
        // Company 0 stands for all companies.
        QTest::newRow(qPrintable(backend + QStringLiteral(", all companies"))) << backend << 0.0;
        QTest::newRow(qPrintable(backend + QStringLiteral(", company 1"))) << backend << 1.0;
    }
}

// Runs the comparison once, then takes its three periods in turn and runs the ordinary report for
// each alone. Totals are checked against that report's grand totals, then each sex against its
// printed line.
void TestPeriodComparison::numbersEqualTheSummariesOfThosePeriods()
{
    QFETCH(QString, backend);
    QFETCH(double, company);
    TestErp::Options options;
    options.demo = true;
    options.data.from = QDate(2023, 2, 1); // the comparisons of February 2024 have data
    // Thirteen months from February 2023 run through February 2024, which covers the period asked
    // for, 3 to 31 January 2024, and February 2023.
    options.data.months = 13;
    TestErp erp(backend, options);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    // Attached before the query objects are built, as they are given no connection of their own.
    base.attach(erp.handle());

    PurchaseSummaryQueries queries;
    const PeriodComparison comparison
        = PeriodComparison::run(queries, company, {QDate(2024, 2, 1), QDate(2024, 2, 29)});
    for (int p = 0; p < 3; ++p) {
        const Period &period = comparison.periods[p];
        const QString where = period.text();
        // The totals, against the grand totals of the report of that period alone.
        PurchaseSummaryQueries alone;
        alone.abrirRelatorio(company, period.de, period.ate);
        // Without a row there would be no grand totals to read, so an empty report fails here with
        // the period named.
        QVERIFY2(!alone.Q_Relatorio.eof(), qPrintable(where));
        const auto grand
            = [&](const char *field) { return alone.Q_Relatorio.field(QString::fromLatin1(field)).asFloat(); };
        const PeriodComparison::Sums &total = comparison.sums[p].total;
        // The measure is already rounded as shown, so the report's raw total goes through the same
        // two-decimal picture before they are compared.
        QCOMPARE(PeriodComparison::measure(total, PeriodComparison::Valor).value(),
                 PrintedSummary::asPrinted(grand("VALOR_TOTAL_GERAL"), QStringLiteral("#,0.00")));
        QCOMPARE(PeriodComparison::measure(total, PeriodComparison::Cabecas).value(), grand("QUANTIDADE_GERAL"));
        QCOMPARE(PeriodComparison::measure(total, PeriodComparison::Peso).value(),
                 PrintedSummary::asPrinted(grand("PESO_GERAL"), QStringLiteral("#,0.000")));
        // Freight and commission are read straight from the sums, not through measure(), so both
        // sides need rounding here.
        QCOMPARE(PrintedSummary::asPrinted(total.frete, QStringLiteral("#,0.00")),
                 PrintedSummary::asPrinted(grand("FRETE_GERAL"), QStringLiteral("#,0.00")));
        QCOMPARE(PrintedSummary::asPrinted(total.comissao, QStringLiteral("#,0.00")),
                 PrintedSummary::asPrinted(grand("COMISSAO_GERAL"), QStringLiteral("#,0.00")));
        alone.Q_Relatorio.close();

        // Each sex, against the printed summary by sex of that period run on its own; a sex
        // bought in one unit, arrobas, prints its price per arroba.
        SummaryRun run(company, period.de, period.ate);
        const PrintedSummary printed = run.printed();
        // Counts the printed lines of each sex; one bought in more than one unit has several.
        QMap<QString, int> lines;
        for (const PrintedSummary::Line &line : printed.lines) {
            if (line.kind != PrintedSummary::Kind::BySex)
                continue;
            ++lines[line.sexo];
            QVERIFY2(comparison.sums[p].bySex.contains(line.sexo), qPrintable(where + line.sexo));
        }
        // The loop above finds each printed sex in the comparison; equal sizes then rule out extra
        // ones there.
        QCOMPARE(comparison.sums[p].bySex.size(), lines.size());
        for (const PrintedSummary::Line &line : printed.lines) {
            // With several lines for a sex, none of them holds its whole sum, so only sexes with a
            // single line are compared value by value.
            if (line.kind != PrintedSummary::Kind::BySex || lines.value(line.sexo) != 1)
                continue;
            const PeriodComparison::Sums &sums = comparison.sums[p].bySex[line.sexo];
            const auto printedValue = [&](const char *field) {
                // An empty printed value counts as 0, matching the value_or(0) on the averages
                // below, and each column is rounded by its own picture.
                return PrintedSummary::asPrinted(line.values[printed.column(QString::fromLatin1(field))].value_or(0),
                                                 printed.pictures[printed.column(QString::fromLatin1(field))]);
            };
            QCOMPARE(PeriodComparison::measure(sums, PeriodComparison::Valor).value(), printedValue("VALOR_TOTAL"));
            QCOMPARE(PeriodComparison::measure(sums, PeriodComparison::Cabecas).value(), printedValue("QUANTIDADE"));
            QCOMPARE(PeriodComparison::measure(sums, PeriodComparison::FreteCabeca).value_or(0),
                     printedValue("PRECO_MEDIO_FRETE"));
            QCOMPARE(PeriodComparison::measure(sums, PeriodComparison::ComissaoCabeca).value_or(0),
                     printedValue("PRECO_MEDIO_COMISSAO"));
        }
    }
    // Differences are of what the columns show.
    const auto now = PeriodComparison::measure(comparison.sums[0].total, PeriodComparison::Valor);
    const auto before = PeriodComparison::measure(comparison.sums[1].total, PeriodComparison::Valor);
    // A percentage rounded to one decimal: 1234.56 against 1000.00 gives 234.56, rounded to 235,
    // then 23.5. Both inputs are the rounded figures from measure(), not the raw sums.
    QCOMPARE(PeriodComparison::difference(now, before).value(), std::round((*now - *before) / *before * 1000.0) / 10.0);
}

QTEST_MAIN(TestPeriodComparison)
#include "tst_period_comparison.moc"
