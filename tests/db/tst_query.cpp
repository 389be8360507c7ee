// The database layer on both backends: named parameters, navigation, fields, errors,
// sessions and the SQLite arithmetic that must match the server's decimals.
#include "platform/db/Database.h"
#include "platform/db/Dialect.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/db/ParameterScanner.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "platform/db/StatementPump.h"
#include "tests/support/TestErp.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace db;

namespace {

// A bare database (not an ERP one) on either backend, with a scratch table.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const QString &backend)
    {
        if (backend == QLatin1String("sqlite")) {
            QVERIFY(m_dir.isValid());
            {
                QSqlDatabase file = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scratch"));
                file.setDatabaseName(m_dir.filePath(QStringLiteral("norva.db")));
                QVERIFY(file.open());
                QSqlQuery(file).exec(
                    QStringLiteral("CREATE TABLE t (id INTEGER, name TEXT, amount NUMERIC, day DATE)"));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("scratch"));
            m_url = QStringLiteral("sqlite:") + m_dir.path();
        } else {
            const QString server = qEnvironmentVariable("COMPRAS_PG");
            QVERIFY2(!server.isEmpty(), "COMPRAS_PG is not set: run the tests through ./test");
            std::unique_ptr<Handle> admin(
                Handle::open(QStringLiteral("postgres:") + server + QStringLiteral(" dbname=postgres")));
            m_pgName = QStringLiteral("scratch_%1").arg(QCoreApplication::applicationPid());
            QSqlQuery q(admin->connection());
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgName);
            QVERIFY(q.exec(QStringLiteral("CREATE DATABASE ") + m_pgName));
            m_admin = server;
            m_url = QStringLiteral("postgres:") + server + QStringLiteral(" dbname=") + m_pgName;
            std::unique_ptr<Handle> h(Handle::open(m_url));
            QVERIFY(
                QSqlQuery(h->connection())
                    .exec(QStringLiteral(
                        "CREATE SCHEMA norva; CREATE TABLE norva.t (id integer, name text, amount numeric, day date)")));
        }
        m_handle.reset(Handle::open(m_url));
    }
    ~ScratchDatabase()
    {
        m_handle.reset();
        if (!m_pgName.isEmpty()) {
            std::unique_ptr<Handle> admin(
                Handle::open(QStringLiteral("postgres:") + m_admin + QStringLiteral(" dbname=postgres")));
            QSqlQuery(admin->connection()).exec(QStringLiteral("DROP DATABASE ") + m_pgName);
        }
    }
    Handle *handle() const { return m_handle.get(); }
    QString url() const { return m_url; }

private:
    QTemporaryDir m_dir;
    QString m_url, m_pgName, m_admin;
    std::unique_ptr<Handle> m_handle;
};

} // namespace

class TestQuery : public QObject {
    Q_OBJECT

private slots:
    // Every case runs on each backend.
    void initTestCase_data();
    void scanner_data();
    void scanner();
    void parameterNameUsedThreeTimesGetsOneValue();
    void apostropheInACommentLeavesParametersBound();
    void unboundParameterRefused();
    void parametersSurviveSqlChange();
    void navigationAndFields();
    void uniDirectionalReadsAsItGoes();
    void databaseErrorCarriesItsText();
    void closingDatabaseClosesItsQueries();
    void decimalArithmetic_data();
    void decimalArithmetic();
    void zeroDivisorRejectsStatement();
    void handleOfAnotherSessionRefused();
    void badUrlsGiveClearMessages_data();
    void badUrlsGiveClearMessages();
    void paramsLookedUpCaseInsensitivelyFirstWins();
    void statementFilesPerDialectWithIncludes();
};

