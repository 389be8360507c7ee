// The purchase summary statements on both backends, from fixtures small enough to check by
// hand: apportionment, commission and freight sharing, units, filters, periods, rounding
// of half cents, failures, and agreement of the two backends on the generated demo data.
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Dialect.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"
#include "report_framework/ExportarExcel2.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"
#include "tests/support/PurchaseFixture.h"
#include "tests/support/TestErp.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <memory>

using namespace fixture;
using testsupport::TestErp;

namespace {

// Books a few purchase rows, runs the report statements over them and checks single cells against
// figures worked out by hand. ENV sets up a database on the current backend with its connection
// attached; a case then adds its own rows, opens Q_Relatorio or Q_Sub_Relatorio and reads cells
// through at and num. Rows have to be booked before the statement is opened. Two later cases use
// generated data instead and pass whole result sets to compareRows: one backend against the other,
// and the report against its literal form.
const QDate kMarch1(2024, 3, 1);
const QDate kMarch31(2024, 3, 31);

// Member order matters: the database is built first and destroyed last, so the connection and the
// queries go away while the database behind them still exists. The constructor cannot report a
// failure itself, which is why the ENV macro checks erp right after building this.
struct Env {
    explicit Env(const QString &backend, const TestErp::Options &options = {}) : erp(backend, options)
    {
        // Without a usable database nothing is loaded or attached; the early return leaves the
        // error text for ENV to print.
        if (!erp.isValid())
            return;
        // Hand-made orders need the catalogue's base rows before they can be booked. Demo
        // databases are filled by their generator, so the catalogue is left out there.
        if (!options.demo)
            erp.exec(catalogue());
        base.attach(erp.handle());
    }
    TestErp erp;
    db::Database base{QStringLiteral("Data_Base")};
    PurchaseSummaryQueries q;
};

// Rewinds and steps forward on each call, so checks may read rows and columns in any order. The
// row counts from 0 and is not checked against the end, hence the rowCount checks before the cell
// checks. It moves the query's cursor, so it must not be called inside a loop that walks the same
// query.
db::Field at(db::Query &query, int row, const char *column)
{
    query.first();
    for (int i = 0; i < row; ++i)
        query.next();
    // Column names are converted as UTF-8 because one of them, "Razão Social", has an accent.
    return query.field(QString::fromUtf8(column));
}

// Meant for cells known to hold a number; where null is the expected result, the cases test isNull
// on the field from at.
double num(db::Query &query, int row, const char *column)
{
    return at(query, row, column).asFloat();
}

// The report's statement with its priced-lines layer replaced by the literal layers kept
// beside the tests; everything after that layer is the production text itself.
QString literalStatement(const QString &name, db::Dialect dialect)
{
    // The text is read raw from the resources, with its include line still unexpanded, because
    // that line is the place where the literal layers go in.
    QFile file(QStringLiteral(":/reports/purchase_summary/%1.%2.sql").arg(name, db::dialectName(dialect)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString layers = db::statementText(qEnvironmentVariable("COMPRAS_SOURCE")
                                           + QStringLiteral("/tests/purchase_summary/literal/LiteralLayers"),
                                       dialect);
    // The include marker is replaced inside its own line, whose line break stays in the production
    // text. Dropping the final one here avoids an extra empty line.
    if (layers.endsWith(QLatin1Char('\n')))
        layers.chop(1);
    const QString production = QString::fromUtf8(file.readAll());
    const QString include = QStringLiteral("-- @include PricedLines");
    // A production text without the marker gives an empty string, which the caller rejects.
    // Returned unchanged, it would be compared with itself and the test would prove nothing. The
    // copy is needed because replace works in place and production is const.
    return production.contains(include) ? QString(production).replace(include, layers) : QString();
}

// A macro and not a function, because env has to live in the calling test and QVERIFY2 has to
// return from that test. It expands to two statements, so it cannot be the body of an if without
// braces. __VA_OPT__ drops the comma when no options are given.
#define ENV(backend, ...)                                                                                              \
    Env env(backend __VA_OPT__(, ) __VA_ARGS__);                                                                       \
    QVERIFY2(env.erp.isValid(), qPrintable(env.erp.errorText()))

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot named like a test plus
// _data supplies that test's rows. A new case must be declared here to run at all. The connection
// between a test and its backend is the global row, read with QFETCH_GLOBAL.
class TestStatements : public QObject {
    Q_OBJECT

private slots:
    // Every case runs on each backend.
    void initTestCase_data();
    void commissionIsSharedByHeadsOverTheOrder_data();
    void commissionIsSharedByHeadsOverTheOrder();
    void arrobaAndKilogramAverages();
    void zeroPriceSettlementGivesZeroValue();
    void allCompaniesKeepOneRowPerCompany();
    void bothEndsOfThePeriodAreIncluded();
    void freightEntryCountsOnceWhateverTheReceipts();
    void halfCentsRoundAwayFromZero();
    void zeroDivisorRejectsTheStatement();
    void nullHeadsAndWeightGiveNullAverages();
    void rowsThatMustBeLeftOut_data();
    void rowsThatMustBeLeftOut();
    void sortedByDateThenFemaleMaleAndNoSex();
    void summaryBySexWithGrandTotals();
    void permittedCompanies();
    void resultColumnsAndMarker();
    void emptyPeriodGivesNoRows();
    void demoDataAgreeToTheCentOnBothBackends();
    void reportStatementsEqualTheirLiteralForm();
};

// Rows added here are global: Qt Test repeats the whole set of cases for each of them, and
// combines them with a case's own rows. Two commission rows on two backends therefore make four
// runs.
void TestStatements::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestStatements::commissionIsSharedByHeadsOverTheOrder_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<double>("expected");
    // 100 / 10 x 4 = 40 and 200 / 10 x 6 = 120
    QTest::newRow("different commissions") << QStringLiteral("200") << 160.0;
    // equal commissions make one group of 10 heads: 100 / 10 x 10 = 100
    QTest::newRow("equal commissions") << QStringLiteral("100") << 100.0;
}

// One order with two settlements, of 4 and 6 heads, in the same category. Both land in one report
// row, so the commission shown is the sum of the two shares, each taken over the order's 10 heads
// and not over the settlement's own 4 or 6.
void TestStatements::commissionIsSharedByHeadsOverTheOrder()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(QString, second);
    QFETCH(double, expected);
    ENV(backend);
    env.erp.exec(
        order(1, 2, QStringLiteral("2024-03-10")) + settlement(1, 1, QStringLiteral("18000"))
        + settlement(2, 1, QStringLiteral("27000")) + invoice(1, 501, 2) + invoice(2, 502, 2) + settles(1, 1)
        + settles(2, 2) + lot(1, 1) + lot(2, 2)
        + line(1, 1, QStringLiteral("4"), QStringLiteral("1800"), QStringLiteral("1800"), QStringLiteral("10"), 1)
        + line(2, 2, QStringLiteral("6"), QStringLiteral("2700"), QStringLiteral("2700"), QStringLiteral("10"), 1)
        + commission(1, 1, QStringLiteral("100")) + commission(2, 1, second));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    QCOMPARE(TestErp::rowCount(env.q.Q_Relatorio), 1);
    QCOMPARE(num(env.q.Q_Relatorio, 0, "QUANTIDADE"), 10.0);
    QCOMPARE(num(env.q.Q_Relatorio, 0, "COMISSAO"), expected);
    // The average is taken over all 10 heads of the row: 160 / 10 = 16 for different commissions,
    // 100 / 10 = 10 for equal ones.
    QCOMPARE(num(env.q.Q_Relatorio, 0, "PRECO_MEDIO_COMISSAO"), expected / 10);
    // The value must not change with the commissions: 18000 + 27000 = 45000 in both data rows.
    QCOMPARE(num(env.q.Q_Relatorio, 0, "VALOR_TOTAL"), 45000.0);
}

// The same head and price bought in both units, so that only the unit differs between the rows.
// The two dates fix the row order: arroba first, kilogram second.
void TestStatements::arrobaAndKilogramAverages()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    // One 450 kg head priced at 2,700 in total: 90 per arroba (30 arrobas) or 6 per kilogram.
    env.erp.exec(simpleOrder(1, 1, QStringLiteral("2024-03-10"), 1, QStringLiteral("450"), QStringLiteral("90"),
                             QStringLiteral("2700"))
                 + simpleOrder(2, 2, QStringLiteral("2024-03-11"), 1, QStringLiteral("450"), QStringLiteral("6"),
                               QStringLiteral("2700")));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 2);
    QCOMPARE(at(r, 0, "UNIDADE_COMPRA").asString(), QStringLiteral("A"));
    QCOMPARE(num(r, 0, "VALOR_TOTAL"), 2700.0);
    QCOMPARE(num(r, 0, "MEDIA_PRECO"), 90.0);
    // 450 kg make 30 arrobas at 15 kg each, and 2700 / 30 gives the price of 90 above.
    QCOMPARE(num(r, 0, "MEDIA_ARROBA"), 30.0);
    QCOMPARE(num(r, 0, "MEDIA_PESO"), 450.0);
    QCOMPARE(at(r, 1, "UNIDADE_COMPRA").asString(), QStringLiteral("K"));
    QCOMPARE(num(r, 1, "VALOR_TOTAL"), 2700.0);
    QCOMPARE(num(r, 1, "MEDIA_PRECO"), 6.0);
    // For a kilogram purchase this column holds the plain weight per head, 450 / 1, without
    // conversion to arrobas.
    QCOMPARE(num(r, 1, "MEDIA_ARROBA"), 450.0);
    QCOMPARE(num(r, 1, "MEDIA_PESO"), 450.0);
}

