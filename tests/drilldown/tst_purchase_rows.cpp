// "Compras do Resumo" over a fixture small enough to add up by hand, on both backends: the
// grid's rows are the statement's rows (read back from the spool), sorting and its reversal
// leave the totals alone, grouping adds subtotals that equal the fixture's own sums, Ctrl+C
// copies what the grid shows, and the filter narrows the rows ignoring case and accents.
#include "forms/TDBGrid.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/db/TipoCampo.h"
#include "reports/purchase_summary/DrillDown.h"
#include "reports/purchase_summary/PurchaseRowsBar.h"
#include "reports/purchase_summary/TF_ComprasDoResumo.h"
#include "tests/support/Child.h"
#include "tests/support/PurchaseFixture.h"
#include "tests/support/TestErp.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <stdexcept>

using testsupport::child;
using testsupport::TestErp;

namespace {

// Each case loads five known purchases into a new database, opens the drill-down window over them
// and compares its grid, totals, clipboard text or field types with figures worked out from the
// same array. The SQL that fills the database and the expected sums both come from that array, so
// changing a purchase changes both, while the literal texts and order sets in the data functions
// must be edited by hand. A case acts on the window, waits until its row model has finished
// arranging, and only then reads rows. The totals of the whole drill-down must stay the same
// whatever is sorted, grouped or filtered, while the listed totals follow the filter.
const QDate From(2024, 3, 1);
const QDate To(2024, 3, 31);

// Five orders of one line each: two sellers (one with accents in the name), two companies,
// two weeks (4 and 6 March, 12 March). Heads, weights and values are the fixture's own.
struct Order {
    // The tests find an order with Orders[n - 1] and mark it with the bit 1 << n, so n must run
    // from 1 without gaps, in array order.
    int n, company;
    const char *date;
    int heads;
    // Kept as text because they go into the SQL as written; sumOrders turns kg and total into
    // numbers when it adds them up.
    const char *kg, *price, *total;
    int owner;
};
// Each total is kg times price, as in 1200 × 12 = 14400 for order 4. All five together give 33
// heads, 14300 kg and 149000 in value.
const Order Orders[] = {
    {1, 1, "2024-03-04", 10, "4500", "10", "45000", 1}, {2, 1, "2024-03-06", 5, "2000", "10", "20000", 3},
    {3, 2, "2024-03-04", 7, "3000", "10", "30000", 3},  {4, 1, "2024-03-12", 3, "1200", "12", "14400", 1},
    {5, 2, "2024-03-12", 8, "3600", "11", "39600", 1},
};

// Builds the script init runs. The catalogue comes first, then the second company's permission and
// seller 3, because the orders appended afterwards refer to them.
QString purchases()
{
    QString sql = fixture::catalogue()
                  + QStringLiteral("INSERT INTO norva.empresas_permitidas (codigo_empresa) VALUES (2);"
                                   "UPDATE norva_ven.entidade SET nome = 'JOSÉ ÁVILA' WHERE id_entidade = 1;"
                                   "INSERT INTO norva_ven.entidade (id_entidade, nome) VALUES (3, 'Maria Conceição');"
                                   "INSERT INTO norva_pec.pecuarista (id_entidade, destaca_funrural) VALUES (3, 'N');");
    for (const Order &o : Orders) {
        sql += fixture::simpleOrder(o.n, o.company, QString::fromLatin1(o.date), o.heads, QString::fromLatin1(o.kg),
                                    QString::fromLatin1(o.price), QString::fromLatin1(o.total));
        // simpleOrder is given no owner, so the seller is set by an update straight after each
        // order is inserted.
        sql += QStringLiteral("UPDATE norva_pec.ordem_compra_gado SET id_entidade_proprietario = %1 "
                              "WHERE id_ordem_compra_gado = %2;")
                   .arg(o.owner)
                   .arg(o.n);
    }
    return sql;
}

// Plain sums over the fixture's orders that pass a test.
struct Sums {
    int lines = 0;
    double heads = 0, kg = 0, value = 0;
};
// Takes the test as a callable, so one loop serves the whole fixture, a group's bit set and a
// filter's list of orders. When nothing passes, every sum is 0.
template <typename Pred>
Sums sumOrders(Pred pred)
{
    Sums s;
    for (const Order &o : Orders) {
        if (pred(o)) {
            ++s.lines;
            s.heads += o.heads;
            s.kg += QString::fromLatin1(o.kg).toDouble();
            s.value += QString::fromLatin1(o.total).toDouble();
        }
    }
    return s;
}

// Brings the window's totals into the fixture's form. A sum that is absent becomes -1, which no
// sum of the fixture can equal, so a missing total fails the comparison instead of passing as
// zero.
Sums sumsOf(const PurchaseRows::Totais &t)
{
    return Sums{t.linhas, t.cabecas.value_or(-1), t.peso.value_or(-1), t.valor.value_or(-1)};
}

// Line counts must match exactly. The other sums are doubles, so they are compared with
// qFuzzyCompare's relative tolerance; two exact zeros are equal, but zero never matches a tiny
// non-zero value.
bool same(const Sums &a, const Sums &b)
{
    return a.lines == b.lines && qFuzzyCompare(a.heads, b.heads) && qFuzzyCompare(a.kg, b.kg)
           && qFuzzyCompare(a.value, b.value);
}

QString describe(const Sums &s)
{
    return QStringLiteral("%1 lines, %2 heads, %3 kg, %4").arg(s.lines).arg(s.heads).arg(s.kg).arg(s.value, 0, 'f', 2);
}

// Runs the event loop until the row model stops arranging, and returns false after 20 seconds. If
// nothing is being arranged it returns true at once, so the sort, grouping or filter must have
// been requested before the call.
bool settled(TF_ComprasDoResumo &w)
{
    return QTest::qWaitFor([&] { return !w.DS_Compras->arranging(); }, 20000);
}

} // namespace

