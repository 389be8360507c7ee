// The summary's numbers against the books, on both backends: what the report prints and what
// "Compras do Resumo" lists must add up to the priced lines, settlements and freight entries
// as they were booked, each line counted once, however many invoices or receipts surround it.
// The expectations come from the fixtures' own rows (checked against them by a plain sum),
// and on the demo data from a reading of the raw rows that shares nothing with the report's
// statements.
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/Query.h"
#include "reports/purchase_summary/DrillDown.h"
#include "reports/purchase_summary/PurchaseSummaryQueries.h"
#include "reports/purchase_summary/SummaryParameters.h"
#include "tests/support/PurchaseFixture.h"
#include "tests/support/TestErp.h"

#include <QMap>
#include <QTest>

#include <cmath>

using namespace fixture;
using testsupport::TestErp;

namespace {

const QDate kMarch1(2024, 3, 1);
const QDate kMarch31(2024, 3, 31);

qint64 cents(double v)
{
    return std::llround(v * 100);
}

qint64 grams(double kg)
{
    return std::llround(kg * 1000);
}

struct Totals {
    double cabecas = 0, peso = 0, valor = 0, frete = 0;
    int linhas = 0;
};

struct Printed {
    Totals grand;            // the grand totals, as the summary prints them
    bool linesAddUp = false; // the sums over the report's lines equal them
};

Printed printed(db::Query &q)
{
    Printed p;
    q.first();
    if (q.eof())
        return p;
    p.grand.cabecas = q.field(QStringLiteral("QUANTIDADE_GERAL")).asFloat();
    p.grand.peso = q.field(QStringLiteral("PESO_GERAL")).asFloat();
    p.grand.valor = q.field(QStringLiteral("VALOR_TOTAL_GERAL")).asFloat();
    p.grand.frete = q.field(QStringLiteral("FRETE_GERAL")).asFloat();
    Totals lines;
    for (; !q.eof(); q.next()) {
        lines.cabecas += q.field(QStringLiteral("QUANTIDADE")).asFloat();
        lines.peso += q.field(QStringLiteral("PESO")).asFloat();
    }
    p.linesAddUp = grams(lines.cabecas) == grams(p.grand.cabecas) && grams(lines.peso) == grams(p.grand.peso);
    return p;
}

// What "Compras do Resumo" lists for the whole report.
Totals purchases(double company, const QDate &from, const QDate &to)
{
    db::Query q(QStringLiteral("Data_Base"));
    DrillDown::prepare(q, SummaryParameters::of(company, from, to), DrillDown::Filter{});
    q.open();
    Totals t;
    for (q.first(); !q.eof(); q.next()) {
        t.cabecas += q.field(QStringLiteral("CABECAS")).asFloat();
        t.peso += q.field(QStringLiteral("PESO")).asFloat();
        t.valor += q.field(QStringLiteral("VALOR")).asFloat();
        t.frete += q.field(QStringLiteral("FRETE")).asFloat();
        ++t.linhas;
    }
    return t;
}

// The books read straight from their rows, per slaughter date.
QMap<QDate, Totals> booked(TestErp &erp, double company, const QDate &from, const QDate &to)
{
    db::Query q(QStringLiteral("Data_Base"));
    q.setSql(db::statementText(qEnvironmentVariable("COMPRAS_SOURCE")
                                   + QStringLiteral("/tests/purchase_summary/literal/BookedLines"),
                               erp.dialect()));
    q.setFloat(QStringLiteral("CODIGO_EMPRESA"), company);
    q.setDate(QStringLiteral("DATA_INICIAL"), from);
    q.setDate(QStringLiteral("DATA_FINAL"), to);
    q.open();
    QMap<QDate, Totals> out;
    for (q.first(); !q.eof(); q.next()) {
        Totals &t = out[q.field(QStringLiteral("DATA_ABATE")).asDate()];
        t.cabecas = q.field(QStringLiteral("CABECAS")).asFloat();
        t.peso = q.field(QStringLiteral("PESO")).asFloat();
        t.valor = q.field(QStringLiteral("VALOR")).asFloat();
        t.linhas = int(q.field(QStringLiteral("LINHAS")).asInteger());
    }
    return out;
}

} // namespace

class TestReconciliation : public QObject {
    Q_OBJECT

private slots:
    // Every case runs on each backend.
    void initTestCase_data();
    void printedNumbersAreTheBookedOnes_data();
    void printedNumbersAreTheBookedOnes();
    void demoReportEqualsTheBooksDateByDate_data();
    void demoReportEqualsTheBooksDateByDate();
};