// The settlement is worth 5000, but its share is spread by weight times price, and both lines have
// price 0. With nothing to spread over, the value has to come out as 0 and not as a division
// error, unlike the zero heads in zeroDivisorRejectsTheStatement. Two categories give two rows.
void TestStatements::zeroPriceSettlementGivesZeroValue()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.erp.exec(
        order(1, 2, QStringLiteral("2024-03-10")) + settlement(1, 1, QStringLiteral("5000")) + invoice(1, 501, 2)
        + settles(1, 1) + lot(1, 1)
        + line(1, 1, QStringLiteral("2"), QStringLiteral("900"), QStringLiteral("900"), QStringLiteral("0"), 1)
        + line(2, 1, QStringLiteral("3"), QStringLiteral("1200"), QStringLiteral("1200"), QStringLiteral("0"), 2));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 2);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(num(r, row, "VALOR_TOTAL"), 0.0);
        QCOMPARE(num(r, row, "MEDIA_PRECO"), 0.0);
    }
    QCOMPARE(num(r, 0, "VALOR_TOTAL_GERAL"), 0.0);
}

// Two companies buy on the same date, one per arroba and one per kilogram. Company 0 stands for
// all of them and keeps a row for each, while the date totals cover both.
void TestStatements::allCompaniesKeepOneRowPerCompany()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.erp.exec(simpleOrder(1, 1, QStringLiteral("2024-03-10"), 3, QStringLiteral("1350"), QStringLiteral("300"),
                             QStringLiteral("27000"))
                 + simpleOrder(2, 2, QStringLiteral("2024-03-10"), 5, QStringLiteral("2000"), QStringLiteral("20"),
                               QStringLiteral("40000")));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 2);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(at(r, row, "P_EMPRESA").asString(), QStringLiteral("<Todas>"));
        // Date totals are repeated on every row of the date: 3 + 5 = 8 heads, 1350 + 2000 = 3350
        // kg, 3350 / 8 = 418.75 kg per head. Adding this column over the rows would count the date
        // twice.
        QCOMPARE(num(r, row, "QUANTIDADE_TOTAL_DATA"), 8.0);
        QCOMPARE(num(r, row, "PESO_TOTAL_DATA"), 3350.0);
        QCOMPARE(num(r, row, "VALOR_TOTAL_DATA"), 67000.0);
        QCOMPARE(num(r, row, "MEDIA_PESO_TOTAL_DATA"), 418.75);
    }
    // Adding the two rows avoids relying on which company comes first.
    QCOMPARE(num(r, 0, "QUANTIDADE") + num(r, 1, "QUANTIDADE"), 8.0);

    env.q.abrirRelatorio(1, kMarch1, kMarch31);
    QCOMPARE(TestErp::rowCount(r), 1);
    QCOMPARE(at(r, 0, "P_EMPRESA").asString(), QStringLiteral("1 - COMPRA POR ARROBA"));
    // With one company chosen the date total shrinks to that company's 3 heads, so the filter acts
    // before the totals are made.
    QCOMPARE(num(r, 0, "QUANTIDADE_TOTAL_DATA"), 3.0);
}