// Qt Test calls init and cleanup around each data row, so no case inherits the sorting, grouping
// or filter of the one before.
class TestPurchaseRows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();
    void gridRowsAreTheStatementsRows();
    void fieldsAreReadByNameWhateverTheirOrder();
    void titleSortsAndASecondClickReverses_data();
    void titleSortsAndASecondClickReverses();
    void subtotalsAddUpToTheFixture_data();
    void subtotalsAddUpToTheFixture();
    void copyGivesWhatTheGridShows();
    void filterNarrowsIgnoringCaseAndAccents_data();
    void filterNarrowsIgnoringCaseAndAccents();

private:
    // The three depend on each other in this order: the database is attached to the handle of
    // m_erp, and the window reads through the database.
    std::unique_ptr<TestErp> m_erp;
    std::unique_ptr<db::Database> m_base;
    std::unique_ptr<TF_ComprasDoResumo> m_window;
};

// These are global data rows: every test function runs once per backend, multiplied by its own
// rows if it has a _data function. init reads the backend with QFETCH_GLOBAL.
void TestPurchaseRows::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

// Builds the database, its connection and the window, in that order. A check that fails here makes
// Qt Test skip the test function, so each case can take for granted that m_window holds all five
// orders.
void TestPurchaseRows::init()
{
    QFETCH_GLOBAL(QString, backend);
    m_erp = std::make_unique<TestErp>(backend);
    QVERIFY2(m_erp->isValid(), qPrintable(m_erp->errorText()));
    m_erp->exec(purchases());
    m_base = std::make_unique<db::Database>(QStringLiteral("Data_Base"));
    m_base->attach(m_erp->handle());
    m_window = std::make_unique<TF_ComprasDoResumo>();
    // Only the description is set. With no other criterion the filter takes in every purchase of
    // the period, which the comparison with the full fixture below confirms.
    DrillDown::Filter all;
    all.descricao = QStringLiteral("Total Geral");
    m_window->abrir(SummaryParameters::of(0, From, To), all);
    QVERIFY(same(sumsOf(m_window->totais()), sumOrders([](const Order &) { return true; })));
}

// Releases in the reverse order of creation: the window goes before the database it reads, and the
// database before the owner of the handle it is attached to.
void TestPurchaseRows::cleanup()
{
    m_window.reset();
    m_base.reset();
    m_erp.reset();
}

