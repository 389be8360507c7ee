// PostgreSQL connection strings read by libpq's own parser; the password never leaves as text.
#include "platform/db/Conninfo.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"

#include <QTest>

using db::Conninfo;

class TestConninfo : public QObject {
    Q_OBJECT
private slots:
    void passwordDroppedWhateverItsQuoting_data();
    void passwordDroppedWhateverItsQuoting();
    void uriFormReadsLikeKeyValue();
    void malformedTextNeverEchoesThePassword_data();
    void malformedTextNeverEchoesThePassword();
    void urlWithoutPasswordKeepsSqliteAsItIs();
};

void TestConninfo::passwordDroppedWhateverItsQuoting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("password");
    QTest::newRow("plain") << "host=/tmp dbname=erp password=segredo user=u"
                           << "segredo";
    QTest::newRow("quoted with an escaped quote") << "host=/tmp password='se\\'cret' dbname=erp"
                                                  << "se'cret";
    QTest::newRow("quoted with spaces") << "password = 'um dois' dbname=erp"
                                        << "um dois";
    QTest::newRow("escaped backslash") << "dbname=erp password=se\\\\cret"
                                       << "se\\cret";
    QTest::newRow("last of two wins") << "password=primeira dbname=erp password=segunda"
                                      << "segunda";
    QTest::newRow("uri") << "postgresql://u:Zq%279x%40W@localhost:5433/erp"
                         << "Zq'9x@W";
    QTest::newRow("uri parameter") << "postgresql:///erp?host=/tmp&password=segredo"
                                   << "segredo";
}

void TestConninfo::passwordDroppedWhateverItsQuoting()
{
    QFETCH(QString, text);
    QFETCH(QString, password);
    const Conninfo conninfo = Conninfo::parse(text);
    QCOMPARE(conninfo.value("password"), password);
    QCOMPARE(conninfo.value("dbname"), QString("erp"));
    const QString shown = conninfo.withoutPassword().toString();
    QVERIFY2(!shown.contains("password"), qPrintable(shown));
    // No piece of the password survives (the old pattern left "cret'" behind).
    for (const QString &piece : password.split(QRegularExpression("[ '\\\\@]"), Qt::SkipEmptyParts))
        QVERIFY2(!shown.contains(piece), qPrintable(shown));
    // What is shown reads back to the same options, less the password.
    const Conninfo again = Conninfo::parse(shown);
    QCOMPARE(again.value("dbname"), QString("erp"));
    QCOMPARE(again.value("host"), conninfo.value("host"));
    QCOMPARE(again.value("password"), QString());
    // And the full form reads back with it.
    QCOMPARE(Conninfo::parse(conninfo.toString()).value("password"), password);
    QCOMPARE(conninfo.redact("falha: " + password + " recusada"), QString("falha: *** recusada"));
}

void TestConninfo::uriFormReadsLikeKeyValue()
{
    const Conninfo uri = Conninfo::parse("postgresql://ana@db.example:6543/erp?sslmode=disable&connect_timeout=3");
    QCOMPARE(uri.value("user"), QString("ana"));
    QCOMPARE(uri.value("host"), QString("db.example"));
    QCOMPARE(uri.value("port"), QString("6543"));
    QCOMPARE(uri.value("dbname"), QString("erp"));
    QCOMPARE(uri.value("sslmode"), QString("disable"));
    QCOMPARE(uri.toString(), Conninfo::parse(uri.toString()).toString());
    QCOMPARE(db::dialectOfUrl("postgresql://ana@db.example/erp"), db::Dialect::Postgres);
    QCOMPARE(db::dialectOfUrl("postgres://ana@db.example/erp"), db::Dialect::Postgres);
    QCOMPARE(db::locationOfUrl("postgresql://ana@db.example/erp"), QString("postgresql://ana@db.example/erp"));
    QCOMPARE(db::locationOfUrl("postgres:postgresql://ana@h/erp"), QString("postgresql://ana@h/erp"));
}

void TestConninfo::malformedTextNeverEchoesThePassword_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("kept"); // the pieces of libpq's explanation that must stay
    QTest::newRow("unterminated quote") << "dbname=erp password='segredo" << QStringList{};
    QTest::newRow("uri with an open bracket")
        << "postgresql://u:segredo@[::1/erp" << QStringList{"\"]\"", "\"postgresql://u:***@[::1/erp\""};
    QTest::newRow("uri bad parameter") << "postgresql://h/erp?password=segredo&x=segredo" << QStringList{"\"x\""};
    QTest::newRow("unknown option") << "dbname=erp senha=segredo" << QStringList{"\"senha\""};
    QTest::newRow("unquoted blank in the password")
        << "host=/tmp password=meu segredo" << QStringList{"\"=\"", "\"***\""};
    QTest::newRow("key without value") << "dbname erp password=segredo" << QStringList{"\"=\"", "\"dbname\""};
    QTest::newRow("bad escape in the uri password") << "postgresql://u:segr%zzedo@h/erp" << QStringList{"\"***\""};
}

// libpq's explanation stays, with the pieces it quotes; only the password, or a piece of
// it, is hidden.
void TestConninfo::malformedTextNeverEchoesThePassword()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kept);
    try {
        Conninfo::parse(text);
        QFAIL("libpq should refuse this text");
    } catch (const db::DatabaseError &e) {
        QVERIFY2(e.text().startsWith("Conexão PostgreSQL inválida: "), qPrintable(e.text()));
        QVERIFY2(e.text().size() > QStringLiteral("Conexão PostgreSQL inválida: ").size() + 10, qPrintable(e.text()));
        for (const QString &piece : kept)
            QVERIFY2(e.text().contains(piece), qPrintable(e.text()));
        QVERIFY2(!e.text().contains("segredo") && !e.text().contains("redo") && !e.text().contains("segr"),
                 qPrintable(e.text()));
    }
    QCOMPARE(Conninfo::redact("sem conexão: " + text, text), QString("sem conexão: ***"));
}

void TestConninfo::urlWithoutPasswordKeepsSqliteAsItIs()
{
    QCOMPARE(db::urlWithoutPassword("sqlite:/srv/erp password=x"), QString("sqlite:/srv/erp password=x"));
    QCOMPARE(db::urlWithoutPassword("postgres:host=/tmp password='se\\'cret' dbname=erp"),
             QString("postgres:dbname='erp' host='/tmp'"));
    QCOMPARE(db::urlWithoutPassword("postgresql://u:segredo@/erp?host=/tmp"),
             QString("postgres:user='u' dbname='erp' host='/tmp'"));
}

QTEST_GUILESS_MAIN(TestConninfo)
#include "tst_conninfo.moc"