// Orders lie on both ends of March and one day outside each end. Their heads are 1, 2, 4 and 8, so
// a wrong total tells which order slipped in or out: 6 is right, 7 would include 29 February, 14
// would include 1 April.
void TestStatements::bothEndsOfThePeriodAreIncluded()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.erp.exec(simpleOrder(1, 2, QStringLiteral("2024-02-29"), 1, QStringLiteral("400"), QStringLiteral("20"),
                             QStringLiteral("8000"))
                 + simpleOrder(2, 2, QStringLiteral("2024-03-01"), 2, QStringLiteral("800"), QStringLiteral("20"),
                               QStringLiteral("16000"))
                 + simpleOrder(3, 2, QStringLiteral("2024-03-31"), 4, QStringLiteral("1600"), QStringLiteral("20"),
                               QStringLiteral("32000"))
                 + simpleOrder(4, 2, QStringLiteral("2024-04-01"), 8, QStringLiteral("3200"), QStringLiteral("20"),
                               QStringLiteral("64000")));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 2);
    QCOMPARE(at(r, 0, "DATA_EMISSAO").asDate(), kMarch1);
    QCOMPARE(at(r, 1, "DATA_EMISSAO").asDate(), kMarch31);
    QCOMPARE(at(r, 0, "P_DATA_INICIAL").asDate(), kMarch1);
    QCOMPARE(at(r, 0, "P_DATA_FINAL").asDate(), kMarch31);
    QCOMPARE(num(r, 0, "QUANTIDADE_GERAL"), 6.0);
}