// Runs the same prepared statement a second time, on its own query, and walks it in step with the
// grid. The order of the rows is therefore checked along with their contents.
void TestPurchaseRows::gridRowsAreTheStatementsRows()
{
    db::Query q(QStringLiteral("Data_Base"));
    DrillDown::Filter all;
    DrillDown::prepare(q, SummaryParameters::of(0, From, To), all);
    q.open();
    PurchaseRows *rows = m_window->DS_Compras;
    QCOMPARE(rows->rowCount(), q.recordCount());
    QCOMPARE(rows->rowCount(), int(std::size(Orders)));
    int r = 0;
    for (q.first(); !q.eof(); q.next(), ++r) {
        for (int c = 0; c < rows->columnCount(); ++c) {
            // The field is looked up by the grid column's name, so the comparison doesn't depend
            // on both sides having their columns in the same position.
            const db::Field f = q.field(rows->fieldName(c));
            const QVariant shown = rows->value(r, c);
            // A null must stay null in the grid. Comparing only texts would let it pass as an
            // empty string. Slaughter dates are compared as dates, so the way each side writes
            // them doesn't matter.
            if (f.value().isNull())
                QVERIFY(shown.isNull());
            else if (rows->fieldName(c) == QLatin1String("DATA_ABATE"))
                QCOMPARE(shown.toDate(), f.asDate());
            else
                QCOMPARE(shown.toString(), f.value().toString());
        }
    }
    // The seller is the order's owner.
    const int seller = rows->fieldIndex(QStringLiteral("VENDEDOR"));
    const int order = rows->fieldIndex(QStringLiteral("ORDEM"));
    for (r = 0; r < rows->rowCount(); ++r) {
        const int n = rows->value(r, order).toInt();
        QCOMPARE(rows->text(r, seller),
                 Orders[n - 1].owner == 1 ? QStringLiteral("JOSÉ ÁVILA") : QStringLiteral("Maria Conceição"));
    }
}

// Wraps the drill-down's statement in an outer SELECT that lists its fields backwards, then loads
// the result into a second row model. If values were taken by position, they would land in the
// wrong columns and the texts would differ.
void TestPurchaseRows::fieldsAreReadByNameWhateverTheirOrder()
{
    db::Query q(QStringLiteral("Data_Base"));
    DrillDown::prepare(q, SummaryParameters::of(0, From, To), DrillDown::Filter{});
    const QString statement = q.sql().join(QLatin1Char('\n'));
    const PurchaseRows &shown = *m_window->DS_Compras;
    QStringList reversed;
    for (int c = shown.fieldCount() - 1; c >= 0; --c)
        reversed << QStringLiteral("R.\"%1\"").arg(shown.fieldName(c));
    // The order has to be stated again outside, since SQL doesn't promise that a subquery's order
    // survives, and the two models are compared row by row.
    q.setSql(QStringLiteral("SELECT %1 FROM (%2) R ORDER BY R.\"DATA_ABATE\", R.\"EMPRESA\", R.\"ORDEM\", "
                            "R.\"ACERTO\", R.\"LOTE\"")
                 .arg(reversed.join(QStringLiteral(", ")), statement));
    q.open();
    // Makes sure the fields really arrive reversed; otherwise the comparison below would prove
    // nothing.
    QCOMPARE(q.fieldNames().constFirst(), QStringLiteral("COMISSAO"));
    PurchaseRows rows;
    for (; !q.eof(); q.next())
        rows.append(q);
    // Rows are appended one by one from the cursor and published once, before the model is counted
    // or read.
    rows.publish();
    QCOMPARE(rows.rowCount(), shown.rowCount());
    for (int r = 0; r < rows.rowCount(); ++r)
        for (int c = 0; c < rows.columnCount(); ++c)
            QCOMPARE(rows.text(r, c), shown.text(r, c));
    // The exported workbook's column types follow the names too.
    const QVector<db::TipoCampo> declared = db::lerTiposCampos(QString::fromLatin1(DrillDown::Columns));
    // With the field names reversed, the types found by name must be the declared list read from
    // its end.
    QCOMPARE(db::tiposDosCampos(QString::fromLatin1(DrillDown::Columns), q.fieldNames()),
             QVector<db::TipoCampo>(declared.rbegin(), declared.rend()));

    // A statement that lost a field fails on its first row instead of showing an empty column.
    q.setSql(QStringLiteral("SELECT R.\"DATA_ABATE\", R.\"VALOR\" FROM (%1) R").arg(statement));
    q.open();
    PurchaseRows partial;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, partial.append(q));
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             db::tiposDosCampos(QString::fromLatin1(DrillDown::Columns), q.fieldNames()));
}

