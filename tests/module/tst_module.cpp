// The module as the host drives it: entry points, failure contract, release order; and
// erp-host end to end on both backends.
#include "errors/TF_Erro.h"
#include "forms/TF_PesquisaGlobal.h"
#include "forms/TF_PesquisaGlobal2.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "module/ModuleGlobals.h"
#include "module/ModuleLifecycle.h"
#include "platform/db/Handle.h"
#include "platform/db/Session.h"
#include "platform/files/AttachmentFolder.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QTest>

#include <compras_animais/compras_animais.h>
#include <cstdint>
#include <memory>
#include <vector>

using testsupport::TestErp;

namespace {

// The folder holds the programs and also the libraries, so hostRefusesBadInput uses this for
// module names too.
QString bin(const QString &name)
{
    return qEnvironmentVariable("COMPRAS_BIN") + QLatin1Char('/') + name;
}

// Unlike a pair of separate streams, output holds standard output and standard error together, in
// the order they were read.
struct HostRun {
    int exitCode;
    QString output;
};

// Waits up to two minutes, since a run may render a whole report. The environment can be replaced
// to choose another module or to hide the display. A crash gives -1.
HostRun runHost(const QStringList &arguments,
                const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess host;
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(bin(QStringLiteral("erp-host")), arguments);
    host.waitForFinished(120000);
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1, QString::fromUtf8(host.readAll())};
}

} // namespace

// Qt Test runs the private slots in the order they are declared, all in this one process, so the
// state of the linked module carries over from one test to the next.
class TestModule : public QObject {
    Q_OBJECT
    void backends_data()
    {
        // This method stands outside the slots section, so Qt Test does not run it as a test. The
        // _data slots forward to it to get one row for each backend.
        QTest::addColumn<QString>("backend");
        for (const QString &backend : TestErp::backends())
            QTest::newRow(qPrintable(backend)) << backend;
    }

private slots:
    void dbSyncIgnoresItsOuterArguments_data() { backends_data(); }
    void dbSyncIgnoresItsOuterArguments();
    void failuresReturnStatusAndText();
    void hostRendersPdfAndWorkbook_data() { backends_data(); }
    void hostRendersPdfAndWorkbook();
    void hostRefusesBadInput_data();
    void hostRefusesBadInput();
    void hostHelpAndWindowWithoutDisplay();
    void concurrentHostsEachGetTheirOwnParameters();
    void libExitReleasesInOrder(); // last: it releases the module and its application
};