void TestStatements::freightEntryCountsOnceWhateverTheReceipts()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    // Two receipts: the entry of 300 on invoice 1001, the entry of 50 on receipt 11 and the
    // discount of 20 on invoice 1001 each count once: 300 + 50 - 20 = 330.
    env.erp.exec(
        simpleOrder(1, 2, QStringLiteral("2024-03-10"), 10, QStringLiteral("4000"), QStringLiteral("20"),
                    QStringLiteral("80000"))
        + receipt(11, 1) + receipt(12, 1) + freight(1, QStringLiteral("300"), QStringLiteral("1001"))
        + freight(1, QStringLiteral("50"), QStringLiteral("11"), QStringLiteral("11"))
        + freight(2, QStringLiteral("20"), QStringLiteral("1001")) +
        // An entry billed on an outgoing invoice is not freight of this purchase.
        QStringLiteral("INSERT INTO norva_ven.conta_corrente_entidade (id_tipo_entidade, sequencial_especie_comissao, "
                       "valor, documento, sequencial_nota_saida, tipo) VALUES (7, 1, 999, '1001', 77, 'FG');"));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 1);
    // Joining the invoice entries once per receipt would give 600 + 50 - 40 = 610 here, and
    // counting the entry on the outgoing invoice would add 999.
    QCOMPARE(num(r, 0, "FRETE"), 330.0);
    QCOMPARE(num(r, 0, "PRECO_MEDIO_FRETE"), 33.0);
    QCOMPARE(num(r, 0, "FRETE_GERAL"), 330.0);
}

// 2.675 has no exact binary form; the nearest double lies slightly below it, so rounding that
// double directly can give 2.67. Both backends have to reach 2.68 for row, date and grand averages
// alike.
void TestStatements::halfCentsRoundAwayFromZero()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    // Commission 10.70 over 4 heads: 2.675 per head, printed 2.68.
    // Settlement of 10.70 spread over three equal lines of 4 kg in all: 10.70 / 4 = 2.675.
    env.erp.exec(order(1, 2, QStringLiteral("2024-03-10")) + settlement(1, 1, QStringLiteral("10.70"))
                 + invoice(1, 501, 2) + settles(1, 1) + lot(1, 1)
                 + line(1, 1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), 1)
                 + line(2, 1, QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), 1)
                 + line(3, 1, QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"), 1)
                 + commission(1, 1, QStringLiteral("10.70")));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 1);
    QCOMPARE(num(r, 0, "PRECO_MEDIO_COMISSAO"), 2.68);
    QCOMPARE(num(r, 0, "MEDIA_PRECO"), 2.68);
    QCOMPARE(num(r, 0, "MEDIA_PRECO_TOTAL_DATA"), 2.68);
    QCOMPARE(num(r, 0, "MEDIA_PRECO_GERAL"), 2.68);
    // The three lines have equal weight times price, so each gets 10.70 / 3 = 3.5666..., although
    // the third has 2 heads and 2 kg. The shares must add up to the settlement again, which they
    // would not if each were first rounded to 3.57, giving 10.71.
    QCOMPARE(num(r, 0, "VALOR_TOTAL_GERAL"), 10.70);
    QCOMPARE(num(r, 0, "MEDIA_PESO_GERAL"), 1.0);
}

// SQLite by itself returns null for a division by zero where PostgreSQL raises an error. This case
// requires the error on both, already while the report is being opened.
void TestStatements::zeroDivisorRejectsTheStatement()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    // Weighed lines without heads: the average weight per head divides by zero.
    env.erp.exec(simpleOrder(1, 2, QStringLiteral("2024-03-10"), 0, QStringLiteral("450"), QStringLiteral("6"),
                             QStringLiteral("2700")));
    try {
        env.q.abrirRelatorio(0, kMarch1, kMarch31);
        QFAIL("a zero divisor was accepted");
    } catch (const db::DatabaseError &error) {
        // Other database errors arrive here too, so the text is checked; a mere syntax error must
        // not pass as the expected failure.
        QVERIFY2(error.text().contains(QStringLiteral("division by zero")), qPrintable(error.text()));
    }
    // A failed opening must leave the query inactive, so that no caller takes it for a result.
    QVERIFY(!env.q.Q_Relatorio.isActive());
}