// The expected texts are what the grid displays, but the order is that of the values: as text,
// "10" heads would come before "3", while here it must come last.
void TestPurchaseRows::titleSortsAndASecondClickReverses_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QStringList>("ascending"); // the column as shown
    QTest::newRow("heads") << "CABECAS" << QStringList{"3", "5", "7", "8", "10"};
    QTest::newRow("value") << "VALOR" << QStringList{"14.400,00", "20.000,00", "30.000,00", "39.600,00", "45.000,00"};
    QTest::newRow("seller") << "VENDEDOR"
                            << QStringList{"JOSÉ ÁVILA", "JOSÉ ÁVILA", "JOSÉ ÁVILA", "Maria Conceição",
                                           "Maria Conceição"};
    QTest::newRow("date") << "DATA_ABATE"
                          << QStringList{"04/03/2024", "04/03/2024", "06/03/2024", "12/03/2024", "12/03/2024"};
}

// Clicks the same title three times, so the order must go ascending, descending and back to
// ascending. The handler is called directly with the column, without a mouse event.
void TestPurchaseRows::titleSortsAndASecondClickReverses()
{
    QFETCH(QString, field);
    QFETCH(QStringList, ascending);
    TF_ComprasDoResumo &w = *m_window;
    const int column = w.DS_Compras->fieldIndex(field);
    const PurchaseRows::Totais before = w.totais();
    auto shown = [&] {
        QStringList out;
        for (int r = 0; r < w.DS_Compras->rowCount(); ++r)
            out << w.DS_Compras->text(r, column);
        return out;
    };
    // Reversing the list is valid even with repeated values, because tied rows show the same text
    // in this column.
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    const struct {
        Qt::SortOrder order;
        QStringList expected;
    } clicks[] = {{Qt::AscendingOrder, ascending}, {Qt::DescendingOrder, descending}, {Qt::AscendingOrder, ascending}};
    for (const auto &click : clicks) {
        w.DBGrid1TitleClick(column);
        QVERIFY(settled(w));
        QCOMPARE(shown(), click.expected);
        QCOMPARE(w.DBGrid1->horizontalHeader()->sortIndicatorSection(), column);
        QCOMPARE(w.DBGrid1->horizontalHeader()->sortIndicatorOrder(), click.order);
        // No filter is active, so the totals of the whole drill-down and those of the listed rows
        // must both equal the totals taken before the first click.
        QVERIFY(same(sumsOf(w.totais()), sumsOf(before)));
        QVERIFY(same(sumsOf(w.DS_Compras->listados()), sumsOf(before)));
    }
    // Ties keep the statement's order both ways: each row still stands whole.
    const int heads = w.DS_Compras->fieldIndex(QStringLiteral("CABECAS"));
    const int order = w.DS_Compras->fieldIndex(QStringLiteral("ORDEM"));
    for (int r = 0; r < w.DS_Compras->rowCount(); ++r)
        QCOMPARE(w.DS_Compras->value(r, heads).toInt(), Orders[w.DS_Compras->value(r, order).toInt() - 1].heads);
}

void TestPurchaseRows::subtotalsAddUpToTheFixture_data()
{
    QTest::addColumn<int>("grouping");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QVector<int>>("owners"); // per group: the orders in it, as a bit set
    // Sets bit n for order n: {1, 4, 5} gives 2 + 16 + 32 = 50. The test builds the same kind of
    // number from the grid's rows, so one comparison checks a group's members whatever their
    // order.
    auto bits = [](std::initializer_list<int> orders) {
        int b = 0;
        for (int n : orders)
            b |= 1 << n;
        return b;
    };
    QTest::newRow("seller") << int(PurchaseRows::Agrupamento::Vendedor) << QStringList{"JOSÉ ÁVILA", "Maria Conceição"}
                            << QVector<int>{bits({1, 4, 5}), bits({2, 3})};
    QTest::newRow("company") << int(PurchaseRows::Agrupamento::Empresa)
                             << QStringList{"1 - COMPRA POR ARROBA", "2 - COMPRA POR QUILO"}
                             << QVector<int>{bits({1, 2, 4}), bits({3, 5})};
    // Weeks are named after their Monday, so 12 March falls in the week of 11 March, while 4 and 6
    // March share the first one.
    QTest::newRow("week") << int(PurchaseRows::Agrupamento::Semana)
                          << QStringList{"Semana de 04/03/2024", "Semana de 11/03/2024"}
                          << QVector<int>{bits({1, 2, 3}), bits({4, 5})};
}

