// A failure of the online accounting: the database records what went wrong, the window lists
// it with its count and prints it, and the records are cleared again, all or nothing.
#include "errors/TF_Erro.h"
#include "forms/TF_ProcessarContabilizacaoInconsistencia.h"
#include "forms/TcxGrid.h"
#include "forms/TDataSource.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Query.h"
#include "platform/i18n/ModuleLocale.h"
#include "platform/report/PdfDevice.h"
#include "platform/ui/CreateForm.h"
#include "tests/report/Tools.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using testsupport::TestErp;

namespace {

// The capitals in CTB_ONLINE matter: this text leads to the accounting window, while the same
// marker in lower case ends in the ordinary message window, as a test below shows.
const QString kFailure = QStringLiteral("ORA-20001: CTB_ONLINE falha na contabilização do lote 7");

// Joins a test database to the module's Data_Base. The order of the members counts: base is
// declared last and so destroyed first, while the handle it was given still exists.
struct Erp {
    TestErp erp;
    db::Database base{QStringLiteral("Data_Base")};
    explicit Erp(const QString &backend) : erp(backend) {}
    // Kept apart from the constructor so that a test can first report why the database is not
    // valid, or change its routines. It has to succeed before a db::Query is used, and so before
    // pending() and run().
    bool attach()
    {
        if (!erp.isValid())
            return false;
        base.attach(erp.handle());
        return true;
    }
    int count(const char *table) { return erp.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt(); }
};

// Leaves a pending inconsistency for each description, through bound parameters.
void pending(const QStringList &descriptions)
{
    db::Query insert;
    insert.setSql(QStringLiteral("insert into norva_fis.inconsistencia_pendente "
                                 "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                                 "values (1, :DATA, :CHAVE, 'NF-e', :DOCUMENTO, :DESCRICAO)"));
    // One prepared statement is run again with all four parameters set anew. Row 0 gets 5 January
    // 2024, key 70 and document 1000; row 1 gets 6 January, 71 and 1001.
    for (int i = 0; i < descriptions.size(); ++i) {
        insert.setDate(QStringLiteral("DATA"), QDate(2024, 1, 5).addDays(i));
        insert.setInteger(QStringLiteral("CHAVE"), 70 + i);
        insert.setText(QStringLiteral("DOCUMENTO"), QString::number(1000 + i));
        insert.setText(QStringLiteral("DESCRICAO"), descriptions.at(i));
        insert.exec();
    }
}

// Runs a statement through the module's own query class and thus through the attached database.
// Setting the session's company depends on that, as the window must find it in the same session.
void run(const QString &statement)
{
    db::Query query;
    query.setSql(statement);
    query.exec();
}

// Acts on the accounting window once it is shown; records whether it ever was.
struct WindowWatch {
    bool shown = false;
    QString footer;
    // Starts at -1 so that a window that was never read differs from one that listed no rows.
    int rows = -1;
    QString description;
    QTimer timer;

    WindowWatch()
    {
        // Translate() does not return while a modal window is open, so the test cannot act after
        // the call. The timer ticks inside that window's event loop instead and looks every 20 ms.
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The cast gives null both when no modal window is open and when it is another one, so
            // the presenter's message window is left alone.
            auto *window = qobject_cast<TF_ProcessarContabilizacaoInconsistencia *>(QApplication::activeModalWidget());
            if (!window || !window->isVisible())
                return;
            shown = true;
            // The values are copied before the key is sent, since Escape closes the window and its
            // data may be gone afterwards.
            footer = window->cxGrid1->footerText();
            rows = window->DS_Inconsistencia->rowCount();
            const int column = window->DS_Inconsistencia->fieldIndex(QStringLiteral("DESCRICAO"));
            description = window->DS_Inconsistencia->value(0, column).toString();
            // Escape is sent to the grid and not to the window, as it would be for a user standing
            // in the list; the key must close the window from there too.
            window->cxGrid1->view()->setFocus();
            QTest::keyClick(window->cxGrid1->view(), Qt::Key_Escape);
        });
        timer.start();
    }
};

QStringList backends()
{
    return TestErp::backends();
}

} // namespace

