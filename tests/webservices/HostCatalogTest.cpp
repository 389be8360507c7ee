/*
 * Starts the host program from the folder named in COMPRAS_BIN, gives it a minute to finish, and
 * compares its whole standard output with the listing built in this process.
 */
#include "webservices/WebServiceCatalogue.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

// erp-host --catalog loads the module and prints what its registries hold: the same listing
// this process builds from the same units.
class HostCatalogTest : public QObject {
    Q_OBJECT

private slots:
    void hostPrintsTheListing()
    {
        const QString bin = qEnvironmentVariable("COMPRAS_BIN");
        QVERIFY2(!bin.isEmpty(), "COMPRAS_BIN is not set");
        QProcess host;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Lets a Qt GUI program start on a machine without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(env);
        host.start(QDir(bin).filePath(QStringLiteral("erp-host")), {QStringLiteral("--catalog")});
        QVERIFY2(host.waitForFinished(60000), qPrintable(host.errorString()));
        QCOMPARE(host.exitStatus(), QProcess::NormalExit);
        QCOMPARE(host.exitCode(), 0);
        const QString printed = QString::fromUtf8(host.readAllStandardOutput());

        RegisterWebServiceCatalogue();
        const QString expected = WebServiceCatalogueListing();
        ReleaseWebServiceCatalogue();
        QVERIFY(expected.size() > 500000);
        // The output was decoded as UTF-8, so this value matches only if the host also writes
        // UTF-8.
        QVERIFY(printed.contains(QStringLiteral("Poupança")));
        // The sizes are compared first, and the texts with a plain QVERIFY, which keeps half a
        // million characters out of the failure message.
        QCOMPARE(printed.size(), expected.size());
        QVERIFY(printed == expected);
    }
};

QTEST_GUILESS_MAIN(HostCatalogTest)
#include "HostCatalogTest.moc"
