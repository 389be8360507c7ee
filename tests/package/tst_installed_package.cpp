// The Debian package unpacked into a scratch root: its erp-host finds its libraries and the
// module there, and does what the built one does.
#include "tests/report/Tools.h"
#include "tests/support/TestErp.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testsupport::TestErp;

namespace {

// Outcome of one host run. An exit code of -1 means it did not start, did not end within the time
// limit or crashed; output then holds the process error, not what was printed.
struct Run {
    int exitCode = -1;
    QString output;
};

// Nothing of the build tree may help the installed host find its parts.
Run runHost(const QString &program, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"COMPRAS_MODULE", "COMPRAS_BIN", "LD_LIBRARY_PATH"})
        environment.remove(QString::fromLatin1(name));
    QProcess host;
    host.setProcessEnvironment(environment);
    // Runs from the temporary folder, so a relative path cannot lead back into the build tree.
    host.setWorkingDirectory(QDir::tempPath());
    host.start(program, arguments);
    if (!host.waitForFinished(120000) || host.exitStatus() != QProcess::NormalExit)
        return {-1, host.errorString()};
    // Standard error is appended after standard output, so messages of the two are not in the
    // order they were written.
    return {host.exitCode(), QString::fromUtf8(host.readAllStandardOutput() + host.readAllStandardError())};
}

QString builtHost()
{
    // Reads COMPRAS_BIN from the test's own environment; runHost removes it from the child's copy
    // only.
    return QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath(QStringLiteral("erp-host"));
}

} // namespace

class TestInstalledPackage : public QObject {
    Q_OBJECT
    QTemporaryDir m_root;
    QString m_host;

private slots:
    void initTestCase();
    void installsIntoItsFolders_data();
    void installsIntoItsFolders();
    void catalogIsTheBuiltOne();
    void rendersPdf_data();
    void rendersPdf();
};

void TestInstalledPackage::initTestCase()
{
    const QDir packages(qEnvironmentVariable("COMPRAS_PACKAGE_DIR"));
    // QDir::Time sorts the newest first, so with several packages in the folder the first entry is
    // the latest.
    const QStringList debs = packages.entryList({QStringLiteral("*.deb")}, QDir::Files, QDir::Time);
    QVERIFY2(!debs.isEmpty(), qPrintable(packages.path() + QStringLiteral(" holds no package")));
    QVERIFY(m_root.isValid());
    // dpkg -x only extracts the files: nothing is registered and no package script runs, so a
    // scratch folder is enough as the root.
    const QString unpacked
        = tools::run(QStringLiteral("dpkg"), {QStringLiteral("-x"), packages.filePath(debs.first()), m_root.path()});
    // A result that starts with '<' is taken as a failed run and shown as the message.
    QVERIFY2(!unpacked.startsWith(QLatin1Char('<')), qPrintable(unpacked));
    m_host = m_root.filePath(QStringLiteral("usr/bin/erp-host"));
}

void TestInstalledPackage::installsIntoItsFolders_data()
{
    QTest::addColumn<QString>("path");
    for (const char *path :
         {"usr/bin/erp-host", "usr/bin/erpdb", "usr/lib/compras_animais/libcompras_animais.so",
          "usr/lib/compras_animais/libcompras_db.so.1", "usr/lib/compras_animais/libcompras_files.so.1",
          "usr/include/compras_animais/compras_animais.h"})
        QTest::newRow(path) << QString::fromLatin1(path);
}

void TestInstalledPackage::installsIntoItsFolders()
{
    QFETCH(QString, path);
    // isFile follows symbolic links, so a library name may be a link as long as its target was
    // unpacked too.
    QVERIFY2(QFileInfo(m_root.filePath(path)).isFile(), qPrintable(path));
}

void TestInstalledPackage::catalogIsTheBuiltOne()
{
    const Run installed = runHost(m_host, {QStringLiteral("--catalog")});
    QVERIFY2(installed.exitCode == 0, qPrintable(installed.output.left(2000)));
    const Run built = runHost(builtHost(), {QStringLiteral("--catalog")});
    QCOMPARE(built.exitCode, 0);
    // Equal outputs could both be empty or garbled; the accented word shows that there is content
    // and that it decodes as UTF-8.
    QVERIFY(installed.output.contains(QStringLiteral("Poupança")));
    QVERIFY(installed.output == built.output);
}

void TestInstalledPackage::rendersPdf_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestInstalledPackage::rendersPdf()
{
    QFETCH(QString, backend);
    TestErp::Options options;
    options.demo = true;
    // Must live until the host has finished, since the child process reaches the database through
    // its URL.
    TestErp erp(backend, options);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("resumo.pdf"));
    const Run run
        = runHost(m_host, {QStringLiteral("--db"), erp.url(), QStringLiteral("--empresa"), QStringLiteral("0"),
                           QStringLiteral("--pdf"), pdf, QStringLiteral("--de"), QStringLiteral("01/01/2024"),
                           QStringLiteral("--ate"), QStringLiteral("31/01/2024")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Exit code 0 does not prove a usable PDF, so the file is read back for its pages and its
    // title.
    QVERIFY(tools::pdfPages(pdf) > 0);
    QVERIFY(tools::pdfText(pdf).contains(QStringLiteral("Resumo de Compra de Animais")));
}

// No widgets are created here, so the test needs no display.
QTEST_GUILESS_MAIN(TestInstalledPackage)
#include "tst_installed_package.moc"
