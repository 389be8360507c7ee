// erp-host's command line: what it accepts, what it refuses and how.
#include "host/HostOptions.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace {

// The two streams stay apart because the tests check where a text arrives: the help on standard
// output, a refusal on standard error.
struct HostRun {
    int exitCode;
    QString out;
    QString err;
};

// Runs erp-host from the COMPRAS_BIN folder and waits up to 60 seconds. A crash gives -1, which
// matches neither the 0 nor the 2 that the tests compare with.
HostRun runHost(const QStringList &arguments)
{
    QProcess host;
    host.start(QDir(qEnvironmentVariable("COMPRAS_BIN")).filePath(QStringLiteral("erp-host")), arguments);
    host.waitForFinished(60000);
    return {host.exitStatus() == QProcess::NormalExit ? host.exitCode() : -1,
            QString::fromUtf8(host.readAllStandardOutput()), QString::fromUtf8(host.readAllStandardError())};
}

} // namespace

class TestHostOptions : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the slot ending in _data first, then the slot of the same name once for each
    // row it added.
    void empresaAcceptsCompanyCodes_data();
    void empresaAcceptsCompanyCodes();
    void empresaRefusesEverythingElse_data();
    void empresaRefusesEverythingElse();
    void refusedWithTheUsage_data();
    void refusedWithTheUsage();
    void helpPrintsTheUsage();
};

void TestHostOptions::empresaAcceptsCompanyCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("code");
    QTest::newRow("all companies") << "0" << 0.0;
    QTest::newRow("one") << "1" << 1.0;
    // This is 2^31 - 1, the upper end of the range. One more, 2147483648, is among the refused
    // rows.
    QTest::newRow("largest") << "2147483647" << 2147483647.0;
}

void TestHostOptions::empresaAcceptsCompanyCodes()
{
    QFETCH(QString, text);
    QFETCH(double, code);
    const HostOptions options = HostOptions::parse({"erp-host", "--db", "sqlite:x", "--empresa", text});
    // QVERIFY leaves the function when it fails, so the optional is never dereferenced while
    // empty.
    QVERIFY(options.empresa.has_value());
    // QCOMPARE on doubles allows a relative difference of about 1e-12. At 2147483647 that is far
    // below 1, so a neighbouring code would still fail.
    QCOMPARE(*options.empresa, code);
}

void TestHostOptions::empresaRefusesEverythingElse_data()
{
    QTest::addColumn<QString>("text");
    // Each overflows or is no whole number: a naive conversion reads the first as company 1
    // and the next four as 0, all companies.
    QTest::newRow("2^32 + 1") << "4294967297";
    QTest::newRow("2^32") << "4294967296";
    QTest::newRow("1e20") << "1e20";
    QTest::newRow("inf") << "inf";
    QTest::newRow("nan") << "nan";
    QTest::newRow("2^31") << "2147483648";
    QTest::newRow("negative") << "-1";
    QTest::newRow("fraction") << "1.5";
    QTest::newRow("empty") << "";
    // From here on the number itself is in range and only its spelling is refused.
    // QString::toInt() would read " 1" as 1 and "007" as 7, so a successful conversion is not
    // enough to accept a text.
    QTest::newRow("spaces") << " 1";
    QTest::newRow("trailing space") << "2 ";
    QTest::newRow("leading zero") << "007";
    QTest::newRow("plus sign") << "+1";
}

void TestHostOptions::empresaRefusesEverythingElse()
{
    QFETCH(QString, text);
    try {
        const HostOptions options = HostOptions::parse({"erp-host", "--db", "sqlite:x", "--empresa", text});
        // Reached only when parse() returned without throwing. The text shows the company it took,
        // or -1 when it left the option unset.
        QFAIL(qPrintable(QStringLiteral("taken as company %1").arg(options.empresa.value_or(-1))));
    } catch (const std::invalid_argument &e) {
        // The message must name the whole accepted range. An exception of another type is not
        // caught here and so does not pass as a refusal.
        QVERIFY2(QString::fromUtf8(e.what()).contains("de 0 (todas) a 2147483647"), e.what());
    }
}

