// The hand-off of the host's session and the session utilities, on both backends.
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "session/SessionUtilities.h"
#include "session/TDataModule_Library.h"
#include "tests/support/TestErp.h"

#include <QSet>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using testsupport::TestErp;

// Hands an open handle to TDataModule_Library::DBSync and checks what the module and the free
// functions NomeEmpresa, EmpresaAtual and DataHoraServidor then report. The hand-off tests share
// one path: a TestErp for the backend, rows written to norva.norva_session through its handle,
// DBSync, then checks on the parameters of Database1, the active language and the rows left. Rows
// whose name starts with *BDE* become NAME=value parameters ordered by n_value and are deleted
// once read. The free functions are given no database, so the module must be connected before they
// run a query. The fixture is declared before the module, so the module is destroyed first.
class TestHandOff : public QObject {
    Q_OBJECT

    // The hand-off rows belong to one session: they are written and counted on the session
    // the module takes over, as the host does.
    static void sessionExec(TestErp &erp, const QString &statement)
    {
        QSqlQuery query(erp.handle()->connection());
        // On failure QVERIFY2 returns from this helper only: the test is marked as failed, but its
        // caller carries on with the next statement.
        QVERIFY2(query.exec(statement), qPrintable(query.lastError().text()));
    }

    // Returns -1 when the statement fails or yields no row. No count can be negative, so a broken
    // query cannot pass for the expected 0.
    static int sessionCount(TestErp &erp, const QString &statement)
    {
        QSqlQuery query(erp.handle()->connection());
        if (!query.exec(statement) || !query.next())
            return -1;
        return query.value(0).toInt();
    }

    // Name and value are pasted into the SQL text between single quotes, so neither may contain a
    // quote. An order of NULL cannot be written this way; tests that need one call sessionExec
    // themselves.
    static void writeRow(TestErp &erp, const QString &name, const QString &value, int order)
    {
        sessionExec(erp,
                    QStringLiteral("INSERT INTO norva.norva_session (name, c_value, n_value) VALUES ('%1', '%2', %3)")
                        .arg(name, value)
                        .arg(order));
    }

private slots:
    // Every case runs on each backend.
    void initTestCase_data();
    void rowsReadInOrderAndConsumed();
    void markerCaseAndRepetition();
    void languageSelection_data();
    void languageSelection();
    void secondSyncClosesOpenDatasets();
    void failedSelectKeepsRowsAndParameters();
    void failedDeleteKeepsRowsAndParameters();
    void rowsWithoutOrderComeLastOnBothBackends();
    void rowsBelongToTheirSession();
    void rowsOfSessionsGoneAreRemoved();
    void handleOfAnotherSessionRefused();
    void nomeEmpresa();
    void nomeEmpresaForAllCompaniesRunsNoQuery();
    void empresaAtual();
    void empresaAtualRefusesWhatIsNotACompanyCode_data();
    void empresaAtualRefusesWhatIsNotACompanyCode();
    void dataHoraServidor();
    void connectingByItselfRunsAfterConnect_data();
    void connectingByItselfRunsAfterConnect();
    void dayNumbers();
};

// Data of initTestCase is global: Qt Test repeats every test function for each backend row and
// combines it with the function's own rows. languageSelection, with five rows, therefore runs five
// times per backend.
void TestHandOff::initTestCase_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestHandOff::rowsReadInOrderAndConsumed()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    writeRow(erp, "*BDE*SERVER NAME", "servidor", 1);
    writeRow(erp, "*BDE*LANGUAGE", "1", 3);
    // Written last of the three marked rows but numbered 2, so insertion order and n_value
    // disagree and only sorting by n_value gives the expected list.
    writeRow(erp, "*BDE*USER NAME", "usuario", 2);
    writeRow(erp, "OTHER", "kept", 4);

    TDataModule_Library module;
    module.DBSync(erp.handle());
    QCOMPARE(module.Database1.params(), (QStringList{"SERVER NAME=servidor", "USER NAME=usuario", "LANGUAGE=1"}));
    QCOMPARE(sessionCount(erp, "SELECT count(*) FROM norva.norva_session WHERE name LIKE '*BDE*%'"), 0);
    // The row left is OTHER: without the marker it is neither turned into a parameter nor deleted.
    QCOMPARE(sessionCount(erp, "SELECT count(*) FROM norva.norva_session"), 1);

    // Consumed: a second hand-off without new rows leaves an empty list, and queries still run.
    module.DBSync(erp.handle());
    QVERIFY(module.Database1.params().isEmpty());
    QCOMPARE(module.siLangDispatcher_Main.activeLanguage(), 1);
    // The query is given no database. Since the view shows a session only its own rows, counting 1
    // also proves that it runs on the session that was handed over.
    db::Query query;
    query.setSql(QStringLiteral("SELECT count(*) AS N FROM norva.norva_session"));
    query.open();
    QCOMPARE(query.field("N").asInteger(), 1);
}