class TestContabilizacao : public QObject {
    Q_OBJECT
private slots:
    void nothingRecordedShowsNothingAndRunsBothBlocks_data();
    void nothingRecordedShowsNothingAndRunsBothBlocks();
    void lowerCaseMarkerGoesToTheMessageWindow_data();
    void lowerCaseMarkerGoesToTheMessageWindow();
    void recordedRowsAreListedCountedAndCleared_data();
    void recordedRowsAreListedCountedAndCleared();
    void clearingIsAllOrNothing_data();
    void clearingIsAllOrNothing();
    void printoutHoldsPeriodAndWholeDescription_data();
    void printoutHoldsPeriodAndWholeDescription();
};

// Supplies one row per backend. The other _data slots call this function, which works because the
// column and rows go to whichever test is being prepared at the time.
void TestContabilizacao::nothingRecordedShowsNothingAndRunsBothBlocks_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

// The reference routines are replaced by ones that only note their call, so that blocks
// which record and clear nothing still leave a trace.
void TestContabilizacao::nothingRecordedShowsNothingAndRunsBothBlocks()
{
    QFETCH(QString, backend);
    Erp erp(backend);
    QVERIFY2(erp.erp.isValid(), qPrintable(erp.erp.errorText()));
    erp.erp.exec("CREATE TABLE norva.chamada (ordem INTEGER, nome VARCHAR(20))");
    // On SQLite a routine is a row of norva.erp_routine with its statement held as text, so it is
    // replaced by an UPDATE; the doubled quotes become single ones in the stored body. On
    // PostgreSQL the real function is replaced under the same signature.
    if (erp.erp.dialect() == db::Dialect::Sqlite) {
        erp.erp.exec(
            "UPDATE norva.erp_routine SET body = 'INSERT INTO norva.chamada (ordem, nome) VALUES (1, ''grava'')' "
            "WHERE name = 'pkg_inconsistencia_contabil_grava_inconsistencia'");
        erp.erp.exec(
            "UPDATE norva.erp_routine SET body = 'INSERT INTO norva.chamada (ordem, nome) VALUES (2, ''zera'')' "
            "WHERE name = 'pkg_inconsistencia_contabil_zera_inconsistencia'");
    } else {
        erp.erp.exec("CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.grava_inconsistencia() RETURNS VOID "
                     "LANGUAGE sql AS $$ INSERT INTO norva.chamada (ordem, nome) VALUES (1, 'grava') $$");
        erp.erp.exec("CREATE OR REPLACE FUNCTION pkg_inconsistencia_contabil.zera_inconsistencia() RETURNS VOID "
                     "LANGUAGE sql AS $$ INSERT INTO norva.chamada (ordem, nome) VALUES (2, 'zera') $$");
    }
    QVERIFY(erp.attach());

    TF_Erro presenter;
    // A value from before, so that the check at the end can tell "left alone" from "cleared".
    presenter.sMensagemTecnica = QStringLiteral("anterior");
    WindowWatch watch;
    // make_exception_ptr wraps the failure without throwing it, so the handler can be called
    // directly; the sender is not needed here.
    presenter.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(kFailure)));
    QVERIFY(!watch.shown);
    QVERIFY(!presenter.isVisible());
    QCOMPARE(presenter.sMensagemTecnica, QStringLiteral("anterior"));
    // In alphabetical order grava is the minimum and zera the maximum, so this text shows that
    // both routines ran. Had only the first one run, it would read "grava,grava".
    QCOMPARE(erp.erp.scalar("SELECT min(nome) || ',' || max(nome) FROM norva.chamada").toString(),
             QStringLiteral("grava,zera"));
}

void TestContabilizacao::lowerCaseMarkerGoesToTheMessageWindow_data()
{
    nothingRecordedShowsNothingAndRunsBothBlocks_data();
}

void TestContabilizacao::lowerCaseMarkerGoesToTheMessageWindow()
{
    QFETCH(QString, backend);
    Erp erp(backend);
    QVERIFY(erp.attach());
    pending({"Conta sem contrapartida"});

    TF_Erro presenter;
    WindowWatch watch;
    bool messageShown = false;
    // A delay of 0 lets this run as soon as Translate() enters the message window's event loop.
    // Visibility is noted there because the click closes the window, and afterwards it would read
    // as hidden.
    QTimer::singleShot(0, &presenter, [&] {
        messageShown = presenter.isVisible();
        presenter.SpeedButton1->click();
    });
    presenter.Translate(nullptr, std::make_exception_ptr(db::DatabaseError("ORA-20001: ctb_online lote 7")));
    QVERIFY(messageShown);
    QVERIFY(!watch.shown);
    QCOMPARE(presenter.Memo1->toPlainText(), QStringLiteral("ORA-20001: ctb_online lote 7"));
    // The pending row is still in place and nothing was copied to the work table, so neither the
    // recording nor the clearing block ran for the lower case marker.
    QCOMPARE(erp.count("norva_fis.inconsistencia_pendente"), 1);
    QCOMPARE(erp.count("norva_fis.inconsistencia_contabilizacao"), 0);
}