// Unknown heads are not zero heads: dividing by null gives null and the statement goes through.
// The value survives because it is spread by the other weight, 450 x 6 = 2700, which the line does
// have.
void TestStatements::nullHeadsAndWeightGiveNullAverages()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.erp.exec(
        order(1, 2, QStringLiteral("2024-03-10")) + settlement(1, 1, QStringLiteral("2700")) + invoice(1, 501, 2)
        + settles(1, 1) + lot(1, 1)
        + line(1, 1, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("450"), QStringLiteral("6"), 1));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 1);
    QCOMPARE(num(r, 0, "VALOR_TOTAL"), 2700.0);
    for (const char *column : {"QUANTIDADE", "PESO", "MEDIA_PESO", "MEDIA_PRECO", "MEDIA_ARROBA", "PRECO_MEDIO_FRETE",
                               "MEDIA_PESO_TOTAL_DATA", "MEDIA_PRECO_GERAL"})
        QVERIFY2(at(r, 0, column).isNull(), column);
}

// Every case starts from an order that would be counted and spoils one property of it, so a
// failure points at the one condition that let it in.
void TestStatements::rowsThatMustBeLeftOut_data()
{
    QTest::addColumn<QString>("extra");
    QTest::addColumn<double>("company");
    // Each case adds a second order of 3 heads on company 2 that the report must not count.
    const QString date = QStringLiteral("2024-03-15");
    // The accepted values are origin F, situation N, settlement type N, weight type M, invoice
    // company 2, a day in March and owner 1. The row calls below change one of them at a time.
    auto other = [&](const QString &origin, const QString &situation, const QString &type, const QString &weightType,
                     int invoiceCompany, const QString &day, int owner) {
        return order(2, 2, day, owner) + settlement(2, 2, QStringLiteral("6000"))
               + invoice(2, 1002, invoiceCompany, origin, situation) + settles(2, 2, type) + lot(2, 2)
               + line(2, 2, QStringLiteral("3"), QStringLiteral("1000"), QStringLiteral("1000"), QStringLiteral("6"), 1,
                      weightType);
    };
    const QString F = QStringLiteral("F"), N = QStringLiteral("N"), M = QStringLiteral("M");
    auto row = [](const char *tag, const QString &extra, double company) { QTest::newRow(tag) << extra << company; };
    row("cancelled invoice", other(F, QStringLiteral("C"), N, M, 2, date, 1), 0);
    row("returned invoice", other(F, QStringLiteral("R"), N, M, 2, date, 1), 0);
    row("other origin", other(QStringLiteral("D"), N, N, M, 2, date, 1), 0);
    row("settlement invoice of type C", other(F, N, QStringLiteral("C"), M, 2, date, 1), 0);
    row("live weight line", other(F, N, N, QStringLiteral("V"), 2, date, 1), 0);
    // The one case that asks for a single company. The order belongs to company 2 but its invoice
    // to company 1, so it must not appear under company 2.
    row("invoice of another company", other(F, N, N, M, 1, date, 1), 2);
    // This case and the next lie one day outside the period, at either end.
    row("slaughter after the period", other(F, N, N, M, 2, QStringLiteral("2024-04-01"), 1), 0);
    row("slaughter before the period", other(F, N, N, M, 2, QStringLiteral("2024-02-29"), 1), 0);
    row("owner not a registered seller", other(F, N, N, M, 2, date, 2), 0);
}

// The first order is good and must be all that is left: 5 heads and 40000. If the extra order were
// counted, the totals would be 8 heads and 46000, and its other date would add a row.
void TestStatements::rowsThatMustBeLeftOut()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(QString, extra);
    QFETCH(double, company);
    ENV(backend);
    env.erp.exec(simpleOrder(1, 2, QStringLiteral("2024-03-10"), 5, QStringLiteral("2000"), QStringLiteral("20"),
                             QStringLiteral("40000"))
                 + extra);
    env.q.abrirRelatorio(company, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 1);
    QCOMPARE(num(r, 0, "QUANTIDADE_GERAL"), 5.0);
    QCOMPARE(num(r, 0, "VALOR_TOTAL_GERAL"), 40000.0);
    // The summary by sex is a statement of its own, so its filters are checked separately.
    env.q.abrirSubRelatorio(company, kMarch1, kMarch31);
    QCOMPARE(num(env.q.Q_Sub_Relatorio, 0, "QUANTIDADE_GERAL"), 5.0);
}