// Reads the grid from top to bottom, collecting order numbers until a subtotal row closes the
// group. Labels and members must therefore be listed in the order in which the grid shows the
// groups.
void TestPurchaseRows::subtotalsAddUpToTheFixture()
{
    QFETCH(int, grouping);
    QFETCH(QStringList, labels);
    QFETCH(QVector<int>, owners);
    TF_ComprasDoResumo &w = *m_window;
    child<QComboBox>(&w, "CB_Agrupar")->setCurrentIndex(grouping);
    // QComboBox emits activated only when the user chooses an item, so setting the index in code
    // isn't enough. The index is set first so that it already holds the new choice when the signal
    // arrives.
    emit child<QComboBox>(&w, "CB_Agrupar")->activated(grouping);
    QVERIFY(settled(w));
    PurchaseRows *rows = w.DS_Compras;
    const int order = rows->fieldIndex(QStringLiteral("ORDEM"));
    // The subtotal's caption sits in the column being grouped by; for weeks it is in the first
    // column.
    const int labelColumn = grouping == int(PurchaseRows::Agrupamento::Semana) ? 0
                            : grouping == int(PurchaseRows::Agrupamento::Empresa)
                                ? rows->fieldIndex(QStringLiteral("EMPRESA"))
                                : rows->fieldIndex(QStringLiteral("VENDEDOR"));
    // Each group adds exactly one row: five orders in two groups make seven rows.
    QCOMPARE(rows->rowCount(), int(std::size(Orders)) + labels.size());
    int group = 0, inGroup = 0;
    Sums all;
    for (int r = 0; r < rows->rowCount(); ++r) {
        if (!rows->isSubtotal(r)) {
            inGroup |= 1 << rows->value(r, order).toInt();
            continue;
        }
        // Checked before the lists are indexed, so an unexpected extra subtotal fails here and
        // doesn't read past their end.
        QVERIFY(group < labels.size());
        QCOMPARE(rows->text(r, labelColumn), labels.at(group));
        QCOMPARE(inGroup, owners.at(group));
        const int members = owners.at(group);
        const Sums expected = sumOrders([members](const Order &o) { return members & (1 << o.n); });
        // The sums are read back from the displayed text with the Brazilian locale, where
        // "95.000,00" is 95000, the value of the week of 4 March. The line count is taken from the
        // expected side, as the members were already compared through their bits.
        const Sums shown{expected.lines,
                         QLocale(QLocale::Portuguese, QLocale::Brazil)
                             .toDouble(rows->text(r, rows->fieldIndex(QStringLiteral("CABECAS")))),
                         QLocale(QLocale::Portuguese, QLocale::Brazil)
                             .toDouble(rows->text(r, rows->fieldIndex(QStringLiteral("PESO")))),
                         QLocale(QLocale::Portuguese, QLocale::Brazil)
                             .toDouble(rows->text(r, rows->fieldIndex(QStringLiteral("VALOR"))))};
        QVERIFY2(same(shown, expected), qPrintable(describe(shown) + QStringLiteral(" != ") + describe(expected)));
        all.lines += expected.lines;
        all.heads += shown.heads;
        all.kg += shown.kg;
        all.value += shown.value;
        ++group;
        // Starts the next group empty; otherwise its bits would include the orders of the previous
        // one.
        inGroup = 0;
    }
    // Catches a group that never got its subtotal, which the loop alone would not notice.
    QCOMPARE(group, labels.size());
    // The subtotals add up to the drill-down's totals.
    QVERIFY2(same(all, sumsOf(w.totais())),
             qPrintable(describe(all) + QStringLiteral(" != ") + describe(sumsOf(w.totais()))));
}