void TestHandOff::markerCaseAndRepetition()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // The marker is removed wherever it occurs in a matching name, not just at the start:
    // *BDE*USER*BDE* NAME becomes USER NAME.
    writeRow(erp, "*BDE*USER*BDE* NAME", "u", 1);
    // The marker is case-sensitive. If this row were taken, the language would become 3 instead of
    // staying at 1, and the row would be gone.
    writeRow(erp, "*bde*LANGUAGE", "3", 2);
    writeRow(erp, "x*BDE*Y", "not a hand-off row", 3);

    TDataModule_Library module;
    module.DBSync(erp.handle());
    QCOMPARE(module.Database1.params(), QStringList{"USER NAME=u"});
    QCOMPARE(module.siLangDispatcher_Main.activeLanguage(), 1);
    // Compared with = because LIKE ignores the case of ASCII letters on SQLite by default but not
    // on PostgreSQL.
    QCOMPARE(sessionCount(erp, "SELECT count(*) FROM norva.norva_session WHERE name = '*bde*LANGUAGE'"), 1);
    QCOMPARE(sessionCount(erp, "SELECT count(*) FROM norva.norva_session WHERE name = 'x*BDE*Y'"), 1);
}

// Only 2 and 3 lead to a language other than 1. Text that is not a number, a number out of range
// and a missing row all end at language 1.
void TestHandOff::languageSelection_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("language");
    QTest::newRow("english") << "3" << 3;
    QTest::newRow("spanish") << "2" << 2;
    QTest::newRow("not a number") << "abc" << 1;
    QTest::newRow("out of range") << "9" << 1;
    QTest::newRow("absent") << "" << 1;
}

void TestHandOff::languageSelection()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(QString, value);
    QFETCH(int, language);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // An empty value stands for the "absent" case: no row is written at all, rather than a row
    // with an empty value.
    if (!value.isEmpty())
        writeRow(erp, "*BDE*LANGUAGE", value, 1);
    TDataModule_Library module;
    // Attached before DBSync because the language changes inside that call. The module starts at
    // language 1, so the rows ending at 1 must give no signal and the others exactly one.
    QSignalSpy changed(&module.siLangDispatcher_Main, &i18n::LanguageDispatcher::languageChanged);
    module.DBSync(erp.handle());
    QCOMPARE(module.siLangDispatcher_Main.activeLanguage(), language);
    // Only a different language is passed on to the translated windows.
    QCOMPARE(changed.count(), language == 1 ? 0 : 1);
}

void TestHandOff::secondSyncClosesOpenDatasets()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    TDataModule_Library module;
    module.DBSync(erp.handle());
    db::Query windowQuery;
    windowQuery.setSql(QStringLiteral("SELECT 1 AS X"));
    windowQuery.open();
    QVERIFY(windowQuery.isActive());
    // Handing over the same handle again still closes the datasets that were open on it, so
    // callers must expect to reopen their queries after any DBSync.
    module.DBSync(erp.handle());
    QVERIFY(!windowQuery.isActive());
    windowQuery.open(); // the window's next run reopens it
    QCOMPARE(windowQuery.field("X").asInteger(), 1);
}

void TestHandOff::failedSelectKeepsRowsAndParameters()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    writeRow(erp, "*BDE*LANGUAGE", "3", 1);
    TDataModule_Library module;
    module.DBSync(erp.handle());
    QCOMPARE(module.Database1.params(), QStringList{"LANGUAGE=3"});

    // Without the view the select of the next DBSync fails. The parameters of the first hand-off
    // must survive, so the list may only be replaced after the rows have been read.
    erp.exec("DROP VIEW norva.norva_session");
    QVERIFY_THROWS_EXCEPTION(db::DatabaseError, module.DBSync(erp.handle()));
    QVERIFY(module.Database1.isOpen());
    QCOMPARE(module.Database1.params(), QStringList{"LANGUAGE=3"});
}