// Orders are booked in nearly the reverse of the expected order, with the earliest date last, so
// rows returned as they were booked cannot pass. Null needs explicit care: in ascending order
// SQLite puts it first by default and PostgreSQL last.
void TestStatements::sortedByDateThenFemaleMaleAndNoSex()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.erp.exec(simpleOrder(1, 2, QStringLiteral("2024-03-12"), 1, QStringLiteral("400"), QStringLiteral("20"),
                             QStringLiteral("8000"), 3)
                 + simpleOrder(2, 2, QStringLiteral("2024-03-12"), 1, QStringLiteral("400"), QStringLiteral("20"),
                               QStringLiteral("8000"), 1)
                 + simpleOrder(3, 2, QStringLiteral("2024-03-12"), 1, QStringLiteral("400"), QStringLiteral("20"),
                               QStringLiteral("8000"), 2)
                 + simpleOrder(4, 2, QStringLiteral("2024-03-05"), 1, QStringLiteral("400"), QStringLiteral("20"),
                               QStringLiteral("8000"), 1));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    db::Query &r = env.q.Q_Relatorio;
    QCOMPARE(TestErp::rowCount(r), 4);
    const QStringList sexes = {QStringLiteral("MACHO"), QStringLiteral("FEMEA"), QStringLiteral("MACHO"), QString()};
    for (int row = 0; row < 4; ++row)
        QCOMPARE(at(r, row, "SEXO").asString(), sexes[row]);
    // An empty string would also equal the QString() in the loop above, so null is checked on its
    // own.
    QVERIFY(at(r, 3, "SEXO").isNull());
    QCOMPARE(at(r, 0, "DATA_EMISSAO").asDate(), QDate(2024, 3, 5));
}

// The two male orders fall on different dates and still form one row, since this statement groups
// over the whole period: 2 + 3 = 5 heads, 800 + 1000 = 1800 kg, 1800 / 5 = 360 kg per head.
void TestStatements::summaryBySexWithGrandTotals()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.erp.exec(simpleOrder(1, 2, QStringLiteral("2024-03-10"), 2, QStringLiteral("800"), QStringLiteral("20"),
                             QStringLiteral("16000"), 1)
                 + simpleOrder(2, 2, QStringLiteral("2024-03-11"), 3, QStringLiteral("1000"), QStringLiteral("20"),
                               QStringLiteral("20000"), 1)
                 + simpleOrder(3, 2, QStringLiteral("2024-03-11"), 5, QStringLiteral("1500"), QStringLiteral("18"),
                               QStringLiteral("27000"), 2)
                 + commission(3, 1, QStringLiteral("100")));
    env.q.abrirSubRelatorio(0, kMarch1, kMarch31);
    db::Query &s = env.q.Q_Sub_Relatorio;
    QCOMPARE(TestErp::rowCount(s), 2);
    QCOMPARE(at(s, 0, "SEXO").asString(), QStringLiteral("FEMEA"));
    QCOMPARE(num(s, 0, "QUANTIDADE"), 5.0);
    QCOMPARE(num(s, 0, "MEDIA_PRECO"), 18.0);
    // The commission of 100 belongs to the female order: 100 / 5 = 20 per head here, but 100 / 10
    // = 10 in the grand average, which also counts the males.
    QCOMPARE(num(s, 0, "PRECO_MEDIO_COMISSAO"), 20.0);
    QCOMPARE(at(s, 1, "SEXO").asString(), QStringLiteral("MACHO"));
    QCOMPARE(num(s, 1, "QUANTIDADE"), 5.0);
    QCOMPARE(num(s, 1, "PESO"), 1800.0);
    QCOMPARE(num(s, 1, "MEDIA_PESO"), 360.0);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(num(s, row, "QUANTIDADE_GERAL"), 10.0);
        QCOMPARE(num(s, row, "VALOR_TOTAL_GERAL"), 63000.0);
        QCOMPARE(num(s, row, "PESO_GERAL"), 3300.0);
        QCOMPARE(num(s, row, "MEDIA_PESO_GERAL"), 330.0);
        // The grand average comes from the grand totals. Averaging the two rows' prices, 20 and
        // 18, would give 19 instead.
        QCOMPARE(num(s, row, "MEDIA_PRECO_GERAL"), 19.09); // 63000 / 3300 = 19.0909
        QCOMPARE(num(s, row, "PRECO_MEDIO_COMISSAO_GERAL"), 10.0);
    }
}

// The list depends on the catalogue alone, so no order is booked. Other cases book on company 2 as
// well, yet just company 1 is expected here.
void TestStatements::permittedCompanies()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.q.abrirEmpresas();
    db::Query &e = env.q.Q_Empresa;
    QCOMPARE(e.fieldNames(), (QStringList{QStringLiteral("Empresa"), QStringLiteral("Razão Social")}));
    QCOMPARE(TestErp::rowCount(e), 1);
    QCOMPARE(num(e, 0, "Empresa"), 1.0);
    QCOMPARE(at(e, 0, "Razão Social").asString(), QStringLiteral("1 - COMPRA POR ARROBA"));
}