void TestContabilizacao::recordedRowsAreListedCountedAndCleared_data()
{
    nothingRecordedShowsNothingAndRunsBothBlocks_data();
}

void TestContabilizacao::recordedRowsAreListedCountedAndCleared()
{
    QFETCH(QString, backend);
    Erp erp(backend);
    QVERIFY(erp.attach());
    // 263 characters, of which the window shows 250: the 240 letters x and the ten characters "
    // fim da de".
    const QString longText = QString(240, QLatin1Char('x')) + QStringLiteral(" fim da descrição longa");
    pending({longText, "Centro de custo inexistente"});

    TF_Erro presenter;
    {
        // The inner block ends this watch and its timer before the second one starts, so the two
        // do not compete for a window.
        WindowWatch watch;
        presenter.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(kFailure)));
        QVERIFY(watch.shown);
        QCOMPARE(watch.footer, QStringLiteral("Total:2"));
        QCOMPARE(watch.rows, 2);
        QCOMPARE(watch.description, longText.left(250));
    }
    // Closing the window is followed by the clearing, which must empty both the pending log and
    // the work table the window was filled from.
    QCOMPARE(erp.count("norva_fis.inconsistencia_pendente"), 0);
    QCOMPARE(erp.count("norva_fis.inconsistencia_contabilizacao"), 0);
    QVERIFY(!presenter.isVisible());

    WindowWatch second;
    // The same failure again finds nothing pending, so no window opens; a row that had survived
    // the clearing would show up here.
    presenter.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(kFailure)));
    QVERIFY(!second.shown);
}

void TestContabilizacao::clearingIsAllOrNothing_data()
{
    nothingRecordedShowsNothingAndRunsBothBlocks_data();
}

// The work table refuses the delete: the routine that ran before it in the same block
// takes no effect either, so the pending log still holds what it held, and the refusal
// reaches the user in the presenter's window like any other failure.
void TestContabilizacao::clearingIsAllOrNothing()
{
    QFETCH(QString, backend);
    Erp erp(backend);
    QVERIFY(erp.attach());
    pending({"Conta sem contrapartida"});
    // The SQLite trigger fires for each deleted row and so needs the recorded one to be there. The
    // PostgreSQL one fires per statement, and its function has to exist before the trigger that
    // names it.
    if (erp.erp.dialect() == db::Dialect::Sqlite) {
        run("CREATE TRIGGER norva_fis.bloqueia BEFORE DELETE ON inconsistencia_contabilizacao "
            "BEGIN SELECT RAISE(ABORT, 'exclusão bloqueada'); END");
    } else {
        run("CREATE FUNCTION norva_fis.bloqueia() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'exclusão bloqueada'; END $$");
        run("CREATE TRIGGER bloqueia BEFORE DELETE ON norva_fis.inconsistencia_contabilizacao "
            "FOR EACH STATEMENT EXECUTE FUNCTION norva_fis.bloqueia()");
    }

    TF_Erro presenter;
    WindowWatch watch;
    QString shown;
    // The message window opens only after the accounting window has been closed, so a single shot
    // could fire too early. This timer keeps looking until the presenter is the active window,
    // while the watch deals with the first one.
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &presenter)
            return;
        shown = presenter.Memo1->toPlainText();
        presenter.SpeedButton1->click();
    });
    closer.start();
    presenter.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(kFailure)));
    QVERIFY(watch.shown);
    QVERIFY2(shown.contains(QStringLiteral("exclusão bloqueada")), qPrintable(shown));
    QVERIFY2(presenter.sMensagemTecnica.contains(QStringLiteral("exclusão bloqueada")),
             qPrintable(presenter.sMensagemTecnica));
    // One row in each table: the recording block kept its effect, so the work table is filled,
    // while the clearing block was undone as a whole and the pending row came back.
    QCOMPARE(erp.count("norva_fis.inconsistencia_pendente"), 1);
    QCOMPARE(erp.count("norva_fis.inconsistencia_contabilizacao"), 1);
}