void TestHandOff::failedDeleteKeepsRowsAndParameters()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    writeRow(erp, "*BDE*LANGUAGE", "3", 1);
    TDataModule_Library module;
    module.DBSync(erp.handle());
    QCOMPARE(module.Database1.params(), QStringList{"LANGUAGE=3"});

    // The select succeeds, the delete that consumes the rows is refused by the database.
    QStringList refuseDeletes;
    // The trigger is created only after the first DBSync, which has to delete its own row. It sits
    // on norva_session_row, the table where rows written through the view norva_session are
    // stored.
    if (erp.dialect() == db::Dialect::Sqlite) {
        refuseDeletes << "CREATE TRIGGER norva.refuse_delete BEFORE DELETE ON norva_session_row "
                         "BEGIN SELECT RAISE(ABORT, 'exclusão recusada'); END";
    } else {
        // PostgreSQL triggers can only call a function, so two statements are needed here, the
        // function first. SQLite holds the RAISE in the trigger body itself.
        refuseDeletes << "CREATE FUNCTION norva.refuse_delete() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'exclusão recusada'; END $$"
                      << "CREATE TRIGGER refuse_delete BEFORE DELETE ON norva.norva_session_row "
                         "FOR EACH ROW EXECUTE FUNCTION norva.refuse_delete()";
    }
    QSqlQuery ddl(erp.handle()->connection());
    for (const QString &statement : refuseDeletes)
        QVERIFY2(ddl.exec(statement), qPrintable(ddl.lastError().text()));
    // Differs from the value already taken over. If DBSync applied what it had read before the
    // delete succeeded, the list would show LANGUAGE=2 and the active language would be 2 instead
    // of 3.
    writeRow(erp, "*BDE*LANGUAGE", "2", 1);
    writeRow(erp, "*BDE*USER NAME", "outro", 2);

    try {
        module.DBSync(erp.handle());
        QFAIL("the refused delete must leave DBSync");
    } catch (const db::DatabaseError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("exclusão recusada")), qPrintable(e.text()));
    }
    QVERIFY(module.Database1.isOpen());
    QCOMPARE(module.Database1.params(), QStringList{"LANGUAGE=3"});
    QCOMPARE(module.siLangDispatcher_Main.activeLanguage(), 3);
    QCOMPARE(sessionCount(erp, "SELECT count(*) FROM norva.norva_session WHERE name LIKE '*BDE*%'"), 2);
}

// A host killed after writing its rows: a session that starts removes them. PostgreSQL by
// the backends alive, SQLite by age (its keys say nothing about their connection).
void TestHandOff::rowsOfSessionsGoneAreRemoved()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    const bool postgres = erp.dialect() == db::Dialect::Postgres;
    // A session that is gone, and one that lives (here: the fixture's own connection).
    if (postgres) {
        // On PostgreSQL the session key is the backend's process number, an @ and its start time.
        // No running backend matches this pair, so the row counts as abandoned.
        erp.exec("INSERT INTO norva.norva_session_row (session_key, name, c_value, n_value) "
                 "VALUES ('2147483646@2020-01-01 00:00:00+00', '*BDE*LANGUAGE', '2', 1)");
        erp.exec("INSERT INTO norva.norva_session_row (session_key, name, c_value, n_value) "
                 "SELECT pg_backend_pid() || '@' || backend_start, '*BDE*LANGUAGE', '3', 1 "
                 "FROM pg_stat_activity WHERE pid = pg_backend_pid()");
    } else {
        // The ages lie on either side of the limit: two days is removed, one hour is kept. The
        // test does not pin down the limit itself.
        erp.exec("INSERT INTO norva.norva_session_row (session_key, name, c_value, n_value, written_at) "
                 "VALUES ('morta', '*BDE*LANGUAGE', '2', 1, datetime('now', '-2 days'))");
        erp.exec("INSERT INTO norva.norva_session_row (session_key, name, c_value, n_value, written_at) "
                 "VALUES ('viva', '*BDE*LANGUAGE', '3', 1, datetime('now', '-1 hour'))");
    }
    writeRow(erp, "*BDE*LANGUAGE", "1", 1);
    TDataModule_Library module;
    module.DBSync(erp.handle());
    QCOMPARE(module.Database1.params(), QStringList{"LANGUAGE=1"});
    // Of the three rows, '2' is removed as abandoned, '1' is consumed by the hand-off, and '3'
    // stays because its session counts as alive.
    QCOMPARE(erp.scalar("SELECT count(*) FROM norva.norva_session_row").toInt(), 1);
    QCOMPARE(erp.scalar("SELECT c_value FROM norva.norva_session_row").toString(), QStringLiteral("3"));
}