void TestQuery::scanner_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("positional");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("repeated") << "select :A, :b, :A"
                              << "select ?, ?, ?" << QStringList{"A", "b", "A"};
    QTest::newRow("quoted text kept") << "select ':X', \":Y\" from t where a=:Z"
                                      << "select ':X', \":Y\" from t where a=?" << QStringList{"Z"};
    QTest::newRow("comments kept") << "select /*PRG# 8298 :no*/ 1 -- :nope\n, :YES"
                                   << "select /*PRG# 8298 :no*/ 1 -- :nope\n, ?" << QStringList{"YES"};
    QTest::newRow("postgres cast") << "select :V::numeric"
                                   << "select ?::numeric" << QStringList{"V"};
    QTest::newRow("digit name") << "select f(:1) from dual"
                                << "select f(?) from dual" << QStringList{"1"};
    QTest::newRow("doubled quote") << "select 'it''s :x', :y"
                                   << "select 'it''s :x', ?" << QStringList{"y"};
}

void TestQuery::scanner()
{
    QFETCH(QString, sql);
    QFETCH(QString, positional);
    QFETCH(QStringList, names);
    const ScannedSql scanned = scanNamedParameters(sql);
    QCOMPARE(scanned.positional, positional);
    QCOMPARE(scanned.occurrences, names);
    // The same text with the markers numbered: "?" outside the statement's own text stays.
    QString numbered = scanned.numbered;
    for (qsizetype n = names.size(); n > 0; --n)
        numbered.replace(QLatin1Char('$') + QString::number(n), QStringLiteral("?"));
    QCOMPARE(numbered, positional);
}

void TestQuery::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : testsupport::TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestQuery::parameterNameUsedThreeTimesGetsOneValue()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query insert(QStringLiteral("data_base"));
    insert.setSql(QStringList{"insert into norva.t (id, name, amount, day)", "values (:ID, :NAME, :AMOUNT, :DAY)"});
    const QList<std::tuple<int, QString, double, QDate>> rows = {
        {1, "um", 10.5, QDate(2024, 3, 1)}, {2, "dois", 20.25, QDate(2024, 3, 2)}, {3, "três", 30, QDate(2024, 3, 3)}};
    for (const auto &[id, name, amount, day] : rows) {
        insert.setInteger("ID", id);
        insert.setText("NAME", name);
        insert.setFloat("AMOUNT", amount);
        insert.setDate("DAY", day);
        insert.exec();
    }
    Query query;
    query.setSql(QStringList{"select count(*) AS N from norva.t",
                             "where id >= :K and day >= CAST(:D AS date) and (id = :K or amount > :K * 10)"});
    query.setInteger("K", 2);
    query.setDate("D", QDate(2024, 3, 2));
    query.open();
    QCOMPARE(query.field("n").asInteger(), 2);
}

// A comment is no string: an odd apostrophe in it must not hide the markers after it.
void TestQuery::apostropheInACommentLeavesParametersBound()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    for (const bool cursor : {false, true}) {
        Query query;
        query.setUniDirectional(cursor);
        query.setSql(QStringList{"-- the order's receipts, /* not a block",
                                 "select CAST(:A AS integer) + CAST(:B AS integer) AS N /* it's : here */,",
                                 "       CAST(:B AS integer) - CAST(:A AS integer) AS M -- and the seller's"});
        query.setInteger("A", 40);
        query.setInteger("B", 2);
        query.open();
        QCOMPARE(query.field("n").asInteger(), 42);
        QCOMPARE(query.field("m").asInteger(), -38);
    }
}

void TestQuery::unboundParameterRefused()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query query;
    query.setSql(QStringLiteral("select id from norva.t where id = :A or name = :MISSING"));
    query.setInteger("A", 1);
    try {
        query.open();
        QFAIL("an unbound parameter must refuse the statement");
    } catch (const DatabaseError &e) {
        QVERIFY(e.text().contains("MISSING"));
    }
    QVERIFY(!query.isActive());
}

void TestQuery::parametersSurviveSqlChange()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query query;
    query.setSql(QStringLiteral("select :A AS X, :B AS Y"));
    query.setInteger("A", 7);
    query.setText("B", "b");
    query.setSql(QStringLiteral("select CAST(:A AS integer) AS X, CAST(:C AS integer) AS Z"));
    QCOMPARE(query.paramValue("A").toInt(), 7);
    QVERIFY(query.paramValue("B").isNull()); // name gone with the old text
    query.setInteger("C", 3);
    query.open();
    QCOMPARE(query.field("X").asInteger(), 7);
    QCOMPARE(query.field("z").asInteger(), 3);
}

