// erp-host on PostgreSQL with a password in its address, in each form libpq users write it:
// the session is opened, and the password reaches neither the hand-off rows nor the output.
#include "platform/db/Conninfo.h"
#include "platform/db/Handle.h"
#include "tests/support/TestErp.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using testsupport::TestErp;

class TestHostSecrets : public QObject {
    Q_OBJECT
private slots:
    void passwordNeverLeavesTheHost_data();
    void passwordNeverLeavesTheHost();
};

void TestHostSecrets::passwordNeverLeavesTheHost_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("key/value, escaped quote") << "keyvalue";
    QTest::newRow("URI") << "uri";
    QTest::newRow("URI after postgres:") << "prefixed-uri";
}

void TestHostSecrets::passwordNeverLeavesTheHost()
{
    QFETCH(QString, form);
    TestErp erp(QStringLiteral("postgres"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // Every hand-off row the host writes is copied aside before the module consumes it.
    erp.exec("CREATE TABLE norva.handoff_log (name VARCHAR(100), c_value VARCHAR(4000));"
             "CREATE FUNCTION norva.log_handoff() RETURNS trigger LANGUAGE plpgsql AS "
             "$$ BEGIN INSERT INTO norva.handoff_log VALUES (NEW.name, NEW.c_value); RETURN NEW; END $$;"
             "CREATE TRIGGER log_handoff AFTER INSERT ON norva.norva_session_row "
             "FOR EACH ROW EXECUTE FUNCTION norva.log_handoff()");

    // The test server trusts its local users, so any password opens the session.
    const db::Conninfo server = db::Conninfo::parse(db::locationOfUrl(erp.url()));
    const QString uri
        = QStringLiteral("postgresql://%1:s3n%27ha%40X@/%2?host=%3&port=%4")
              .arg(server.value("user"), server.value("dbname"),
                   QString::fromUtf8(QUrl::toPercentEncoding(server.value("host"))), server.value("port"));
    QString url;
    if (form == "keyvalue")
        url = erp.url() + QStringLiteral(" password='s3n\\'ha@X'");
    else if (form == "uri")
        url = uri;
    else
        url = QStringLiteral("postgres:") + uri;

    QProcess host;
    host.setProcessChannelMode(QProcess::MergedChannels);
    // A workbook as the output: without one the host would open the report window.
    QTemporaryDir out;
    host.start(QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath(QStringLiteral("erp-host")),
               {"--db", url, "--xlsx", out.filePath("resumo.xlsx")});
    QVERIFY(host.waitForFinished(120000));
    const QString output = QString::fromUtf8(host.readAll());
    QVERIFY2(host.exitStatus() == QProcess::NormalExit && host.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains("DBSync concluído"), qPrintable(output));
    QVERIFY2(!output.contains("s3n") && !output.contains("ha@X"), qPrintable(output));

    const QString serverName
        = erp.scalar("SELECT c_value FROM norva.handoff_log WHERE name = '*BDE*SERVER NAME'").toString();
    QVERIFY2(!serverName.contains("s3n") && !serverName.contains("ha@X") && !serverName.contains("password"),
             qPrintable(serverName));
    // Still the address of the same database, in a form the layer reads back.
    QVERIFY(serverName.startsWith("postgres:"));
    const db::Conninfo handedOff = db::Conninfo::parse(db::locationOfUrl(serverName));
    QCOMPARE(handedOff.value("dbname"), server.value("dbname"));
    QCOMPARE(handedOff.value("host"), server.value("host"));
    QCOMPARE(erp.scalar("SELECT count(*) FROM norva.handoff_log").toInt(), 4);
}

QTEST_GUILESS_MAIN(TestHostSecrets)
#include "tst_hostsecrets.moc"
