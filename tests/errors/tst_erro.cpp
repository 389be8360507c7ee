// The error presenter: the database words the message, the raw text stays technical
// information, and the accounting failures take their own branch.
#include "errors/MensagemErro.h"
#include "errors/TF_Erro.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/db/Query.h"
#include "platform/db/Session.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using testsupport::TestErp;

namespace {

// Closes the presenter's modal window as soon as it shows, with the given key or click.
void closeWhenShown(TF_Erro &window, bool byEnter)
{
    // The timer fires once an event loop runs, which is the one the modal window starts inside
    // Translate. The helper must therefore be called before Translate; called after it, nothing
    // would close the window and the test would hang. With the window as context object, Qt drops
    // the call if the window goes first.
    QTimer::singleShot(0, &window, [&window, byEnter] {
        if (byEnter)
            QTest::keyClick(window.Memo1, Qt::Key_Return);
        else
            window.SpeedButton1->click();
    });
}

} // namespace

// Tests that need a database build their own TestErp and attach its handle to a db::Database named
// Data_Base before the presenter runs. The class has no fields, so no test depends on another
// having run first.
class TestErro : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name without
    // the suffix once per row, so each pair must keep matching names.
    void databaseWordsTheMessage_data();
    void databaseWordsTheMessage();
    void technicalInformationText_data();
    void technicalInformationText();
    void accountingFailureRecordsThenClears_data();
    void accountingFailureRecordsThenClears();
    void failingDatabaseStillShowsTheFailure_data();
    void failingDatabaseStillShowsTheFailure();
    void failuresReadAsOneSentenceOnBothBackends_data();
    void failuresReadAsOneSentenceOnBothBackends();
    void damagedFileReadsAsOneSentence();
};

// Each backend gets a failure with a stored wording and one without. The way of closing varies
// along with the case, so the button and the Return key are both exercised without doubling the
// rows.
void TestErro::databaseWordsTheMessage_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("byEnter");
    for (const QString &backend : TestErp::backends()) {
        QTest::newRow(qPrintable(backend + ": matched pattern")) << backend << "ERROR: division by zero"
                                                                 << "Divisão por zero." << false;
        // No stored pattern matches, so the memo repeats the text. The lower-case ctb_online must
        // not lead into the accounting branch, which another test enters with CTB_ONLINE in
        // capitals.
        QTest::newRow(qPrintable(backend + ": unmatched text shown as it came"))
            << backend << "falha ctb_online em minúsculas"
            << "falha ctb_online em minúsculas" << true;
    }
}

void TestErro::databaseWordsTheMessage()
{
    QFETCH(QString, backend);
    QFETCH(QString, failure);
    QFETCH(QString, shown);
    QFETCH(bool, byEnter);
    TestErp erp(backend);
    // QVERIFY2 returns from the test when it fails, so the lines below can count on an open
    // database.
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // Emptying the table leaves the row inserted next as the one pattern, so the outcome does not
    // depend on wordings the fixture brings along.
    erp.exec("DELETE FROM norva.erro_mensagem");
    erp.exec(
        "INSERT INTO norva.erro_mensagem (ordem, padrao, mensagem) VALUES (1, '%division by zero%', 'Divisão por zero.')");
    // Declared after erp and so destroyed before it, while the object that supplied the handle
    // still exists.
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());

    TF_Erro window;
    closeWhenShown(window, byEnter);
    // The exception is wrapped without being thrown. Translate returns after the timer above has
    // closed the window, so the checks below read what the closed window still holds.
    window.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(failure)));
    QCOMPARE(window.Memo1->toPlainText(), shown);
    QCOMPARE(window.sMensagemTecnica, failure);
    // Return in the memo and a click on the button must both end the dialog as accepted.
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
}

void TestErro::technicalInformationText_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("clipboard");
    // The memo's \n comes out as \r\n: A\nB gives A\r\nB\r\n, then an empty line before the second
    // heading.
    QTest::newRow("two lines")
        << "A\nB"
        << "****** Mensagem Exibida ******\r\nA\r\nB\r\n\r\n****** Mensagem Técnica ******\r\nraw\r\n";
    // An empty memo still counts as one line, hence three \r\n in a row: the heading's end, the
    // empty message line and the separator.
    QTest::newRow("empty message")
        << ""
        << "****** Mensagem Exibida ******\r\n\r\n\r\n****** Mensagem Técnica ******\r\nraw\r\n";
}