void TestQuery::navigationAndFields()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query insert;
    insert.setSql(QStringLiteral("insert into norva.t values (1, 'a', 1.25, '2024-01-31'), (2, NULL, NULL, NULL)"));
    insert.exec();
    Query query;
    query.setSql(
        QStringLiteral("select id AS \"Empresa\", name AS \"Razão Social\", amount, day from norva.t order by id"));
    query.open();
    QCOMPARE(query.recordCount(), 2);
    QCOMPARE(query.fieldNames(), (QStringList{"Empresa", "Razão Social", "amount", "day"}));
    QCOMPARE(query.field("empresa").asInteger(), 1);
    QCOMPARE(query.field("RAZÃO SOCIAL").asString(), QString("a"));
    QCOMPARE(query.field("AMOUNT").asFloat(), 1.25);
    QCOMPARE(query.field("day").asDate(), QDate(2024, 1, 31));
    query.next();
    QVERIFY(!query.eof());
    QVERIFY(query.field("day").isNull());
    QVERIFY(!query.field("day").asDate().isValid());
    QCOMPARE(query.field("amount").asFloat(), 0.0);
    query.next();
    QVERIFY(query.eof());
    query.first();
    QCOMPARE(query.field(0).asInteger(), 1);
    QVERIFY_THROWS_EXCEPTION(DatabaseError, query.field("nope"));
}

void TestQuery::databaseErrorCarriesItsText()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query query;
    query.setSql(QStringLiteral("select * from norva.no_such_table"));
    try {
        query.open();
        QFAIL("expected a failure");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.text().contains("no_such_table"), qPrintable(e.text()));
    }
}

void TestQuery::uniDirectionalReadsAsItGoes()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query insert;
    insert.setSql(QStringLiteral("insert into norva.t (id, name) values (1, 'a'), (2, 'b'), (3, 'c')"));
    insert.exec();
    Query cursor;
    cursor.setUniDirectional(true);
    cursor.setSql(QStringLiteral("select id, name from norva.t where id >= :FROM order by id"));
    cursor.setInteger(QStringLiteral("FROM"), 1);
    cursor.open();
    QCOMPARE(cursor.field("name").asString(), QString("a"));
    cursor.next();
    // Another statement on the same connection while the cursor is half-way, as a report's
    // summary runs its own.
    Query other;
    other.setSql(QStringLiteral("select count(*) AS N from norva.t"));
    other.open();
    QCOMPARE(other.field("N").asInteger(), 3);
    QCOMPARE(cursor.field("id").asInteger(), 2);
    cursor.next();
    QCOMPARE(cursor.field("name").asString(), QString("c"));
    cursor.next();
    QVERIFY(cursor.eof());
    // Read to its end it still had rows; a count or a row by position it cannot give.
    QVERIFY(!cursor.isEmpty());
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.cell(0, 0));
    QVERIFY_THROWS_EXCEPTION(DatabaseError, cursor.recordCount());
    // Back to the first row is the statement run again: it sees a row added since.
    insert.setSql(QStringLiteral("insert into norva.t (id, name) values (4, 'd')"));
    insert.exec();
    cursor.first();
    QStringList names;
    for (; !cursor.eof(); cursor.next())
        names << cursor.field("name").asString();
    QCOMPARE(names, (QStringList{"a", "b", "c", "d"}));
    // Run as the report window runs it, cancellable: the cursor gives the same rows.
    StatementPump pump(&database, [] {});
    QVERIFY(pump.active());
    cursor.close();
    cursor.open();
    QVERIFY(!cursor.isEmpty());
    names.clear();
    for (; !cursor.eof(); cursor.next())
        names << cursor.field("name").asString();
    QCOMPARE(names, (QStringList{"a", "b", "c", "d"}));
    // There too another statement half-way leaves the cursor its rows, and a cursor closed
    // half-way leaves the connection to the next statement.
    cursor.close();
    cursor.open();
    cursor.next();
    other.close();
    other.open();
    QCOMPARE(other.field("N").asInteger(), 4);
    names.clear();
    for (; !cursor.eof(); cursor.next())
        names << cursor.field("name").asString();
    QCOMPARE(names, (QStringList{"b", "c", "d"}));
    cursor.close();
    cursor.open();
    cursor.close();
    other.close();
    other.open();
    QCOMPARE(other.field("N").asInteger(), 4);
}

