// The reference ERP database: objects and routines on both backends, refusal to touch a
// place that holds other data, and demo data that is deterministic, complete and scalable.
#include "tests/support/TestErp.h"
#include "erpdb/ErpDatabaseBuilder.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using testsupport::TestErp;

namespace {

// Builds the options that turn demo data on. A call varies only what it names: demo(5) keeps scale
// 1 and two months under seed 5, while demo(1, 4, 1) asks for scale 4 over a single month.
TestErp::Options demo(quint64 seed = 1, int scale = 1, int months = 2)
{
    TestErp::Options options;
    options.demo = true;
    options.data.seed = seed;
    options.data.scale = scale;
    options.data.months = months;
    return options;
}

// A fingerprint of the generated activity: counts and sums of every table that varies.
QString fingerprint(TestErp &erp)
{
    // Each probe folds a count and its sums into one text with ||, which both backends understand.
    // Aggregates give one row whatever order the rows are stored in, so no ORDER BY is needed. A
    // sum over an empty table is NULL and turns the whole text NULL, so such a table loses its
    // count as well.
    const QStringList probes = {
        QStringLiteral(
            "SELECT count(*) || '/' || sum(codigo_empresa) || '/' || min(data_abate) || '/' || max(data_abate) FROM norva_pec.ordem_compra_gado"),
        QStringLiteral("SELECT count(*) || '/' || sum(valor_total_acerto) FROM norva_pec.acerto"),
        QStringLiteral(
            "SELECT count(*) || '/' || sum(quantidade_acerto) || '/' || sum(peso_liquido) || '/' || sum(valor_unitario) FROM norva_pec.lote_abate_preco"),
        QStringLiteral("SELECT count(*) || '/' || sum(valor) FROM norva_ven.conta_corrente_entidade"),
        QStringLiteral("SELECT count(*) || '/' || sum(nota_entrada) FROM norva_mat.nota_entrada"),
    };
    QStringList parts;
    for (const QString &probe : probes)
        parts << erp.scalar(probe).toString();
    // The parts keep the order of the probes, so two fingerprints are equal only when each probe
    // agrees in both databases.
    return parts.join(QLatin1Char(' '));
}

// The argument is pasted after FROM unchanged. It can therefore be a bare table, a table with a
// WHERE, a join, or a bracketed subquery with an alias, as the tests below use it. Nothing is
// quoted or bound, so it has to be fixed text.
qint64 count(TestErp &erp, const QString &fromWhere)
{
    return erp.scalar(QStringLiteral("SELECT count(*) FROM ") + fromWhere).toLongLong();
}

} // namespace

// Qt Test runs the private slots in declaration order and calls a slot ending in _data first, to
// supply the rows for the test of the same name. Tests without such a slot run once, on the
// backend they name themselves. Each test makes its own TestErp or temporary folder, so a new test
// should not count on data from an earlier one.
class TestErpdb : public QObject {
    Q_OBJECT

private slots:
    void routinesAnswerThroughTheModuleHandle_data();
    void routinesAnswerThroughTheModuleHandle();
    void sessionCompanyIsNullUntilSet_data();
    void sessionCompanyIsNullUntilSet();
    void refusesAFolderThatHoldsOtherFiles();
    void refusesAServerDatabaseThatHoldsObjects();
    void roleCarriesNoPassword();
    void roleReachesEveryObjectCreated();
    void demoDataIsDeterministicForASeed_data();
    void demoDataIsDeterministicForASeed();
    void demoDataHoldsEveryCaseTheReportMeets();
    void scaleGrowsTheDataLinearly();
    void demoReachesTheRequestedDay_data();
    void demoReachesTheRequestedDay();
    void badCommandLineSaysWhat_data();
    void badCommandLineSaysWhat();
};