void TestErro::technicalInformationText()
{
    QFETCH(QString, memo);
    QFETCH(QString, clipboard);
    // No database is attached: both texts are set by hand and the menu handler is called directly,
    // without showing the window.
    TF_Erro window;
    window.Memo1->setPlainText(memo);
    window.sMensagemTecnica = QStringLiteral("raw");
    window.Copiarinformaestcnicas1Click();
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

void TestErro::accountingFailureRecordsThenClears_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

// The failure text contains CTB_ONLINE, so Translate must leave the presenter hidden and deal with
// the pending rows instead. At the end both tables must be empty: the row is neither left pending
// nor left behind among the recorded ones.
void TestErro::accountingFailureRecordsThenClears()
{
    QFETCH(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    erp.exec(
        "INSERT INTO norva_fis.inconsistencia_pendente (codigo_empresa, data, chave, especie, documento, descricao_erro) "
        "VALUES (1, '2024-01-05', 71, 'NF', '123', 'Conta sem contrapartida')");
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());

    TF_Erro window;
    // A marker: the accounting branch has to leave the technical text of the previous failure
    // untouched, which is checked after Translate.
    window.sMensagemTecnica = QStringLiteral("anterior");
    // The branch lists what was recorded in a window of its own; Esc closes it.
    bool presenterShown = false;
    // The timer repeats because the list opens at an unknown moment during Translate, after the
    // branch has done its database work. A single shot could fire before there is a window to
    // close.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        presenterShown = presenterShown || window.isVisible();
        // activeModalWidget is null until a modal window is up. The presenter itself is excluded,
        // so Esc reaches just the list.
        if (QWidget *list = QApplication::activeModalWidget(); list && list != &window)
            QTest::keyClick(list, Qt::Key_Escape);
    });
    closer.start(20);
    window.Translate(nullptr, std::make_exception_ptr(db::DatabaseError("ORA-20001: CTB_ONLINE lote 7")));
    QVERIFY(!presenterShown);
    QCOMPARE(window.sMensagemTecnica, QStringLiteral("anterior"));
    QCOMPARE(erp.scalar("SELECT count(*) FROM norva_fis.inconsistencia_pendente").toInt(), 0);
    QCOMPARE(erp.scalar("SELECT count(*) FROM norva_fis.inconsistencia_contabilizacao").toInt(), 0);
}

void TestErro::failingDatabaseStillShowsTheFailure_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("breakage"); // fixture SQL that takes the presenter's statements away
    QTest::addColumn<QString>("failure");
    // The condition on pg_backend_pid spares the session that runs the statement and ends the
    // others on this database, among them the one the presenter will use.
    const QString killSession("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                              "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    const QString dropWording("DROP TABLE norva.erro_mensagem");
    // A dropped table can be staged on each backend, while ending a session needs a server, so
    // those rows are added for postgres by name.
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend + ": wording table gone"))
            << backend << dropWording << "ERROR: division by zero";
    QTest::newRow("postgres: session ended by the server") << "postgres" << killSession << "ERROR: division by zero";
    // This text would normally take the accounting branch and leave the window hidden. Without a
    // session the branch cannot do its work, and the failure must then appear in the presenter
    // like any other.
    QTest::newRow("postgres: accounting failure, session ended")
        << "postgres" << killSession << "ORA-20001: CTB_ONLINE lote 7";
}

void TestErro::failingDatabaseStillShowsTheFailure()
{
    QFETCH(QString, backend);
    QFETCH(QString, breakage);
    QFETCH(QString, failure);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    // The breakage comes after attach, so the database is already in place when it fails under the
    // presenter's own statements.
    erp.exec(breakage);

    TF_Erro window;
    bool shown = false;
    // Visibility has to be read from inside the modal loop, because the window is closed again by
    // the time Translate returns.
    QTimer::singleShot(0, &window, [&] {
        shown = window.isVisible();
        window.SpeedButton1->click();
    });
    window.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(failure)));
    QVERIFY(shown);
    QCOMPARE(window.Memo1->toPlainText(), failure);
    const QString technical = window.informacoesTecnicas();
    // The original failure comes first, then an empty line and the reason its wording could not be
    // fetched. The check stops at that phrase because the driver's text after it differs with the
    // backend and the breakage.
    QVERIFY2(technical.contains("****** Mensagem Técnica ******\r\n" + failure + "\r\n\r\nFalha ao obter a mensagem"),
             qPrintable(technical));
}