void TestQuery::closingDatabaseClosesItsQueries()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query a, b;
    a.setSql(QStringLiteral("select 1 AS X"));
    b.setSql(QStringLiteral("select 2 AS X"));
    a.open();
    b.open();
    database.close();
    QVERIFY(!a.isActive());
    QVERIFY(!b.isActive());
    QVERIFY(!database.isOpen());
    // Detaching only forgets the handle: the host's connection is still usable.
    QVERIFY(scratch.handle()->connection().isOpen());
    database.attach(scratch.handle());
    a.open();
    QCOMPARE(a.field("X").asInteger(), 1);
}

void TestQuery::decimalArithmetic_data()
{
    QTest::addColumn<QString>("sqlite");
    QTest::addColumn<QString>("postgres");
    QTest::addColumn<QString>("expected");
    // The server rounds exact decimals half away from zero; the SQLite side must agree.
    const QList<std::tuple<const char *, const char *, const char *, const char *>> cases = {
        {"10.70 / 4 to 2 places", "dround(ddiv(10.70, 4), 2)", "round(10.70 / 4, 2)", "2.68"},
        {"negative half away from zero", "dround(ddiv(-10.70, 4), 2)", "round(-10.70 / 4, 2)", "-2.68"},
        {"integer operands divide exactly", "dround(ddiv(7, 2), 2)", "round(7::numeric / 2, 2)", "3.5"},
        {"third of a hundred", "dround(ddiv(100, 3), 2)", "round(100::numeric / 3, 2)", "33.33"},
        {"weight average to 3 places", "dround(ddiv(2000.001, 2), 3)", "round(2000.001 / 2, 3)", "1000.001"},
        {"1.005 to 2 places", "dround(1.005, 2)", "round(1.005, 2)", "1.01"},
        {"sum of binary fractions", "dround(0.1 + 0.2 + 0.145, 2)", "round(0.1 + 0.2 + 0.145, 2)", "0.45"},
        {"null stays null", "dround(ddiv(NULL, 4), 2)", "round(NULL::numeric / 4, 2)", "null"},
    };
    for (const auto &[name, sqlite, postgres, expected] : cases)
        QTest::newRow(name) << sqlite << postgres << expected;
}

void TestQuery::decimalArithmetic()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(QString, sqlite);
    QFETCH(QString, postgres);
    QFETCH(QString, expected);
    const QString expression = backend == QLatin1String("postgres") ? postgres : sqlite;
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query query;
    query.setSql(QStringLiteral("select ") + expression + QStringLiteral(" AS V"));
    query.open();
    const Field v = query.field("V");
    QCOMPARE(v.isNull() ? QStringLiteral("null") : QString::number(v.asFloat(), 'g', 15), expected);
}

void TestQuery::zeroDivisorRejectsStatement()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Database database(QStringLiteral("Data_Base"));
    database.attach(scratch.handle());
    Query query;
    query.setSql(backend == QLatin1String("sqlite") ? QStringLiteral("select ddiv(5, 0) AS V")
                                                    : QStringLiteral("select 5 / CAST(0 AS numeric) AS V"));
    try {
        query.open();
        QFAIL("a zero divisor must reject the statement");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.text().contains("division by zero"), qPrintable(e.text()));
    }
}