void TestHandOff::rowsWithoutOrderComeLastOnBothBackends()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // Two LANGUAGE rows: the first line wins, so where the unordered one lands decides.
    sessionExec(erp, "INSERT INTO norva.norva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', NULL)");
    writeRow(erp, "*BDE*LANGUAGE", "2", 2);
    writeRow(erp, "*BDE*SERVER NAME", "servidor", 1);
    sessionExec(erp, "INSERT INTO norva.norva_session (name, c_value, n_value) VALUES ('*BDE*USER NAME', 'u', NULL)");
    TDataModule_Library module;
    module.DBSync(erp.handle());
    // The expected order is 1, 2, then the two rows without a number. By default an ascending sort
    // puts NULL first on SQLite and last on PostgreSQL; if it came first here, LANGUAGE=3 would
    // win.
    const QStringList params = module.Database1.params();
    QCOMPARE(params.mid(0, 2), (QStringList{"SERVER NAME=servidor", "LANGUAGE=2"}));
    // Checked before the set is built, because a set would hide a repeated entry.
    QCOMPARE(params.size(), 4);
    // Nothing orders the two NULL rows between themselves, so they are compared as a set.
    QCOMPARE(QSet<QString>(params.begin() + 2, params.end()), (QSet<QString>{"LANGUAGE=3", "USER NAME=u"}));
    QCOMPARE(module.siLangDispatcher_Main.activeLanguage(), 2);
}

// Two connections to one database, as two hosts have: each sees and consumes only the rows
// it wrote itself.
void TestHandOff::rowsBelongToTheirSession()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // Declared before the module, so that the handle still exists when the module, which takes it
    // over at the end, is destroyed.
    std::unique_ptr<db::Handle> other(db::Handle::open(erp.url()));
    writeRow(erp, "*BDE*LANGUAGE", "3", 1);
    QSqlQuery otherSession(other->connection());
    QVERIFY(
        otherSession.exec("INSERT INTO norva.norva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '2', 1)"));
    QVERIFY(otherSession.exec("SELECT c_value FROM norva.norva_session") && otherSession.next());
    QCOMPARE(otherSession.value(0).toString(), QStringLiteral("2"));
    QVERIFY(!otherSession.next());
    // An unfinished SELECT can keep a read lock on a SQLite database, which would get in the way
    // of the delete that DBSync runs on the other connection.
    otherSession.finish();

    TDataModule_Library module;
    module.DBSync(erp.handle());
    QCOMPARE(module.Database1.params(), QStringList{"LANGUAGE=3"});
    QVERIFY(otherSession.exec("SELECT count(*) FROM norva.norva_session") && otherSession.next());
    QCOMPARE(otherSession.value(0).toInt(), 1);
    otherSession.finish();
    // Moves the module to the second connection. Its row was left alone by the first hand-off, and
    // its value 2 replaces the earlier 3.
    module.DBSync(other.get());
    QCOMPARE(module.Database1.params(), QStringList{"LANGUAGE=2"});
}

void TestHandOff::handleOfAnotherSessionRefused()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Session other(QStringLiteral("Outra"));
    // The second argument ties the handle to the session "Outra" instead of the one the module's
    // database uses. That session is declared first, so it outlives the handle.
    std::unique_ptr<db::Handle> foreign(db::Handle::open(erp.url(), &other));
    TDataModule_Library module;
    try {
        module.DBSync(foreign.get());
        QFAIL("a handle of another session must be refused");
    } catch (const db::DatabaseError &e) {
        QCOMPARE(e.text(), QStringLiteral("Database handle owned by a different session"));
    }
    QVERIFY(!module.Database1.isOpen());
}

void TestHandOff::nomeEmpresa()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    erp.exec(QStringLiteral(
        "INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Frigorífico São Jorge ltda')"));
    TDataModule_Library module;
    module.DBSync(erp.handle());
    // Only ASCII letters are raised: í and ã stay lower case while the letters around them change.
    // A full Unicode conversion would give Í and Ã and fail here.
    QCOMPARE(NomeEmpresa(1), QStringLiteral("FRIGORíFICO SãO JORGE LTDA"));
    // A code without a company gives an empty name, not an error.
    QCOMPARE(NomeEmpresa(2), QString());
}