void TestReconciliation::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestReconciliation::printedNumbersAreTheBookedOnes_data()
{
    QTest::addColumn<QString>("books");
    QTest::addColumn<int>("lines");
    QTest::addColumn<double>("heads");
    QTest::addColumn<double>("kg");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("freight");

    const QString date = QStringLiteral("2024-03-10");
    // 11 cows and 3 bulls bought per arroba, settled with two invoices: freight booked on the
    // second only. A line must not come once per invoice (the cows were printed as 22).
    QTest::newRow("settlement with two invoices, freight on one")
        << order(1, 1, date) + settlement(1, 1, QStringLiteral("17000")) + invoice(1, 100081, 1) + invoice(2, 100082, 1)
               + settles(1, 1) + settles(1, 2) + lot(1, 1)
               + line(1, 1, QStringLiteral("11"), QStringLiteral("2930.4"), QStringLiteral("2930.4"),
                      QStringLiteral("290"), 2)
               + line(2, 1, QStringLiteral("3"), QStringLiteral("896.2"), QStringLiteral("896.2"),
                      QStringLiteral("290"), 1)
               + receipt(11, 1) + freight(1, QStringLiteral("679.24"), QStringLiteral("100082"))
        << 2 << 14.0 << 3826.6 << 17000.0 << 679.24;
    // An entry booked against the invoice number is one entry, however many receipts the
    // order has (it was counted once per receipt).
    QTest::newRow("invoice entry, order with two receipts")
        << simpleOrder(1, 2, date, 10, QStringLiteral("4000"), QStringLiteral("20"), QStringLiteral("80000"))
               + receipt(11, 1) + receipt(12, 1) + freight(1, QStringLiteral("300"), QStringLiteral("1001"))
               + freight(2, QStringLiteral("20"), QStringLiteral("1001"))
        << 1 << 10.0 << 4000.0 << 80000.0 << 280.0;
    QTest::newRow("receipt entries, order with two receipts")
        << simpleOrder(1, 2, date, 10, QStringLiteral("4000"), QStringLiteral("20"), QStringLiteral("80000"))
               + receipt(11, 1) + receipt(12, 1)
               + freight(1, QStringLiteral("50"), QStringLiteral("11"), QStringLiteral("11"))
               + freight(1, QStringLiteral("70"), QStringLiteral("12"), QStringLiteral("12"))
        << 1 << 10.0 << 4000.0 << 80000.0 << 120.0;
    // Two invoices of one settlement that carry the same number (two series): the entry on
    // that number still counts once.
    QTest::newRow("two invoices with one number")
        << simpleOrder(1, 2, date, 10, QStringLiteral("4000"), QStringLiteral("20"), QStringLiteral("80000"))
               + invoice(2, 1001, 2) + settles(1, 2) + receipt(11, 1)
               + freight(1, QStringLiteral("300"), QStringLiteral("1001"))
        << 1 << 10.0 << 4000.0 << 80000.0 << 300.0;
    // Without a receipt an invoice entry is not the purchase's freight, as before; the
    // animals and the value are still all there.
    QTest::newRow("order without receipt")
        << simpleOrder(1, 2, date, 10, QStringLiteral("4000"), QStringLiteral("20"), QStringLiteral("80000"))
               + invoice(2, 1002, 2) + settles(1, 2) + freight(1, QStringLiteral("300"), QStringLiteral("1001"))
        << 1 << 10.0 << 4000.0 << 80000.0 << 0.0;
    // Two settlements of one order, each with two invoices and its own freight and
    // commission: the heads, weight and value are each settlement's once. The freight is
    // each settlement's shared over the whole order's heads: 100 x 4/10 + 200 x 6/10.
    QTest::newRow("two settlements of one order")
        << order(1, 2, date) + settlement(1, 1, QStringLiteral("18000")) + settlement(2, 1, QStringLiteral("27000"))
               + invoice(1, 501, 2) + invoice(2, 502, 2) + invoice(3, 503, 2) + invoice(4, 504, 2) + settles(1, 1)
               + settles(1, 2) + settles(2, 3) + settles(2, 4) + lot(1, 1) + lot(2, 2)
               + line(1, 1, QStringLiteral("4"), QStringLiteral("1800"), QStringLiteral("1800"), QStringLiteral("10"),
                      1)
               + line(2, 2, QStringLiteral("6"), QStringLiteral("2700"), QStringLiteral("2700"), QStringLiteral("10"),
                      2)
               + receipt(11, 1) + freight(1, QStringLiteral("100"), QStringLiteral("502"))
               + freight(1, QStringLiteral("200"), QStringLiteral("503")) + commission(1, 1, QStringLiteral("10"))
               + commission(2, 1, QStringLiteral("20"))
        << 2 << 10.0 << 4500.0 << 45000.0 << 160.0;
}