void TestContabilizacao::printoutHoldsPeriodAndWholeDescription_data()
{
    nothingRecordedShowsNothingAndRunsBothBlocks_data();
}

void TestContabilizacao::printoutHoldsPeriodAndWholeDescription()
{
    QFETCH(QString, backend);
    Erp erp(backend);
    QVERIFY(erp.attach());
    erp.erp.exec("INSERT INTO norva_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'FRIGORIFICO MODELO')");
    // The company is chosen for the session before the window is created, because the window takes
    // the name it prints from there.
    run(erp.erp.dialect() == db::Dialect::Sqlite ? "select pkg_norva_set_empresa(1)"
                                                 : "select pkg_norva.set_empresa(1)");
    QStringList words;
    // Sixty numbered words give 589 characters with their spaces, well past the 250 shown in the
    // window, and each can be looked for separately in the printout.
    for (int i = 0; i < 60; ++i)
        words << QStringLiteral("palavra%1").arg(i);
    const QString longText = words.join(QLatin1Char(' ')); // about 600 characters
    pending({longText});
    // This test opens the window directly and not through Translate(), so the routine that fills
    // the work table from the pending log has to be called by hand first.
    run(erp.erp.dialect() == db::Dialect::Sqlite ? "select pkg_inconsistencia_contabil_grava_inconsistencia()"
                                                 : "select pkg_inconsistencia_contabil.grava_inconsistencia()");

    const std::unique_ptr<TF_ProcessarContabilizacaoInconsistencia> created(
        ui::createForm<TF_ProcessarContabilizacaoInconsistencia>());
    TF_ProcessarContabilizacaoInconsistencia &window = *created;
    QCOMPARE(window.sEmpresaContabil, QStringLiteral("FRIGORIFICO MODELO"));
    const QString today = QDate::currentDate().toString(i18n::ModuleLocale::shortDateFormat());
    // The period runs from today to today although the pending row is dated 5 January 2024, so it
    // does not come from the rows listed.
    QCOMPARE(window.sPeriodoContabil, today + QStringLiteral(" a ") + today);
    // The window's value stops at 250 characters; the printout below must hold the full text, so
    // it cannot be built from this value.
    QCOMPARE(window.DS_Inconsistencia->value(0, window.DS_Inconsistencia->fieldIndex("DESCRICAO")).toString().size(),
             250);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("inconsistencias.pdf"));
    report::PdfDevice::write(window.gerarRelatorio(), pdf);
    // A4 is 595.3 by 841.9 points. Either wording is accepted, the size in points or the name of
    // the format.
    QVERIFY(tools::pdfInfo(pdf).contains(QStringLiteral("595.3 x 841.9 pts"))
            || tools::pdfInfo(pdf).contains(QStringLiteral("(A4)")));
    const QString text = tools::pdfText(pdf);
    QVERIFY2(text.contains(QStringLiteral("Relação Inconsistências Contabilização")), qPrintable(text));
    // The label and the dates are separate pieces of text on the page and may be extracted apart,
    // so the dates alone are enough.
    QVERIFY2(text.contains(QStringLiteral("Período: ") + today + QStringLiteral(" a ") + today)
                 || text.contains(today + QStringLiteral(" a ") + today),
             qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("FRIGORIFICO MODELO")));
    QVERIFY(text.contains(QStringLiteral("Norva - Sistemas Corporativos - RB")));
    QVERIFY(text.contains(QStringLiteral("Emissão:")));
    QVERIFY(text.contains(QStringLiteral("Pag.:")));
    // Every word printed, on several lines of the description column.
    QString flat = text.simplified();
    for (const QString &word : words)
        QVERIFY2(flat.contains(word), qPrintable(word));
    // A description of 589 characters has to wrap inside its column, so the text must have more
    // lines than the headings and a single row would give.
    QVERIFY(text.count(QLatin1Char('\n')) > 12);
}

// Unlike a plain console test, this one opens real windows and sends keys to them, so it needs the
// full QApplication that this macro creates.
QTEST_MAIN(TestContabilizacao)
#include "tst_contabilizacao.moc"