void TestHandOff::nomeEmpresaForAllCompaniesRunsNoQuery()
{
    // No database exists at all: any query would fail.
    QVERIFY(!db::Database::find(QStringLiteral("Data_Base")));
    // Zero and negative codes both mean all companies and are answered before any lookup.
    QCOMPARE(NomeEmpresa(0), QStringLiteral("<Todas>"));
    QCOMPARE(NomeEmpresa(-5), QStringLiteral("<Todas>"));
}

void TestHandOff::empresaAtual()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    TDataModule_Library module;
    module.DBSync(erp.handle());
    QCOMPARE(EmpresaAtual(), QVariant(qint32(0))); // null in the session
    module.SetEmpresa(3);
    QCOMPARE(EmpresaAtual(), QVariant(qint32(3)));
}

// Each value would turn into a plausible or wrong code if it were merely cast to 32 bits. 2^32 + 1
// keeps only its low bits and becomes 1, 2^31 is one above the largest code and wraps to a
// negative number, 1e20 does not even fit 64 bits, and 1.5 would be cut to 1.
void TestHandOff::empresaAtualRefusesWhatIsNotACompanyCode_data()
{
    QTest::addColumn<double>("empresa");
    QTest::newRow("2^32 + 1") << 4294967297.0;
    QTest::newRow("2^31") << 2147483648.0;
    QTest::newRow("1e20") << 1e20;
    QTest::newRow("fraction") << 1.5;
}

void TestHandOff::empresaAtualRefusesWhatIsNotACompanyCode()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(double, empresa);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    TDataModule_Library module;
    module.DBSync(erp.handle());
    module.SetEmpresa(2147483647);
    QCOMPARE(EmpresaAtual(), QVariant(qint32(2147483647))); // the largest code still reads back
    // Outside the try on purpose of the check: storing the value must succeed, and the refusal
    // comes when EmpresaAtual reads it back.
    module.SetEmpresa(empresa);
    try {
        const QVariant read = EmpresaAtual();
        QFAIL(qPrintable(QStringLiteral("read back as %1 instead of failing").arg(read.toString())));
    } catch (const db::DatabaseError &e) {
        QVERIFY2(e.text().contains(QStringLiteral("não é um código de empresa válido")), qPrintable(e.text()));
    }
}

void TestHandOff::dataHoraServidor()
{
    QFETCH_GLOBAL(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    TDataModule_Library module;
    module.DBSync(erp.handle());
    const double before = toDayNumber(QDateTime::currentDateTime());
    const double server = DataHoraServidor();
    const double after = toDayNumber(QDateTime::currentDateTime());
    // The server here is this machine, read to the second.
    QVERIFY(server >= before - 2.0 / 86400 && server <= after + 2.0 / 86400);
}

void TestHandOff::connectingByItselfRunsAfterConnect_data()
{
    QTest::addColumn<QString>("defaultCompany");
    QTest::addColumn<int>("expected");
    QTest::newRow("company 7") << "7" << 7;
    QTest::newRow("not a number") << "sete" << 1;
}

// Here the module opens its own connection from the parameters, with no handle and no DBSync.
// Connecting then sets the company from DEFAULT COMPANY, falling back to 1 for text such as
// "sete"; after a plain DBSync the company reads as 0.
void TestHandOff::connectingByItselfRunsAfterConnect()
{
    QFETCH_GLOBAL(QString, backend);
    QFETCH(QString, defaultCompany);
    QFETCH(int, expected);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    TDataModule_Library module;
    module.Database1.setParams(
        {QStringLiteral("SERVER NAME=") + erp.url(), QStringLiteral("DEFAULT COMPANY=") + defaultCompany});
    module.Database1.open();
    QCOMPARE(EmpresaAtual().toInt(), expected);
    module.Database1.close();
}

void TestHandOff::dayNumbers()
{
    QCOMPARE(toDayNumber(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    // Day 0 is 30 December 1899. 1 March 2024 is 45352 days later, and 6:00 is a quarter of a day,
    // hence 45352.25. A quarter is exact in binary, so the way back gives the same time without
    // rounding.
    QCOMPARE(toDayNumber(QDateTime(QDate(2024, 3, 1), QTime(6, 0))), 45352.25);
    QCOMPARE(fromDayNumber(45352.25), QDateTime(QDate(2024, 3, 1), QTime(6, 0)));
}

// Runs the tests with a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestHandOff)
#include "tst_handoff.moc"