// Checks the form of the statements and not their figures: column names in order, the marker, the
// parameters and the layers they share.
void TestStatements::resultColumnsAndMarker()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.erp.exec(simpleOrder(1, 2, QStringLiteral("2024-03-10"), 1, QStringLiteral("400"), QStringLiteral("20"),
                             QStringLiteral("8000")));
    env.q.abrirRelatorio(0, kMarch1, kMarch31);
    env.q.abrirSubRelatorio(0, kMarch1, kMarch31);
    QCOMPARE(env.q.Q_Relatorio.fieldNames(), PurchaseSummaryQueries::colunas(QStringLiteral("Q_Relatorio")));
    // The fixed count catches a column dropped from both the statement and the colunas list, which
    // the comparison above would accept.
    QCOMPARE(env.q.Q_Relatorio.fieldNames().size(), 37);
    QCOMPARE(env.q.Q_Sub_Relatorio.fieldNames(), PurchaseSummaryQueries::colunas(QStringLiteral("Q_Sub_Relatorio")));
    QCOMPARE(env.q.Q_Sub_Relatorio.fieldNames().size(), 22);
    QCOMPARE(at(env.q.Q_Relatorio, 0, "TRIM(USER)").asString(), env.erp.handle()->userName().trimmed());
    for (db::Query *query : {&env.q.Q_Relatorio, &env.q.Q_Sub_Relatorio}) {
        const QString text = query->sqlText();
        const qsizetype select = text.indexOf(QStringLiteral("SELECT"));
        // The marker has 21 characters including the line break and must follow the very first
        // SELECT of the text, on the same line.
        QCOMPARE(text.mid(select, 21), QStringLiteral("SELECT /*PRG# 8298*/\n"));
        QCOMPARE(query->paramNames().size(), 3);
    }
    // The two report statements share their three innermost layers word for word.
    const QString main = env.q.Q_Relatorio.sqlText(), sub = env.q.Q_Sub_Relatorio.sqlText();
    // The layer after the shared part is called U in one statement and V in the other, so each
    // text is cut at its own name. If a name is not found, indexOf gives -1 and left returns the
    // whole text, so renaming a layer makes this fail.
    QCOMPARE(sub.left(sub.indexOf(QStringLiteral("\nU AS ("))), main.left(main.indexOf(QStringLiteral("\nV AS ("))));
}

// Grand totals are columns on the rows, so an empty period must give no row at all, not one row of
// zeros or nulls. Opening must not fail on a zero divisor either.
void TestStatements::emptyPeriodGivesNoRows()
{
    QFETCH_GLOBAL(QString, backend);
    ENV(backend);
    env.erp.exec(simpleOrder(1, 2, QStringLiteral("2024-03-10"), 1, QStringLiteral("400"), QStringLiteral("20"),
                             QStringLiteral("8000")));
    env.q.abrirRelatorio(0, QDate(2024, 5, 1), QDate(2024, 5, 31));
    env.q.abrirSubRelatorio(0, QDate(2024, 5, 1), QDate(2024, 5, 31));
    QVERIFY(env.q.Q_Relatorio.isEmpty());
    QVERIFY(env.q.Q_Sub_Relatorio.isEmpty());
}

namespace {

// Rounded columns must be equal; sums of apportioned values to the cent.
void compareRows(db::Query &a, db::Query &b, const QVector<TipoCampo> &types)
{
    // A failed check in here returns from this helper alone: the failure is recorded, but the
    // calling test goes on. The equal counts are what allow the loop below to test the end of one
    // query only.
    QCOMPARE(TestErp::rowCount(a), TestErp::rowCount(b));
    QCOMPARE(a.fieldNames(), b.fieldNames());
    a.first();
    b.first();
    for (int row = 0; !a.eof(); ++row, a.next(), b.next()) {
        for (int c = 0; c < a.fieldCount(); ++c) {
            const QString name = a.fieldNames()[c];
            // The database user belongs to the connection and may differ between the two sides.
            if (name == QLatin1String("TRIM(USER)"))
                continue;
            const db::Field x = a.field(c), y = b.field(c);
            QVERIFY2(x.isNull() == y.isNull(), qPrintable(QStringLiteral("row %1 %2").arg(row).arg(name)));
            // The types are matched by position, so the list must have an entry for each column in
            // the statement's order.
            if (types[c] == TipoCampo::Float) {
                const double dx = x.asFloat(), dy = y.asFloat();
                // The second condition covers values on either side of a half cent: 2.6749999999
                // and 2.6750000001 round to 267 and 268 cents though they hardly differ. The first
                // accepts differences below a cent, such as 1.006 and 1.014, both 101 cents.
                QVERIFY2(std::llround(dx * 100) == std::llround(dy * 100) || std::fabs(dx - dy) < 1e-6,
                         qPrintable(QStringLiteral("row %1 %2: %3 vs %4")
                                        .arg(row)
                                        .arg(name)
                                        .arg(dx, 0, 'f', 6)
                                        .arg(dy, 0, 'f', 6)));
            } else if (types[c] == TipoCampo::Date) {
                QCOMPARE(x.asDate(), y.asDate());
            } else {
                QCOMPARE(x.asString(), y.asString());
            }
        }
    }
}

} // namespace