void TestReconciliation::printedNumbersAreTheBookedOnes()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(QString, books);
    QFETCH(int, lines);
    QFETCH(double, heads);
    QFETCH(double, kg);
    QFETCH(double, value);
    QFETCH(double, freight);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    erp.exec(catalogue() + books);
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());

    // The expectations are the fixture's own rows.
    QCOMPARE(erp.scalar(QStringLiteral("SELECT COUNT(*) FROM norva_pec.lote_abate_preco")).toInt(), lines);
    QCOMPARE(erp.scalar(QStringLiteral("SELECT SUM(quantidade_acerto) FROM norva_pec.lote_abate_preco")).toDouble(),
             heads);
    QCOMPARE(grams(erp.scalar(QStringLiteral("SELECT SUM(peso_liquido) FROM norva_pec.lote_abate_preco")).toDouble()),
             grams(kg));
    QCOMPARE(cents(erp.scalar(QStringLiteral("SELECT SUM(valor_total_acerto) FROM norva_pec.acerto")).toDouble()),
             cents(value));

    PurchaseSummaryQueries q;
    q.abrirRelatorio(0, kMarch1, kMarch31);
    const Printed shown = printed(q.Q_Relatorio);
    QVERIFY2(shown.linesAddUp, "the report's lines must add up to its grand totals");
    const Totals &report = shown.grand;
    QCOMPARE(report.cabecas, heads);
    QCOMPARE(grams(report.peso), grams(kg));
    QCOMPARE(cents(report.valor), cents(value));
    QCOMPARE(cents(report.frete), cents(freight));

    q.abrirSubRelatorio(0, kMarch1, kMarch31);
    double subHeads = 0, subKg = 0;
    for (q.Q_Sub_Relatorio.first(); !q.Q_Sub_Relatorio.eof(); q.Q_Sub_Relatorio.next()) {
        subHeads += q.Q_Sub_Relatorio.field(QStringLiteral("QUANTIDADE")).asFloat();
        subKg += q.Q_Sub_Relatorio.field(QStringLiteral("PESO")).asFloat();
    }
    QCOMPARE(subHeads, heads);
    QCOMPARE(grams(subKg), grams(kg));

    // Every priced line once in "Compras do Resumo", adding up to what the report printed.
    const Totals listed = purchases(0, kMarch1, kMarch31);
    QCOMPARE(listed.linhas, lines);
    QCOMPARE(listed.cabecas, heads);
    QCOMPARE(grams(listed.peso), grams(kg));
    QCOMPARE(cents(listed.valor), cents(value));
    QCOMPARE(cents(listed.frete), cents(report.frete));
}

void TestReconciliation::demoReportEqualsTheBooksDateByDate_data()
{
    QTest::addColumn<double>("company");
    for (const double company : {0.0, 1.0})
        QTest::addRow("company %g", company) << company;
}

// The demo's generator settles orders with one to three invoices and books freight on
// invoices and receipts: every date's heads, weight and value must be the books'.
void TestReconciliation::demoReportEqualsTheBooksDateByDate()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(double, company);
    TestErp::Options demo;
    demo.demo = true;
    TestErp erp(backend, demo);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    const QDate from(2024, 1, 1), to(2024, 2, 29);

    const QMap<QDate, Totals> books = booked(erp, company, from, to);
    QVERIFY(books.size() > 40);
    PurchaseSummaryQueries q;
    q.abrirRelatorio(company, from, to);
    QMap<QDate, Totals> report;
    Totals grand;
    db::Query &r = q.Q_Relatorio;
    for (r.first(); !r.eof(); r.next()) {
        Totals &t = report[r.field(QStringLiteral("DATA_EMISSAO")).asDate()];
        t.cabecas = r.field(QStringLiteral("QUANTIDADE_TOTAL_DATA")).asFloat();
        t.peso = r.field(QStringLiteral("PESO_TOTAL_DATA")).asFloat();
        t.valor = r.field(QStringLiteral("VALOR_TOTAL_DATA")).asFloat();
        grand.cabecas = r.field(QStringLiteral("QUANTIDADE_GERAL")).asFloat();
        grand.peso = r.field(QStringLiteral("PESO_GERAL")).asFloat();
        grand.frete = r.field(QStringLiteral("FRETE_GERAL")).asFloat();
    }
    QCOMPARE(report.keys(), books.keys());
    Totals bookedGrand;
    for (auto it = books.cbegin(); it != books.cend(); ++it) {
        const Totals &p = report.value(it.key());
        const QString day = it.key().toString(Qt::ISODate);
        QVERIFY2(
            p.cabecas == it->cabecas,
            qPrintable(QStringLiteral("%1: %2 heads printed, %3 booked").arg(day).arg(p.cabecas).arg(it->cabecas)));
        QVERIFY2(grams(p.peso) == grams(it->peso), qPrintable(day));
        QVERIFY2(cents(p.valor) == cents(it->valor), qPrintable(day));
        bookedGrand.cabecas += it->cabecas;
        bookedGrand.peso += it->peso;
    }
    QCOMPARE(grand.cabecas, bookedGrand.cabecas);
    QCOMPARE(grams(grand.peso), grams(bookedGrand.peso));

    // Every priced line once in "Compras do Resumo", and its totals are the printed ones.
    const Totals listed = purchases(company, from, to);
    QCOMPARE(listed.cabecas, grand.cabecas);
    QCOMPARE(grams(listed.peso), grams(grand.peso));
    QCOMPARE(cents(listed.frete), cents(grand.frete));
    int bookedLines = 0;
    for (const Totals &t : books)
        bookedLines += t.linhas;
    QCOMPARE(listed.linhas, bookedLines);
}

QTEST_GUILESS_MAIN(TestReconciliation)
#include "tst_reconciliation.moc"