namespace {

// The sentences of the reference database (erpdb/sql/messages.sql), one per kind of failure.
const QString kLocked = "O banco de dados está ocupado por outro programa ou usuário; tente novamente em instantes.";
const QString kReadOnly = "O banco de dados está somente para leitura; não é possível gravar nele.";
const QString kColumn = "Coluna não encontrada no banco de dados; contate o suporte.";
const QString kTable = "Tabela não encontrada no banco de dados; contate o suporte.";
const QString kConnection = "A conexão com o servidor do banco de dados foi perdida (servidor parado ou sessão "
                            "encerrada); entre novamente no sistema.";
const QString kTimeout = "A consulta passou do tempo limite do banco de dados e foi cancelada; tente um período menor.";
const QString kDamaged = "O arquivo do banco de dados está danificado; contate o suporte para recuperá-lo.";

void runOn(const QString &sql)
{
    db::Query query;
    query.setSql(sql);
    query.exec();
}

} // namespace

void TestErro::failuresReadAsOneSentenceOnBothBackends_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("sentence");
    // The sqlite flag marks failures that can also be staged without a server. SQLite thus gets
    // four rows and postgres all six.
    const struct {
        const char *kind;
        QString sentence;
        bool sqlite;
    } kinds[] = {
        {"column", kColumn, true},          {"table", kTable, true},
        {"read-only", kReadOnly, true},     {"locked", kLocked, true},
        {"connection", kConnection, false}, {"timeout", kTimeout, false},
    };
    for (const QString &backend : TestErp::backends())
        for (const auto &k : kinds)
            if (k.sqlite || backend == QLatin1String("postgres"))
                QTest::addRow("%s: %s", qPrintable(backend), k.kind)
                    << backend << QString::fromLatin1(k.kind) << k.sentence;
}

