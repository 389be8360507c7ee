// The error presenter: the database words the message, the raw text stays technical
// information, and the accounting failures take their own branch.
#include "errors/TF_Erro.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseError.h"
#include "tests/support/TestErp.h"

#include <QApplication>
#include <QClipboard>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using testsupport::TestErp;

namespace {

// Closes the presenter's modal window as soon as it shows, with the given key or click.
void closeWhenShown(TF_Erro &window, bool byEnter)
{
    QTimer::singleShot(0, &window, [&window, byEnter] {
        if (byEnter)
            QTest::keyClick(window.Memo1, Qt::Key_Return);
        else
            window.SpeedButton1->click();
    });
}

} // namespace

class TestErro : public QObject {
    Q_OBJECT
private slots:
    void databaseWordsTheMessage_data();
    void databaseWordsTheMessage();
    void technicalInformationText_data();
    void technicalInformationText();
    void accountingFailureRecordsThenClears_data();
    void accountingFailureRecordsThenClears();
    void failingDatabaseStillShowsTheFailure_data();
    void failingDatabaseStillShowsTheFailure();
};

void TestErro::databaseWordsTheMessage_data()
{
    QTest::addColumn<QString>("backend");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("byEnter");
    for (const QString &backend : TestErp::backends()) {
        QTest::newRow(qPrintable(backend + ": matched pattern")) << backend << "ERROR: division by zero"
                                                                 << "Divisão por zero." << false;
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
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    erp.exec("DELETE FROM norva.erro_mensagem");
    erp.exec(
        "INSERT INTO norva.erro_mensagem (ordem, padrao, mensagem) VALUES (1, '%division by zero%', 'Divisão por zero.')");
    db::Database base(QStringLiteral("Data_Base"));
    base.attach(erp.handle());

    TF_Erro window;
    closeWhenShown(window, byEnter);
    window.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(failure)));
    QCOMPARE(window.Memo1->toPlainText(), shown);
    QCOMPARE(window.sMensagemTecnica, failure);
    QCOMPARE(window.result(), int(QDialog::Accepted));
    QVERIFY(!window.isVisible());
}

void TestErro::technicalInformationText_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("two lines")
        << "A\nB"
        << "****** Mensagem Exibida ******\r\nA\r\nB\r\n\r\n****** Mensagem Técnica ******\r\nraw\r\n";
    QTest::newRow("empty message")
        << ""
        << "****** Mensagem Exibida ******\r\n\r\n\r\n****** Mensagem Técnica ******\r\nraw\r\n";
}

void TestErro::technicalInformationText()
{
    QFETCH(QString, memo);
    QFETCH(QString, clipboard);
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
    window.sMensagemTecnica = QStringLiteral("anterior");
    // The branch lists what was recorded in a window of its own; Esc closes it.
    bool presenterShown = false;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        presenterShown = presenterShown || window.isVisible();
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
    const QString killSession("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                              "WHERE datname = current_database() AND pid <> pg_backend_pid()");
    const QString dropWording("DROP TABLE norva.erro_mensagem");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend + ": wording table gone"))
            << backend << dropWording << "ERROR: division by zero";
    QTest::newRow("postgres: session ended by the server") << "postgres" << killSession << "ERROR: division by zero";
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
    erp.exec(breakage);

    TF_Erro window;
    bool shown = false;
    QTimer::singleShot(0, &window, [&] {
        shown = window.isVisible();
        window.SpeedButton1->click();
    });
    window.Translate(nullptr, std::make_exception_ptr(db::DatabaseError(failure)));
    QVERIFY(shown);
    QCOMPARE(window.Memo1->toPlainText(), failure);
    const QString technical = window.informacoesTecnicas();
    QVERIFY2(technical.contains("****** Mensagem Técnica ******\r\n" + failure + "\r\n\r\nFalha ao obter a mensagem"),
             qPrintable(technical));
}

QTEST_MAIN(TestErro)
#include "tst_erro.moc"
