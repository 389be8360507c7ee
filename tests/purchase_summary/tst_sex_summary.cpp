// The summary by sex summed from the report's own rows (SexSummary) against Q_Sub_Relatorio run
// on the same company and period, on both backends: the same rows, in the same order, with
// every value equal to the cent. The fixtures are small hand-made cases (both units, a line
// without sex, null heads and weight, commission and freight, two companies) and the demo data.
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "report_framework/QueryPipeline.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"
#include "reports/purchase_summary/SexSummary.h"
#include "tests/support/PurchaseFixture.h"
#include "tests/support/TestErp.h"

#include <QTest>

#include <cmath>

using namespace fixture;
using testsupport::TestErp;

namespace {

const QDate kMarch1(2024, 3, 1);
const QDate kMarch31(2024, 3, 31);

QString handMade()
{
    return catalogue()
           // arroba and kilogram, male and female, on two companies and two dates
           + simpleOrder(1, 1, QStringLiteral("2024-03-10"), 3, QStringLiteral("1350"), QStringLiteral("300"),
                         QStringLiteral("27000"), 1)
           + simpleOrder(2, 2, QStringLiteral("2024-03-10"), 5, QStringLiteral("2000"), QStringLiteral("20"),
                         QStringLiteral("40000"), 2)
           + simpleOrder(3, 2, QStringLiteral("2024-03-11"), 7, QStringLiteral("2555.5"), QStringLiteral("19.37"),
                         QStringLiteral("49500.04"), 1)
           + simpleOrder(4, 1, QStringLiteral("2024-03-12"), 1, QStringLiteral("401.3"), QStringLiteral("301.7"),
                         QStringLiteral("8071.81"), 2)
           // a species without sex
           + simpleOrder(5, 2, QStringLiteral("2024-03-12"), 2, QStringLiteral("700"), QStringLiteral("21.5"),
                         QStringLiteral("15050"), 3)
           // commission and freight shared by heads over the order
           + commission(3, 1, QStringLiteral("100.01")) + commission(2, 2, QStringLiteral("33.33")) + receipt(1, 2)
           + freight(1, QStringLiteral("120.45"), QStringLiteral("1002"), QStringLiteral("1"))
           // heads and weight missing on a line
           + order(6, 2, QStringLiteral("2024-03-13")) + settlement(6, 6, QStringLiteral("2700")) + invoice(6, 506, 2)
           + settles(6, 6) + lot(6, 6)
           + line(6, 6, QStringLiteral("NULL"), QStringLiteral("NULL"), QStringLiteral("450"), QStringLiteral("6"), 1);
}

// Q_Relatorio read to its end through SexSummary, as the report reads it.
void sumThroughTheReportRows(PurchaseSummaryQueries &q, SexSummary &sexes, double company, const QDate &from,
                             const QDate &to)
{
    q.abrirRelatorio(company, from, to);
    for (sexes.first(); !sexes.eof(); sexes.next()) {}
    sexes.publish();
}

bool sameToTheCent(const QVariant &a, const QVariant &b)
{
    const double x = a.toDouble(), y = b.toDouble();
    return std::llround(x * 100) == std::llround(y * 100) || std::fabs(x - y) < 1e-6;
}

// Both row by row and field by field: the first difference, or empty; *rows gets the count.
QString difference(report::DataPipeline &derived, db::Query &statement, int *rows)
{
    const QStringList fields = SexSummary::summaryFields();
    if (statement.fieldNames() != fields)
        return QStringLiteral("fields: ") + statement.fieldNames().join(QLatin1Char(','));
    *rows = 0;
    statement.first();
    for (derived.first(); !derived.eof() && !statement.eof(); derived.next(), statement.next(), ++*rows) {
        for (int c = 0; c < fields.size(); ++c) {
            const QVariant mine = derived.value(c);
            const db::Field theirs = statement.field(c);
            bool same = mine.isNull() == theirs.isNull();
            if (same && !mine.isNull())
                same = c < 2 ? mine.toString() == theirs.asString() : sameToTheCent(mine, theirs.value());
            if (!same)
                return QStringLiteral("row %1 %2: %3 derived, %4 from the statement")
                    .arg(*rows)
                    .arg(fields[c], mine.toString(), theirs.isNull() ? QStringLiteral("null") : theirs.asString());
        }
    }
    if (!derived.eof() || !statement.eof())
        return QStringLiteral("different numbers of rows");
    return {};
}

} // namespace

class TestSexSummary : public QObject {
    Q_OBJECT
private slots:
    void initTestCase_data();
    void equalsTheStatement_data();
    void equalsTheStatement();
    void emptyPeriodGivesNoRows();
};

void TestSexSummary::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestSexSummary::equalsTheStatement_data()
{
    QTest::addColumn<bool>("demo");
    QTest::addColumn<double>("company");
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("atLeast"); // rows, so that an empty result cannot pass
    QTest::newRow("hand-made, all companies") << false << 0.0 << kMarch1 << kMarch31 << 4;
    QTest::newRow("hand-made, company 2") << false << 2.0 << kMarch1 << kMarch31 << 3;
    QTest::newRow("hand-made, one day") << false << 0.0 << QDate(2024, 3, 12) << QDate(2024, 3, 12) << 2;
    QTest::newRow("demo, all companies") << true << 0.0 << QDate(2024, 1, 1) << QDate(2024, 2, 29) << 2;
    QTest::newRow("demo, company 1") << true << 1.0 << QDate(2024, 1, 1) << QDate(2024, 2, 29) << 2;
    QTest::newRow("demo, company 4, a week") << true << 4.0 << QDate(2024, 2, 5) << QDate(2024, 2, 11) << 2;
}

void TestSexSummary::equalsTheStatement()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(bool, demo);
    QFETCH(double, company);
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, atLeast);
    TestErp::Options options;
    options.demo = demo;
    options.data.seed = 3;
    TestErp erp(backend, options);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    if (!demo)
        erp.exec(handMade());
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    PurchaseSummaryQueries q;
    QueryPipeline rows(q.Q_Relatorio);
    SexSummary sexes(rows);
    sumThroughTheReportRows(q, sexes, company, from, to);
    q.abrirSubRelatorio(company, from, to);
    int compared = 0;
    const QString different = difference(sexes.summary(), q.Q_Sub_Relatorio, &compared);
    QVERIFY2(different.isEmpty(), qPrintable(different));
    QVERIFY2(compared >= atLeast, qPrintable(QStringLiteral("%1 rows").arg(compared)));
}

void TestSexSummary::emptyPeriodGivesNoRows()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    erp.exec(handMade());
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    PurchaseSummaryQueries q;
    QueryPipeline rows(q.Q_Relatorio);
    SexSummary sexes(rows);
    // A first pass with rows, then one without: the second starts its sums again.
    sumThroughTheReportRows(q, sexes, 0, kMarch1, kMarch31);
    QVERIFY(!sexes.summary().eof());
    sumThroughTheReportRows(q, sexes, 0, QDate(2024, 5, 1), QDate(2024, 5, 31));
    sexes.summary().first();
    QVERIFY(sexes.summary().eof());
}

QTEST_GUILESS_MAIN(TestSexSummary)
#include "tst_sex_summary.moc"