// A real failure of each kind, as the driver words it, reaches the user as the one sentence
// the ERP's database gives it, the same on both backends; the driver's text stays in the
// technical information. Where the failure takes the wording statement with it (the session
// ended, the database locked), the module's own table gives the same sentence.
void TestErro::failuresReadAsOneSentenceOnBothBackends()
{
    QFETCH(QString, backend);
    QFETCH(QString, kind);
    QFETCH(QString, sentence);
    const bool postgres = backend == QLatin1String("postgres");
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());
    // The second connection is declared outside the try block, so its open transaction still holds
    // the lock while Translate looks for a wording. The session is declared before the handle
    // opened with it and therefore outlives it.
    db::Session otherSession(QStringLiteral("Outro programa"));
    std::unique_ptr<db::Handle> other;
    QString raw;
    try {
        if (kind == QLatin1String("column")) {
            runOn("SELECT coluna_inexistente FROM norva.erro_mensagem");
        } else if (kind == QLatin1String("table")) {
            runOn("SELECT * FROM norva.tabela_inexistente");
        } else if (kind == QLatin1String("read-only")) {
            // Both settings belong to the connection and make the INSERT after them fail, without
            // touching file permissions or server configuration.
            runOn(postgres ? "SET default_transaction_read_only = on" : "PRAGMA query_only = ON");
            runOn("INSERT INTO norva.erro_mensagem (ordem, padrao, mensagem) VALUES (999, 'x', 'y')");
        } else if (kind == QLatin1String("locked")) {
            // Another program holds the table: a second connection of its own.
            other.reset(db::Handle::open(erp.url(), &otherSession));
            QSqlQuery holder(other->connection());
            if (postgres) {
                // LOCK TABLE needs an open transaction, and ACCESS EXCLUSIVE is the mode that also
                // blocks a plain SELECT. Without the lock_timeout set next, the reader would wait
                // for as long as the lock is held.
                QVERIFY(holder.exec("BEGIN") && holder.exec("LOCK TABLE norva.erro_mensagem IN ACCESS EXCLUSIVE MODE"));
                runOn("SET lock_timeout = '300ms'");
            } else {
                // In WAL mode BEGIN EXCLUSIVE alone still admits readers, so the exclusive locking
                // mode is set first to shut them out too.
                QVERIFY2(holder.exec("PRAGMA norva.locking_mode = EXCLUSIVE") && holder.exec("BEGIN EXCLUSIVE")
                             && holder.exec("DELETE FROM norva.erro_mensagem WHERE ordem = 999"),
                         qPrintable(holder.lastError().text()));
                // SQLite retries for 300 ms and then reports the database as locked, matching the
                // postgres wait.
                runOn("PRAGMA busy_timeout = 300");
            }
            runOn("SELECT count(*) FROM norva.erro_mensagem");
        } else if (kind == QLatin1String("connection")) {
            // The fixture ends the session that runOn uses; the loss comes to light with the next
            // statement sent on it, the SELECT 1 below.
            erp.exec("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                     "WHERE datname = current_database() AND pid <> pg_backend_pid()");
            runOn("SELECT 1");
        } else if (kind == QLatin1String("timeout")) {
            // The sleep of 2 s is far beyond the 50 ms limit, so the server cancels it whatever
            // the machine's speed.
            runOn("SET statement_timeout = '50ms'");
            runOn("SELECT pg_sleep(2)");
        }
        // Reached when no statement threw. QFAIL returns from the test, so the presenter is not
        // tried with an empty text.
        QFAIL("the statement did not fail");
    } catch (const db::DatabaseError &e) {
        raw = e.text();
    }
    // The limit would otherwise also apply to the presenter's wording query. The lock and the
    // ended session are left in place on purpose, because the sentence must still come out under
    // them.
    if (kind == QLatin1String("timeout"))
        runOn("SET statement_timeout = 0");

    TF_Erro window;
    QTimer::singleShot(0, &window, [&window] { window.SpeedButton1->click(); });
    window.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(raw)));
    QCOMPARE(window.Memo1->toPlainText(), sentence);
    // The driver's own words must survive in the technical part, as support would need them.
    QVERIFY2(window.informacoesTecnicas().contains(raw), qPrintable(window.informacoesTecnicas()));
    // The batch exports print the same sentence.
    QCOMPARE(MensagemErro::palavras(raw), sentence);
}

// A damaged file takes its database with it: the text SQLite gives reads as the sentence of
// the reference database, here without any database to ask.
void TestErro::damagedFileReadsAsOneSentence()
{
    // Declared first, so the folder is removed last, after the handle on the file inside it is
    // gone.
    QTemporaryDir folder;
    QFile garbage(folder.filePath(QStringLiteral("norva.db")));
    QVERIFY(garbage.open(QIODevice::WriteOnly));
    // An empty file would pass as a new SQLite database. These 8192 bytes lack the SQLite header,
    // so reading them fails.
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    QString raw;
    try {
        // The URL names the folder, not norva.db itself. Opening and querying are both inside the
        // try because SQLite may not read a file until a statement needs it, so either step can be
        // the one that throws.
        std::unique_ptr<db::Handle> broken(db::Handle::open(QStringLiteral("sqlite:") + folder.path()));
        db::Database damaged(QStringLiteral("Danificado"));
        damaged.attach(broken.get());
        // The query is given the database's name to reach it, since nothing is attached as
        // Data_Base in this test.
        db::Query query(QStringLiteral("Danificado"));
        query.setSql(QStringLiteral("SELECT count(*) FROM norva.sqlite_master"));
        query.open();
        QFAIL("a file of garbage opened as a database");
    } catch (const db::DatabaseError &e) {
        raw = e.text();
    }
    // Handle and database went out of scope with the try block, so the sentence has to come from
    // the module's own table.
    QCOMPARE(MensagemErro::palavras(raw), kDamaged);
}

// QTEST_MAIN creates the QApplication that the windows and the clipboard need. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestErro)
#include "tst_erro.moc"