// Sorts by value first so that the selected rows are known: row 0 is order 4 and row 2 is order 3.
// Leaving out row 1, order 2, shows that a selection with a gap is copied without the row in
// between.
void TestPurchaseRows::copyGivesWhatTheGridShows()
{
    TF_ComprasDoResumo &w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.DBGrid1TitleClick(w.DS_Compras->fieldIndex(QStringLiteral("VALOR")));
    QVERIFY(settled(w));
    w.DBGrid1->selectRow(0);
    // Select without Clear adds the third row to the selection and keeps the first.
    w.DBGrid1->selectionModel()->select(w.DS_Compras->index(2, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Emptied first, so that text left on the clipboard can't be mistaken for the result of
    // Ctrl+C.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(w.DBGrid1, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QGuiApplication::clipboard()->text();
    QStringList expected;
    for (const int r : {0, 2}) {
        QStringList cells;
        for (int c = 0; c < w.DS_Compras->columnCount(); ++c)
            cells << w.DBGrid1->model()->index(r, c).data().toString();
        expected << cells.join(QLatin1Char('\t'));
    }
    // Cells are separated by tabs and every row ends with a line feed, the last one included.
    QCOMPARE(copied, expected.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The cheapest line is order 4: 1.200,000 kg for 14.400,00, as a pt-BR reader writes them.
    const QStringList first = copied.section(QLatin1Char('\n'), 0, 0).split(QLatin1Char('\t'));
    // QStringList::contains compares whole cells, so a number with extra characters around it
    // would not match.
    QVERIFY2(first.contains(QStringLiteral("1.200,000")), qPrintable(copied));
    QVERIFY2(first.contains(QStringLiteral("14.400,00")), qPrintable(copied));
    QVERIFY2(first.contains(QStringLiteral("12/03/2024")), qPrintable(copied));
    QVERIFY2(first.contains(QStringLiteral("JOSÉ ÁVILA")), qPrintable(copied));
}

// Order numbers are listed in ascending order because the test sorts what it finds before
// comparing. The filter looks at the displayed text: "39.600" matches order 5 through the
// thousands separator of 39.600,00.
void TestPurchaseRows::filterNarrowsIgnoringCaseAndAccents_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QVector<int>>("orders");
    QTest::newRow("seller without accents") << "jose avila" << QVector<int>{1, 4, 5};
    QTest::newRow("seller with accents, any case") << "CONCEIÇÃO" << QVector<int>{2, 3};
    QTest::newRow("folded") << "conceicao" << QVector<int>{2, 3};
    QTest::newRow("company") << "por quilo" << QVector<int>{3, 5};
    QTest::newRow("date as shown") << "12/03" << QVector<int>{4, 5};
    QTest::newRow("number as shown") << "39.600" << QVector<int>{5};
    QTest::newRow("nothing") << "xyz" << QVector<int>{};
}

void TestPurchaseRows::filterNarrowsIgnoringCaseAndAccents()
{
    QFETCH(QString, typed);
    QFETCH(QVector<int>, orders);
    TF_ComprasDoResumo &w = *m_window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.activateWindow();
    child<QLineEdit>(&w, "E_Filtro")->setFocus();
    // Typed key by key into the focused field, so the filter is reached the way a user reaches it.
    // The wait that follows ends only when the request holds the whole text as typed; calling
    // settled straight away could return before any filtering had begun.
    QTest::keyClicks(child<QLineEdit>(&w, "E_Filtro"), typed);
    // The filter applies once the typing pauses.
    QVERIFY(QTest::qWaitFor([&] { return w.DS_Compras->pedido().filtro == typed; }, 5000));
    QVERIFY(settled(w));
    const int order = w.DS_Compras->fieldIndex(QStringLiteral("ORDEM"));
    QVector<int> listed;
    for (int r = 0; r < w.DS_Compras->rowCount(); ++r)
        listed << w.DS_Compras->value(r, order).toInt();
    std::sort(listed.begin(), listed.end());
    QCOMPARE(listed, orders);
    const Sums expected = sumOrders([&](const Order &o) { return orders.contains(o.n); });
    // With nothing listed, an absent sum would become -1 in sumsOf against 0 from sumOrders, so
    // the empty case is judged by its line count alone.
    if (!orders.isEmpty())
        QVERIFY(same(sumsOf(w.DS_Compras->listados()), expected));
    QCOMPARE(w.DS_Compras->listados().linhas, int(orders.size()));
    // The drill-down's own totals stay those of every line.
    QVERIFY(same(sumsOf(w.totais()), sumOrders([](const Order &) { return true; })));
    // Esc in the filter clears it and lists every line again.
    QTest::keyClick(child<QLineEdit>(&w, "E_Filtro"), Qt::Key_Escape);
    QVERIFY(settled(w));
    QCOMPARE(child<QLineEdit>(&w, "E_Filtro")->text(), QString());
    QCOMPARE(w.DS_Compras->rowCount(), int(std::size(Orders)));
    // Esc typed in the filter must stop there and not close the window as well.
    QVERIFY(w.isVisible());
}

QTEST_MAIN(TestPurchaseRows)
#include "tst_purchase_rows.moc"