// Opens both backends itself and does not read the global row, so each global row repeats the same
// comparison. The equal seed gives both databases the same generated books.
void TestStatements::demoDataAgreeToTheCentOnBothBackends()
{
    TestErp::Options demo;
    demo.demo = true;
    demo.data.seed = 3;
    TestErp sqlite(QStringLiteral("sqlite"), demo);
    TestErp postgres(QStringLiteral("postgres"), demo);
    QVERIFY2(sqlite.isValid() && postgres.isValid(), qPrintable(sqlite.errorText() + postgres.errorText()));
    // Two connection names keep both databases open side by side; each PurchaseSummaryQueries is
    // bound to its own by that name.
    db::Database a(QStringLiteral("Demo_Sqlite"));
    db::Database b(QStringLiteral("Demo_Postgres"));
    a.attach(sqlite.handle());
    b.attach(postgres.handle());
    PurchaseSummaryQueries qa(QStringLiteral("Demo_Sqlite"));
    PurchaseSummaryQueries qb(QStringLiteral("Demo_Postgres"));
    const QDate from(2024, 1, 1), to(2024, 2, 29);
    for (double company : {0.0, 1.0, 2.0, 4.0}) {
        qa.abrirRelatorio(company, from, to);
        qb.abrirRelatorio(company, from, to);
        // Two empty results would agree as well, so a minimum number of rows is required first.
        QVERIFY(TestErp::rowCount(qa.Q_Relatorio) > 40);
        compareRows(qa.Q_Relatorio, qb.Q_Relatorio, PurchaseSummaryQueries::tiposRelatorio());
        qa.abrirSubRelatorio(company, from, to);
        qb.abrirSubRelatorio(company, from, to);
        QVERIFY(TestErp::rowCount(qa.Q_Sub_Relatorio) >= 2);
        compareRows(qa.Q_Sub_Relatorio, qb.Q_Sub_Relatorio, PurchaseSummaryQueries::tiposSubRelatorio());
    }
}

// The straightforward formulation of the priced lines (every join in one layer, commission
// and freight per joined row) is kept beside the tests; the report's layers must give the
// same rows.
void TestStatements::reportStatementsEqualTheirLiteralForm()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp::Options demo;
    demo.demo = true;
    demo.data.seed = 11;
    ENV(backend, demo);
    const QDate from(2024, 1, 1), to(2024, 2, 29);
    for (const QString &name : {QStringLiteral("Q_Relatorio"), QStringLiteral("Q_Sub_Relatorio")}) {
        const QString sql = literalStatement(name, env.erp.dialect());
        QVERIFY2(!sql.isEmpty(), qPrintable(name));
        // One query object serves both companies: the text is set once, and closing it before the
        // parameters change makes the next open run with the new values.
        db::Query literal;
        literal.setSql(sql);
        for (double company : {0.0, 3.0}) {
            literal.close();
            literal.setFloat(QStringLiteral("CODIGO_EMPRESA"), company);
            literal.setDate(QStringLiteral("DATA_INICIAL"), from);
            literal.setDate(QStringLiteral("DATA_FINAL"), to);
            literal.open();
            const bool main = name == QLatin1String("Q_Relatorio");
            if (main)
                env.q.abrirRelatorio(company, from, to);
            else
                env.q.abrirSubRelatorio(company, from, to);
            QVERIFY(TestErp::rowCount(literal) > 2);
            // The report goes first and the literal statement second, so a failure message reads
            // as the report's value against the literal one.
            compareRows(main ? env.q.Q_Relatorio : env.q.Q_Sub_Relatorio, literal,
                        main ? PurchaseSummaryQueries::tiposRelatorio() : PurchaseSummaryQueries::tiposSubRelatorio());
        }
    }
}

// Runs without a graphical application, so no display is needed. The moc file is included below
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestStatements)
#include "tst_statements.moc"