void TestQuery::handleOfAnotherSessionRefused()
{
    QFETCH_GLOBAL(QString, backend);
    ScratchDatabase scratch(backend);
    Session other(QStringLiteral("Other"));
    std::unique_ptr<Handle> foreign(Handle::open(scratch.url(), &other));
    Database database(QStringLiteral("Data_Base"));
    try {
        database.attach(foreign.get());
        QFAIL("expected a refusal");
    } catch (const DatabaseError &e) {
        QCOMPARE(e.text(), QStringLiteral("Database handle owned by a different session"));
    }
    QVERIFY(!database.isOpen());
    database.attach(scratch.handle());
    QVERIFY(database.isOpen());
}

void TestQuery::badUrlsGiveClearMessages_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("fragment");
    QTest::newRow("unknown kind") << "oracle:erp"
                                  << "desconhecido";
    QTest::newRow("missing folder") << "sqlite:/nonexistent/erp"
                                    << "não existe";
    QTest::newRow("folder without norva.db") << "sqlite:/tmp"
                                             << "não é um banco de dados do ERP";
    QTest::newRow("unreachable server, password hidden") << "postgres:host=/nonexistent port=1 password=segredo"
                                                         << "";
    QTest::newRow("unreachable server, quoted password hidden")
        << "postgres:host=/nonexistent port=1 password='se\\'gredo segredo'"
        << "";
    QTest::newRow("unreachable server, URI password hidden") << "postgresql://u:segredo@/erp?host=/nonexistent&port=1"
                                                             << "";
    QTest::newRow("malformed conninfo, password hidden") << "postgres:dbname=erp password='segredo"
                                                         << "inválida";
    QTest::newRow("unknown kind, password hidden") << "oracle:u/segredo@erp"
                                                   << "desconhecido";
}

void TestQuery::badUrlsGiveClearMessages()
{
    QFETCH(QString, url);
    QFETCH(QString, fragment);
    try {
        delete Handle::open(url);
        QFAIL("expected a failure");
    } catch (const DatabaseError &e) {
        QVERIFY2(e.text().contains(fragment), qPrintable(e.text()));
        QVERIFY(!e.text().contains("segredo"));
    }
}

void TestQuery::paramsLookedUpCaseInsensitivelyFirstWins()
{
    Database database(QStringLiteral("X"));
    database.setParams({"SERVER NAME=a", "language=3", "LANGUAGE=2", "EMPTY=", "NOEQUALS"});
    QCOMPARE(database.param("Language"), QString("3"));
    QVERIFY(database.hasParam("empty"));
    QCOMPARE(database.param("EMPTY"), QString());
    QVERIFY(!database.hasParam("NOEQUALS"));
    QCOMPARE(Database::find("x"), &database);
}

void TestQuery::statementFilesPerDialectWithIncludes()
{
    QTemporaryDir dir;
    const auto write = [&dir](const QString &name, const QByteArray &text) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("Q.sqlite.sql", "-- @include Shared\nSELECT 'sqlite' FROM S\n");
    write("Q.sql", "-- @include Shared\nSELECT 'any' FROM S\n");
    write("Shared.postgres.sql", "WITH S AS (SELECT 2),\n");
    write("Shared.sql", "WITH S AS (SELECT 1),\n");
    const QString base = dir.filePath("Q");
    QCOMPARE(statementText(base, Dialect::Sqlite), QString("WITH S AS (SELECT 1),\nSELECT 'sqlite' FROM S\n"));
    QCOMPARE(statementText(base, Dialect::Postgres), QString("WITH S AS (SELECT 2),\nSELECT 'any' FROM S\n"));
    QVERIFY(hasDialectStatement(base, Dialect::Sqlite));
    QVERIFY(!hasDialectStatement(base, Dialect::Postgres));
    write("Broken.sql", "-- @include Missing\n");
    QVERIFY_THROWS_EXCEPTION(DatabaseError, statementText(dir.filePath("Broken"), Dialect::Sqlite));
}

QTEST_GUILESS_MAIN(TestQuery)
#include "tst_query.moc"