void TestErpdb::routinesAnswerThroughTheModuleHandle_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("expected");
    // The two spellings of a call differ because a routine is a member of a package schema on
    // PostgreSQL (pkg_acerto.valor_total_acerto), while on SQLite package and routine are joined
    // by an underscore. Both name the result r, so a single check can read either.
    const struct {
        const char *tag;
        const char *sqlite;
        const char *postgres;
        const char *expected;
    } cases[] = {
        {"arroba unit", "SELECT pkg_param_ordem_compra_gado_unidade_compra(1) AS r",
         "SELECT pkg_param_ordem_compra_gado.unidade_compra(1) AS r", "@"},
        {"kilogram unit", "SELECT pkg_param_ordem_compra_gado_unidade_compra(2) AS r",
         "SELECT pkg_param_ordem_compra_gado.unidade_compra(2) AS r", "K"},
        {"settlement total", "SELECT pkg_acerto_valor_total_acerto(7) AS r",
         "SELECT pkg_acerto.valor_total_acerto(7) AS r", "1234.56"},
        {"worded failure", "SELECT pkg_erro_mensagem_erro('ERROR: division by zero') AS r",
         "SELECT pkg_erro.mensagem_erro('ERROR: division by zero') AS r",
         "Divisão por zero: há totais sem cabeças ou sem peso no período escolhido."},
        {"worded whatever the letter case", "SELECT pkg_erro_mensagem_erro('ERRO: PERMISSION DENIED') AS r",
         "SELECT pkg_erro.mensagem_erro('ERRO: PERMISSION DENIED') AS r",
         "Acesso negado: o usuário não tem permissão para esta operação."},
        {"unknown failure as it came", "SELECT pkg_erro_mensagem_erro('ORA-99999 xyz') AS r",
         "SELECT pkg_erro.mensagem_erro('ORA-99999 xyz') AS r", "ORA-99999 xyz"},
    };
    // Crosses the backends with the cases, so one entry in the table above yields a row per
    // backend, tagged for instance "sqlite arroba unit". The texts go through fromUtf8 because the
    // expected messages hold accented letters.
    for (const QString &backend : TestErp::backends()) {
        for (const auto &c : cases) {
            QTest::addRow("%s %s", qPrintable(backend), c.tag)
                << backend << QString::fromUtf8(backend == QLatin1String("sqlite") ? c.sqlite : c.postgres)
                << QString::fromUtf8(c.expected);
        }
    }
}

void TestErpdb::routinesAnswerThroughTheModuleHandle()
{
    QFETCH(QString, backend);
    QFETCH(QString, sql);
    QFETCH(QString, expected);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // The rows behind the expected values: company 1 buys in 'A', which the routine answers as
    // "@", company 2 in 'K', answered as "K", and settlement 7 carries the 1234.56 that comes
    // back. They are inserted for the message cases too, which do not depend on them.
    erp.exec(QStringLiteral(
        "INSERT INTO norva_pec.parametro_ordem_compra_gado (codigo_empresa, unidade_compra) VALUES (1, 'A'), (2, 'K');"
        "INSERT INTO norva_pec.acerto (id_acerto, id_ordem_compra_gado, valor_total_acerto) VALUES (7, 1, 1234.56)"));
    // The query is not told which database to use, so base has to be attached before it opens.
    // Being declared first, base is also destroyed after the query.
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    db::Query query;
    query.setSql(sql);
    query.open();
    // Compared as text, so the settlement total must come back as exactly "1234.56", with a point
    // and two decimals on either backend.
    QCOMPARE(query.field(QStringLiteral("r")).asString(), expected);
}