void TestModule::dbSyncIgnoresItsOuterArguments()
{
    QFETCH(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // The same handle is attached three times, with a different value as the first and third
    // argument each time. The result must be the same for all of them.
    for (const intptr_t outer : {intptr_t(0), intptr_t(-1), intptr_t(0x7fffffff)}) {
        // Written on the session that the module takes over: the rows are that session's.
        QSqlQuery session(erp.handle()->connection());
        // The row goes in through norva_session, and DBSync must consume it. The count below reads
        // norva_session_row, the table underneath, where a row left over from any session would
        // show.
        QVERIFY(
            session.exec("INSERT INTO norva.norva_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));
        QCOMPARE(DBSync(outer, erp.handle(), outer), 0);
        QVERIFY(session.exec("SELECT count(*) FROM norva.norva_session_row") && session.next());
        QCOMPARE(session.value(0).toInt(), 0);
    }
}

void TestModule::failuresReturnStatusAndText()
{
    // The address of a plain int stands in for a handle. DBSync must recognise that it is none and
    // answer with status 1 and a text.
    int notAHandle = 0;
    QCOMPARE(DBSync(0, &notAHandle, 0), 1);
    QCOMPARE(QString::fromUtf8(LibLastError()), QStringLiteral("Handle de banco de dados inválido."));

    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // The handle below is a real one on the same database, but it belongs to this second session.
    // It is declared after the session, so it is destroyed before it.
    db::Session other(QStringLiteral("Outra"));
    std::unique_ptr<db::Handle> foreign(db::Handle::open(erp.url(), &other));
    QCOMPARE(DBSync(0, foreign.get(), 0), 1);
    QCOMPARE(QString::fromUtf8(LibLastError()), QStringLiteral("Database handle owned by a different session"));

    // A successful call must also clear the text of the failure before it, so LibLastError()
    // always speaks of the last call made here.
    QCOMPARE(DBSync(0, erp.handle(), 0), 0);
    QCOMPARE(QString::fromUtf8(LibLastError()), QString());
}

void TestModule::libExitReleasesInOrder()
{
    // Relies on an earlier test having called DBSync in this process, which is what created these
    // objects.
    QVERIFY(F_PesquisaGlobal() && F_PesquisaGlobal2() && F_PesquisaGlobal5() && F_Erro() && DataModule_Library);
    // Created in this order once the host's application existed (here by the first DBSync),
    // hidden, owned by the module's own window.
    QStringList created;
    // children() lists the objects in the order they were added, so the names collected here show
    // the order of creation. Children that are not widgets are left out.
    for (QObject *child : moduleOwner()->children())
        if (child->isWidgetType())
            created << child->objectName();
    QCOMPARE(created, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_Erro"}));
    QVERIFY(!F_PesquisaGlobal5()->isVisible());
    // A file handed to a mail composer lives until the module ends.
    QFile attachment(files::AttachmentFolder::filePath(QStringLiteral("Resumo.pdf")));
    QVERIFY(attachment.open(QIODevice::WriteOnly) && attachment.write("%PDF-1.4\n") > 0);
    // Closed before LibExit so that the content is written and the test itself no longer holds the
    // file open.
    attachment.close();
    // The path is taken while the module is still alive, so the check after LibExit need not ask
    // AttachmentFolder again.
    const QString folder = files::AttachmentFolder::path();
    QCOMPARE(LibExit(0, 0, 0), 0);
    QVERIFY(!QFileInfo::exists(attachment.fileName()));
    QVERIFY(!QFileInfo::exists(folder));
    // The forms go in the order they were created, and DataModule_Library goes after all of them.
    QCOMPARE(ModuleLifecycle::releasedInOrder(), (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2",
                                                              "F_PesquisaGlobal5", "F_Erro", "DataModule_Library"}));
    // The accessors must give null after the release, not pointers to deleted forms.
    QVERIFY(!F_PesquisaGlobal() && !F_PesquisaGlobal2() && !F_PesquisaGlobal5() && !F_Erro() && !DataModule_Library);
    QVERIFY(ModuleLifecycle::released());
    QCOMPARE(DBSync(0, nullptr, 0), 1); // released: nothing more to attach
}

void TestModule::hostRendersPdfAndWorkbook()
{
    QFETCH(QString, backend);
    TestErp::Options options;
    options.demo = true;
    TestErp erp(backend, options);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    QTemporaryDir out;
    const QString pdf = out.filePath("resumo.pdf"), xlsx = out.filePath("resumo.xlsx");
    const QStringList period{"--de", "01/01/2024", "--ate", "31/01/2024"};

    // This run names company 0, all companies, and the workbook run below leaves --empresa out, so
    // both ways of starting are covered.
    HostRun run = runHost(QStringList{"--db", erp.url(), "--empresa", "0", "--pdf", pdf} + period);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY(run.output.contains("DBSync concluído"));
    QVERIFY(run.output.contains("LibExit concluído"));
    // Matches the page count in singular and plural, such as "1 página" or "12 páginas".
    QVERIFY(QRegularExpression("\\d+ páginas?").match(run.output).hasMatch());
    // QFileInfo gives size 0 for a file that does not exist, so this one check covers both a
    // missing and an empty file.
    QVERIFY(QFileInfo(pdf).size() > 0);

    run = runHost(QStringList{"--db", erp.url(), "--xlsx", xlsx} + period);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY(QFileInfo(xlsx).size() > 0);
    // Consumed on every run: the host wrote them, the module took them (the table under the
    // per-session view holds the rows of every session).
    QCOMPARE(erp.scalar("SELECT count(*) FROM norva.norva_session_row").toInt(), 0);
}

void TestModule::hostRefusesBadInput_data()
{
    // An empty module column keeps the host's usual module. Otherwise it is an absolute path or
    // the name of a file in the build's own folder.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown database kind") << QStringList{"--db", "oracle:erp"} << ""
                                           << "desconhecido";
    // The address is well formed and names a folder, but no ERP database is in it, so this fails
    // later than the unknown kind above.
    QTest::newRow("not an ERP folder") << QStringList{"--db", "sqlite:/tmp"} << ""
                                       << "não é um banco de dados do ERP";
    QTest::newRow("unknown option") << QStringList{"--dbx"} << ""
                                    << "Opção desconhecida";
    QTest::newRow("module missing") << QStringList{"--catalog"} << "/nonexistent/libcompras_animais.so"
                                    << "Não foi possível carregar o módulo";
    // This library exists, unlike the one in the row above, but lacks the function that --catalog
    // needs. The refusal comes from looking up the export, not from finding the file.
    QTest::newRow("module lacks the exports") << QStringList{"--catalog"} << "libcompras_db.so"
                                              << "O módulo não exporta LibCatalogListing";
}

void TestModule::hostRefusesBadInput()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, module);
    QFETCH(QString, message);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!module.isEmpty())
        environment.insert("COMPRAS_MODULE", module.startsWith('/') ? module : bin(module));
    const HostRun run = runHost(arguments, environment);
    // Only failure is required, not a particular exit code, because the rows fail at different
    // stages.
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.output.contains(message), qPrintable(run.output));
}