// Each row is a command line without the program name, and a piece of the message it must bring.
// "@OUT@" stands for an output path that exists only once the test runs.
void TestHostOptions::refusedWithTheUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty --pdf") << QStringList{"--db", "sqlite:x", "--pdf", ""} << "--pdf espera o nome de um arquivo";
    QTest::newRow("empty --xlsx") << QStringList{"--db", "sqlite:x", "--xlsx", ""}
                                  << "--xlsx espera o nome de um arquivo";
    // This pair gives --catalog before and after the output option, so the refusal cannot depend
    // on the order of the arguments.
    QTest::newRow("--catalog with --pdf") << QStringList{"--catalog", "--pdf", "@OUT@"} << "--catalog não se combina";
    QTest::newRow("--catalog with --xlsx") << QStringList{"--xlsx", "@OUT@", "--catalog"} << "--catalog não se combina";
    QTest::newRow("--grafico without --pdf")
        << QStringList{"--db", "sqlite:x", "--xlsx", "@OUT@", "--grafico"} << "A opção --grafico só se aplica a --pdf";
    QTest::newRow("--como-impresso without --xlsx")
        << QStringList{"--db", "sqlite:x", "--pdf", "@OUT@", "--como-impresso"}
        << "A opção --como-impresso só se aplica a --xlsx";
    QTest::newRow("--empresa out of range")
        << QStringList{"--db", "sqlite:x", "--empresa", "4294967297"} << "--empresa espera";
    // These two pieces are shared by the rows below. A row that stops at "só se aplica" leaves
    // open what the option applies to.
    const QString twice("foi dada mais de uma vez"), onlyFor("só se aplica");
    QTest::newRow("--pdf twice") << QStringList{"--db", "sqlite:x", "--pdf", "@OUT@", "--pdf", "@OUT@"}
                                 << "A opção --pdf " + twice;
    QTest::newRow("--empresa twice") << QStringList{"--db", "sqlite:x", "--empresa", "1", "--empresa", "2"}
                                     << "A opção --empresa " + twice;
    QTest::newRow("--modeless twice") << QStringList{"--db", "sqlite:x", "--modeless", "--modeless"}
                                      << "A opção --modeless " + twice;
    // The 3 is a well-formed column, so what is refused is the missing --pesquisa. The malformed
    // columns come further down, with --pesquisa present.
    QTest::newRow("--campo without --pesquisa")
        << QStringList{"--db", "sqlite:x", "--campo", "3"} << "A opção --campo " + onlyFor + " a --pesquisa";
    QTest::newRow("--ordem with --falha") << QStringList{"--db", "sqlite:x", "--falha", "x", "--ordem", "a"}
                                          << "A opção --ordem " + onlyFor + " a --pesquisa";
    QTest::newRow("--de with --catalog") << QStringList{"--catalog", "--de", "01/01/2024"}
                                         << "A opção --de " + onlyFor + " a --pdf, --xlsx e --exportar";
    QTest::newRow("--db with --catalog") << QStringList{"--catalog", "--db", "sqlite:x"} << "A opção --db " + onlyFor;
    QTest::newRow("--de with the window")
        << QStringList{"--db", "sqlite:x", "--de", "01/01/2024"} << "A opção --de " + onlyFor;
    QTest::newRow("--modeless with --pdf") << QStringList{"--db", "sqlite:x", "--pdf", "@OUT@", "--modeless"}
                                           << "A opção --modeless " + onlyFor + " à janela do relatório";
    QTest::newRow("--empresa with a blank") << QStringList{"--db", "sqlite:x", "--empresa", " 2"} << "--empresa espera";
    QTest::newRow("--empresa 007") << QStringList{"--db", "sqlite:x", "--empresa", "007"} << "--empresa espera";
    // The row name puts the column in quotes so that the blank in " 3" shows in the test log.
    for (const char *column : {" 3", "+3", "03", "-1", "3.0"})
        QTest::newRow(qPrintable(QStringLiteral("--campo '%1'").arg(column)))
            << QStringList{"--db", "sqlite:x", "--pesquisa", "select 1", "--campo", column} << "--campo espera";
    // The first four lie outside the languages. The last three would all be language 2 under a
    // lenient conversion and are refused for their spelling.
    for (const char *language : {"0", "-5", "4", "2147483647", " 2", "+2", "02"})
        QTest::newRow(qPrintable(QStringLiteral("--language %1").arg(language)))
            << QStringList{"--db", "sqlite:x", "--language", language} << "--language espera 1 (português)";
}

void TestHostOptions::refusedWithTheUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString out = dir.filePath("saida");
    // Replaces the mark inside each argument. Rows without it pass through unchanged.
    arguments.replaceInStrings("@OUT@", out);
    const HostRun run = runHost(arguments);
    QCOMPARE(run.exitCode, 2);
    QVERIFY2(run.err.contains(message), qPrintable(run.err));
    QVERIFY2(run.err.contains(HostOptions::usage()), qPrintable(run.err));
    QVERIFY(run.out.isEmpty());
    // The directory is new, so a file at this path could only come from the host. The refusal must
    // happen before an output is created.
    QVERIFY(!QFileInfo::exists(out));
}

void TestHostOptions::helpPrintsTheUsage()
{
    const HostRun run = runHost({"--help"});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, HostOptions::usage());
    // Guards the comparison above, which would also hold if the usage text and the output were
    // both empty.
    QVERIFY(run.out.contains("erp-host --help"));
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
}

// No GUI application is needed here: the host runs as a process of its own.
QTEST_GUILESS_MAIN(TestHostOptions)
#include "tst_hostoptions.moc"