void TestErpdb::sessionCompanyIsNullUntilSet_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestErpdb::sessionCompanyIsNullUntilSet()
{
    QFETCH(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    const bool sqlite = backend == QLatin1String("sqlite");
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    // One query object reads the company before and after it is set. Both queries work through the
    // handle attached above, which matters because the value belongs to the session.
    db::Query get;
    get.setSql(sqlite ? QStringLiteral("SELECT pkg_norva_get_empresa() AS empresa")
                      : QStringLiteral("SELECT pkg_norva.get_empresa() AS empresa"));
    get.open();
    // An unset company must read as NULL and not as 0, which could be taken for a company code.
    QVERIFY(get.field(QStringLiteral("empresa")).isNull());

    db::Query set;
    // PostgreSQL does not convert double precision to numeric by itself when it looks for a
    // matching function, so the cast fixes the type whatever the parameter is bound as.
    set.setSql(sqlite ? QStringLiteral("SELECT pkg_norva_set_empresa(:empresa)")
                      : QStringLiteral("SELECT pkg_norva.set_empresa(CAST(:empresa AS numeric))"));
    set.setFloat(QStringLiteral("empresa"), 3.0);
    // The setter is called from a SELECT, so it is run with open() like a query that returns rows.
    set.open();
    // The result held so far was fetched before the company was set. Closing and opening again
    // runs the SELECT anew, so that 3 can be seen.
    get.close();
    get.open();
    QCOMPARE(get.field(QStringLiteral("empresa")).asFloat(), 3.0);
}

void TestErpdb::refusesAFolderThatHoldsOtherFiles()
{
    QTemporaryDir dir;
    // One unrelated file is enough to make the folder a place that holds other data.
    QFile other(dir.filePath(QStringLiteral("notes.txt")));
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.write("kept");
    other.close();
    try {
        erpdb::ErpDatabaseBuilder::create(QStringLiteral("sqlite:") + dir.path(), {});
        QFAIL("a folder with other files was accepted");
    } catch (const db::DatabaseError &error) {
        // The wording is checked because any other database failure, such as a path that cannot be
        // opened, would also land in this handler.
        QVERIFY2(error.text().contains(QStringLiteral("já contém arquivos")), qPrintable(error.text()));
    }
    // The refusal must come before anything is written: a database file created first and left
    // behind would show up in this list next to notes.txt.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("notes.txt")});
}

void TestErpdb::refusesAServerDatabaseThatHoldsObjects()
{
    // The fixture has just filled this database with the ERP objects, so it serves as the occupied
    // place that create() is then pointed at.
    TestErp erp(QStringLiteral("postgres"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // pg_class lists tables, indexes, sequences and views, so an equal count before and after
    // shows that the refused call left no new relation behind.
    const qint64 before = erp.scalar(QStringLiteral("SELECT count(*) FROM pg_class")).toLongLong();
    try {
        erpdb::ErpDatabaseBuilder::create(erp.url(), {});
        QFAIL("a database holding objects was accepted");
    } catch (const db::DatabaseError &error) {
        QVERIFY2(error.text().contains(QStringLiteral("já contém outros objetos")), qPrintable(error.text()));
    }
    QCOMPARE(erp.scalar(QStringLiteral("SELECT count(*) FROM pg_class")).toLongLong(), before);
}

void TestErpdb::demoDataIsDeterministicForASeed_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestErpdb::demoDataIsDeterministicForASeed()
{
    QFETCH(QString, backend);
    // Two databases from seed 5 and one from seed 6, each generated from scratch, so equal
    // fingerprints cannot come from reading the same database twice.
    TestErp first(backend, demo(5));
    TestErp again(backend, demo(5));
    TestErp other(backend, demo(6));
    QVERIFY2(first.isValid() && again.isValid() && other.isValid(), qPrintable(first.errorText()));
    QCOMPARE(fingerprint(again), fingerprint(first));
    // Without this check, a generator that ignored its seed and produced the same data each time
    // would pass the comparison above.
    QVERIFY(fingerprint(other) != fingerprint(first));
}

void TestErpdb::demoDataHoldsEveryCaseTheReportMeets()
{
    TestErp erp(QStringLiteral("sqlite"), demo());
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    QVERIFY(count(erp, QStringLiteral("norva_fis.empresa")) >= 3);
    QCOMPARE(count(erp, QStringLiteral("norva_pec.parametro_ordem_compra_gado WHERE unidade_compra = 'A'")) > 0, true);
    QCOMPARE(count(erp, QStringLiteral("norva_pec.parametro_ordem_compra_gado WHERE unidade_compra = 'K'")) > 0, true);
    // At least one company must be missing from the permitted ones, so that there is something for
    // a permission filter to leave out. A NULL code in the subquery would make NOT IN match no row
    // and fail this check.
    QVERIFY(count(erp, QStringLiteral("norva_fis.empresa WHERE codigo_empresa NOT IN "
                                      "(SELECT codigo_empresa FROM norva.empresas_permitidas)"))
            >= 1);
    // The first seven characters of an ISO date are its year and month, so 2024-03-10 counts as
    // 2024-03. The default demo options ask for two months, hence exactly two distinct values.
    QCOMPARE(
        erp.scalar(QStringLiteral("SELECT count(DISTINCT substr(data_abate, 1, 7)) FROM norva_pec.ordem_compra_gado"))
            .toInt(),
        2);
    // Ends in "WHERE " so that each check adds only its condition on sexo. The joins go from the
    // priced line through its classification to the species, where that column is kept.
    const QString linesOf = QStringLiteral(
        "norva_pec.lote_abate_preco l JOIN norva_pec.classificacao_pesagem c ON c.id_classificacao_pesagem = "
        "l.id_classificacao_pesagem JOIN norva_pec.especie_gado e ON e.id_especie_gado = c.id_especie_gado WHERE ");
    QVERIFY(count(erp, linesOf + QStringLiteral("e.sexo = 'M'")) > 0);
    QVERIFY(count(erp, linesOf + QStringLiteral("e.sexo = 'F'")) > 0);
    // The NULL case needs its own check, since neither = 'M' nor = 'F' matches it and a species
    // without a sex could otherwise be absent unnoticed.
    QVERIFY(count(erp, linesOf + QStringLiteral("e.sexo IS NULL")) > 0);
    // Looks for a settlement with more than one invoice row. The grouped subquery, under the alias
    // x, stands where count() expects a table.
    QVERIFY(count(erp, QStringLiteral("(SELECT id_acerto FROM norva_pec.acerto_nota_fiscal GROUP BY id_acerto "
                                      "HAVING count(*) > 1) x"))
            > 0);
    // Values 1 and 2 of sequencial_especie_comissao are checked separately here and below; one
    // combined condition would still pass with either of them absent.
    QVERIFY(count(erp, QStringLiteral("norva_ven.conta_corrente_entidade WHERE id_tipo_entidade = 10 AND "
                                      "sequencial_especie_comissao = 1"))
            > 0);
    QVERIFY(count(erp, QStringLiteral("norva_ven.conta_corrente_entidade WHERE id_tipo_entidade = 10 AND "
                                      "sequencial_especie_comissao = 2"))
            > 0);
    // FG entries must exist both with and without a cattle receipt, so that a join on
    // id_recebimento_gado meets rows that match and rows that cannot.
    QVERIFY(count(erp,
                  QStringLiteral("norva_ven.conta_corrente_entidade WHERE tipo = 'FG' AND id_recebimento_gado IS NULL"))
            > 0);
    QVERIFY(count(erp, QStringLiteral(
                           "norva_ven.conta_corrente_entidade WHERE tipo = 'FG' AND id_recebimento_gado IS NOT NULL"))
            > 0);
    QVERIFY(count(erp, QStringLiteral("norva_mat.nota_entrada WHERE situacao = 'C'")) > 0);
    QVERIFY(count(erp, QStringLiteral("norva_mat.nota_entrada WHERE situacao = 'R'")) > 0);
    // Needs an origin that is present but neither F nor E: for a NULL origin NOT IN yields NULL,
    // so such a row would not be counted.
    QVERIFY(count(erp, QStringLiteral("norva_mat.nota_entrada WHERE origem NOT IN ('F', 'E')")) > 0);
    QVERIFY(count(erp, QStringLiteral("norva_pec.acerto_nota_fiscal WHERE tipo_nota = 'C'")) > 0);
    QVERIFY(count(erp, QStringLiteral("norva_pec.lote_abate_preco WHERE tipo_peso = 'V'")) > 0);
}

void TestErpdb::scaleGrowsTheDataLinearly()
{
    // Seed and number of months are the same in both, so the scale alone accounts for the
    // difference in size.
    TestErp one(QStringLiteral("sqlite"), demo(1, 1, 1));
    TestErp four(QStringLiteral("sqlite"), demo(1, 4, 1));
    QVERIFY2(one.isValid() && four.isValid(), qPrintable(one.errorText() + four.errorText()));
    // The counts are converted to double first, as an integer division would cut 4.9 down to 4 and
    // hide the excess. If the first database had no lines the result would be infinite or not a
    // number, and both fail the range below.
    const double ratio = double(count(four, QStringLiteral("norva_pec.lote_abate_preco")))
                         / double(count(one, QStringLiteral("norva_pec.lote_abate_preco")));
    // Random variation is allowed for around the ideal 4: with 100 lines at scale 1, anything from
    // 331 to 469 lines at scale 4 passes.
    QVERIFY2(ratio > 3.3 && ratio < 4.7, qPrintable(QString::number(ratio)));
}

void TestErpdb::roleCarriesNoPassword()
{
    // Even with the old setting present, the role that nobody logs in with gets no password.
    qputenv("COMPRAS_NORVA_USER_PASSWORD", "nunca-usada");
    TestErp erp(QStringLiteral("postgres"));
    // Unset as soon as the database has been built and before the first check, because a failing
    // check leaves the function at once and would pass the variable on to the tests that follow.
    qunsetenv("COMPRAS_NORVA_USER_PASSWORD");
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    QCOMPARE(erp.scalar("SELECT rolcanlogin FROM pg_roles WHERE rolname = 'norva_user'").toBool(), false);
    // pg_roles masks the password column, so only pg_authid can show that none is stored. Reading
    // it takes a superuser connection.
    QCOMPARE(erp.scalar("SELECT rolpassword IS NULL FROM pg_authid WHERE rolname = 'norva_user'").toBool(), true);
    // 'USAGE' asks whether the connected user has the role's rights immediately, without a SET
    // ROLE; plain membership would be a weaker statement.
    QCOMPARE(erp.scalar("SELECT pg_has_role(current_user, 'norva_user', 'USAGE')").toBool(), true);
}

void TestErpdb::roleReachesEveryObjectCreated()
{
    // Grants on "all tables" reach only the tables that exist when they run: given before
    // the schema's tables are created, they would leave the module's role without access.
    TestErp erp(QStringLiteral("postgres"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // Picks the schemas the builder created by leaving out the system's own. The escaped
    // underscore stands for itself; unescaped it would match any character and also drop a schema
    // called pgdados. Package schemas such as pkg_acerto start with "pk" and stay in.
    const QString ours
        = QStringLiteral("n.nspname NOT IN ('public', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%'");
    // The kinds r, p and v are ordinary tables, partitioned tables and views. The text ends with
    // the schema filter, so further conditions can be added with AND.
    const QString tables
        = QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE c.relkind IN ('r', 'p', 'v') AND ")
          + ours;
    // A floor on the number of objects, because the check for exceptions below would also give 0
    // if the filter matched nothing.
    QVERIFY(erp.scalar(tables).toInt() > 10);
    // Counts the objects where at least one of the four rights is absent, so a table open to
    // SELECT but not to DELETE already makes the result 1.
    QCOMPARE(erp.scalar(tables
                        + QStringLiteral(" AND NOT (has_table_privilege('norva_user', c.oid, 'SELECT') AND "
                                         "has_table_privilege('norva_user', c.oid, 'INSERT') AND "
                                         "has_table_privilege('norva_user', c.oid, 'UPDATE') AND "
                                         "has_table_privilege('norva_user', c.oid, 'DELETE'))"))
                 .toInt(),
             0);
    const QString schemas = QStringLiteral("SELECT count(*) FROM pg_namespace n WHERE ") + ours;
    QVERIFY(erp.scalar(schemas).toInt() >= 6);
    // Rights on a table are of no use without USAGE on its schema, so the schemas are checked on
    // their own.
    QCOMPARE(
        erp.scalar(schemas + QStringLiteral(" AND NOT has_schema_privilege('norva_user', n.oid, 'USAGE')")).toInt(), 0);
    QCOMPARE(erp.scalar(QStringLiteral("SELECT count(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                                       "WHERE NOT has_function_privilege('norva_user', p.oid, 'EXECUTE') AND ")
                        + ours)
                 .toInt(),
             0);
}

void TestErpdb::demoReachesTheRequestedDay_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    const QDate today = QDate::currentDate();
    // The first day expected in the "today" row. If the month starts on a Sunday the first orders
    // fall on the 2nd, as on 2 September 2024. When today is itself that Sunday the date stays,
    // because the last requested day gets orders even on a Sunday.
    QDate monthStart(today.year(), today.month(), 1);
    if (monthStart.dayOfWeek() == Qt::Sunday && monthStart != today) // no slaughter on Sundays
        monthStart = monthStart.addDays(1);
    // 10 March 2024 is a Sunday: the day asked for must still be reached, although other Sundays
    // have no slaughter.
    QTest::newRow("a Sunday, one month") << QStringList{"--until", "2024-03-10", "--months", "1"} << QDate(2024, 3, 1)
                                         << QDate(2024, 3, 10);
    // Months are counted by the calendar and include the one that holds the last day, so two
    // months up to 12 March begin on 1 February and not on 12 January.
    QTest::newRow("two months by default")
        << QStringList{"--until", "2024-03-12"} << QDate(2024, 2, 1) << QDate(2024, 3, 12);
    QTest::newRow("its own start") << QStringList{"--until", "2024-03-12", "--from", "2024-03-11"} << QDate(2024, 3, 11)
                                   << QDate(2024, 3, 12);
    QTest::newRow("today") << QStringList{"--until", "today", "--months", "1"} << monthStart << today;
}

void TestErpdb::demoReachesTheRequestedDay()
{
    QFETCH(QStringList, options);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QTemporaryDir dir;
    // A path inside the temporary folder that does not exist yet, so the tool has to create it.
    const QString folder = dir.filePath("erp");
    QProcess tool;
    // Runs the real program from the folder named by COMPRAS_BIN. The rows do not pass --demo, so
    // --until by itself has to bring in the orders.
    tool.start(QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath("erpdb"),
               QStringList{"create", "sqlite:" + folder} + options);
    QVERIFY(tool.waitForFinished(120000));
    QVERIFY2(tool.exitCode() == 0, tool.readAllStandardError().constData());
    {
        // The connection and its query live in an inner block because removeDatabase() needs both
        // gone; with either still alive Qt warns that the connection is in use.
        QSqlDatabase file = QSqlDatabase::addDatabase("QSQLITE", "reaching");
        // On SQLite this schema is a file of its own, so the table is queried here without the
        // norva_pec prefix.
        file.setDatabaseName(QDir(folder).filePath("norva_pec.db"));
        QVERIFY(file.open());
        QSqlQuery days("SELECT min(data_abate), max(data_abate) FROM ordem_compra_gado", file);
        QVERIFY2(days.next(), qPrintable(days.lastError().text()));
        QCOMPARE(days.value(0).toString(), first.toString(Qt::ISODate));
        QCOMPARE(days.value(1).toString(), last.toString(Qt::ISODate));
    }
    QSqlDatabase::removeDatabase("reaching");
}

void TestErpdb::badCommandLineSaysWhat_data()
{
    QTest::addColumn<QStringList>("arguments"); // @DIR@: a folder that must stay unmade
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing") << QStringList{} << "erpdb: falta o comando: create URL";
    QTest::newRow("no URL") << QStringList{"create"} << "erpdb: falta a URL do banco de dados";
    // An option in the place of the URL must be reported as a missing URL and not be taken for the
    // name of a database.
    QTest::newRow("an option for a URL") << QStringList{"create", "--demo"} << "erpdb: falta a URL do banco de dados";
    QTest::newRow("unknown command") << QStringList{"crate", "sqlite:@DIR@"} << "erpdb: comando desconhecido: crate";
    // A repeated option is an error even when both values are valid; neither the first nor the
    // last one wins.
    QTest::newRow("twice") << QStringList{"create", "sqlite:@DIR@", "--months", "2", "--months", "3"}
                           << "erpdb: a opção --months foi dada mais de uma vez";
    QTest::newRow("no value") << QStringList{"create", "sqlite:@DIR@", "--scale"} << "erpdb: falta o valor de --scale";
    // Forms that a lenient number parser would read as 2, together with a negative, a zero and a
    // decimal. The value is quoted in the message so that the leading space in ' 2' can be seen.
    for (const char *number : {" 2", "+2", "02", "-2", "0", "2.0"})
        QTest::newRow(qPrintable(QStringLiteral("--months '%1'").arg(number)))
            << QStringList{"create", "sqlite:@DIR@", "--months", number}
            << QStringLiteral("erpdb: valor inválido para --months: '%1'").arg(number);
    QTest::newRow("--seed with a sign") << QStringList{"create", "sqlite:@DIR@", "--seed", "+7"}
                                        << "erpdb: valor inválido para --seed: '+7'";
}

void TestErpdb::badCommandLineSaysWhat()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString folder = dir.filePath("erp");
    // The folder is known only now, so the placeholder is replaced in place, turning
    // "sqlite:@DIR@" into a URL inside the temporary folder.
    arguments.replaceInStrings("@DIR@", folder);
    QProcess tool;
    tool.start(QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath("erpdb"), arguments);
    QVERIFY(tool.waitForFinished(60000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // Exit code 2 marks a command line error; the message must come first in the error output,
    // with the usage text somewhere after it.
    QCOMPARE(tool.exitCode(), 2);
    QVERIFY2(err.startsWith(message), qPrintable(err));
    QVERIFY2(err.contains("uso: erpdb create URL"), qPrintable(err));
    // For the rows that name the folder, this shows that the whole command line is checked before
    // anything is created on disk.
    QVERIFY(!QFileInfo::exists(folder));
}

// These tests use no widgets, so a main without a GUI application is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestErpdb)
#include "tst_erpdb.moc"