void TestModule::hostHelpAndWindowWithoutDisplay()
{
    HostRun run = runHost({"--help"});
    QCOMPARE(run.exitCode, 0);
    // With the channels merged, a warning printed ahead of the help on either stream would fail
    // this check.
    QVERIFY2(run.output.startsWith("uso: erp-host --db URL"), qPrintable(run.output));
    QVERIFY(run.output.contains("--modeless"));
    QProcess erpdb;
    erpdb.start(bin(QStringLiteral("erpdb")), {"--help"});
    QVERIFY(erpdb.waitForFinished(30000));
    QCOMPARE(erpdb.exitCode(), 0);
    QVERIFY(QString::fromUtf8(erpdb.readAllStandardOutput()).startsWith("uso: erpdb create URL"));
    QVERIFY(erpdb.readAllStandardError().isEmpty());

    // Without an output the host opens the window; with no screen it says so and fails.
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Both variables must go, since either one alone could still lead the host to a screen.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    run = runHost({"--db", erp.url()}, environment);
    QVERIFY(run.exitCode != 0);
    QVERIFY2(run.output.contains("Sem tela (DISPLAY ou WAYLAND_DISPLAY)"), qPrintable(run.output));
}

// Hosts started at once on one PostgreSQL database: every hand-off row is taken by the
// session that wrote it, so each module runs with its own host's language and company.
// A trigger on the table under the per-session view traces who wrote and who took each row.
void TestModule::concurrentHostsEachGetTheirOwnParameters()
{
    TestErp erp(QStringLiteral("postgres"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // Each trace row pairs the key stored in the hand-off row with the key of the session acting
    // on it. The trigger runs before the operation and must return NEW or OLD, because returning
    // NULL would cancel the insert or delete.
    erp.exec(
        "CREATE TABLE norva.handoff_trace (event TEXT, row_key TEXT, by_key TEXT, name TEXT, c_value TEXT);"
        "CREATE FUNCTION norva.trace_handoff() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
        "IF TG_OP = 'INSERT' THEN "
        "INSERT INTO norva.handoff_trace VALUES ('insert', NEW.session_key, norva.session_key(), NEW.name, NEW.c_value);"
        "RETURN NEW; END IF; "
        "INSERT INTO norva.handoff_trace VALUES ('delete', OLD.session_key, norva.session_key(), OLD.name, OLD.c_value);"
        "RETURN OLD; END $$;"
        "CREATE TRIGGER trace_handoff BEFORE INSERT OR DELETE ON norva.norva_session_row "
        "FOR EACH ROW EXECUTE FUNCTION norva.trace_handoff()");
    QTemporaryDir out;
    // The codes are all different, so a company identifies its host in the trace. The last one is
    // the largest code --empresa accepts.
    const QStringList companies{"11", "12", "13", "14", "15", "2147483647"};
    std::vector<std::unique_ptr<QProcess>> hosts;
    // All hosts are started before any is waited for, so that their hand-offs can overlap.
    // Languages repeat in threes: companies 11, 12 and 13 get 1, 2 and 3, then 14 gets 1 again.
    for (int i = 0; i < companies.size(); ++i) {
        auto host = std::make_unique<QProcess>();
        host->setProcessChannelMode(QProcess::MergedChannels);
        host->start(bin(QStringLiteral("erp-host")),
                    {"--db", erp.url(), "--language", QString::number(i % 3 + 1), "--empresa", companies.at(i),
                     "--xlsx", out.filePath(QStringLiteral("resumo-%1.xlsx").arg(i)), "--de", "01/01/2024", "--ate",
                     "02/01/2024"});
        // QProcess can be neither copied nor moved, so the vector holds pointers.
        hosts.push_back(std::move(host));
    }
    for (int i = 0; i < companies.size(); ++i) {
        QProcess &host = *hosts.at(size_t(i));
        QVERIFY(host.waitForFinished(120000));
        const QString output = QString::fromUtf8(host.readAll());
        QVERIFY2(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0, qPrintable(output));
        // The line break closes the number, so a longer code that merely begins with the same
        // digits does not match.
        QVERIFY2(output.contains("empresa de trabalho da sessão: " + companies.at(i) + "\n"), qPrintable(output));
    }
    // No row may be taken by a session other than the one that wrote it.
    QCOMPARE(
        erp.scalar("SELECT count(*) FROM norva.handoff_trace WHERE event = 'delete' AND row_key <> by_key").toInt(), 0);
    // Six different keys show that every host took rows under its own session. Without this, a
    // trace with no deletes at all would pass the check above.
    QCOMPARE(erp.scalar("SELECT count(DISTINCT row_key) FROM norva.handoff_trace WHERE event = 'delete'").toInt(),
             int(companies.size()));
    for (int i = 0; i < companies.size(); ++i) {
        // The inner query finds the session that took this company, and the outer one reads the
        // language the same session took. For company 14, i is 3, so the language must be 3 % 3 +
        // 1 = 1.
        const QString taken
            = QStringLiteral(
                  "SELECT c_value FROM norva.handoff_trace WHERE event = 'delete' AND name = '*BDE*LANGUAGE' AND row_key = "
                  "(SELECT row_key FROM norva.handoff_trace WHERE event = 'delete' AND name = '*BDE*DEFAULT COMPANY' "
                  "AND c_value = '%1')")
                  .arg(companies.at(i));
        QCOMPARE(erp.scalar(taken).toString(), QString::number(i % 3 + 1));
    }
    QCOMPARE(erp.scalar("SELECT count(*) FROM norva.norva_session_row").toInt(), 0);
}

// This program links the module, so the module's start-up ran before main. It must not
// have made an application: this host, like a Qt program that loads the module before its
// own start, makes its application afterwards, and there can be only one.
int main(int argc, char **argv)
{
    // QTEST_MAIN would create the application before anything could be checked, so main is written
    // out and looks for an existing instance first.
    if (QCoreApplication::instance()) {
        qCritical("the module's start-up made an application of its own");
        return 1;
    }
    QApplication application(argc, argv);
    TestModule test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_module.moc"
