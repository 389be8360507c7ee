// erp-host's exports seen from outside, as users run them: the same files whatever the
// process locale, failed writes that keep the user's previous file and say so, the open
// database never overwritten, and file names that are not UTF-8 kept byte for byte.
#include "platform/db/Handle.h"
#include "platform/db/Session.h"
#include "tests/support/SmallFileSystem.h"
#include "tests/support/TestErp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <clocale>
#include <cmath>
#include <cstring>
#include <locale.h>
#include <memory>
#include <signal.h>
#include <climits>
#include <unistd.h>
#include <optional>

using testsupport::TestErp;

namespace {

const QStringList kPeriod{QStringLiteral("--de"), QStringLiteral("01/01/2024"), QStringLiteral("--ate"),
                          QStringLiteral("31/01/2024")};

struct Run {
    int exitCode = -1;
    QString output;
};

// Runs a bash script in which $HOST is erp-host: the shell sets file-size limits and
// builds names from bytes (printf '\351') that a QString argument could not carry.
Run runScript(const QString &script, const QString &locale = QStringLiteral("C.UTF-8"),
              const QStringList &arguments = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOST"), qEnvironmentVariable("COMPRAS_BIN") + QStringLiteral("/erp-host"));
    environment.insert(QStringLiteral("LANG"), locale);
    environment.insert(QStringLiteral("LC_ALL"), locale);
    QProcess shell;
    shell.setProcessEnvironment(environment);
    shell.setProcessChannelMode(QProcess::MergedChannels);
    shell.start(QStringLiteral("/bin/bash"),
                QStringList{QStringLiteral("-c"), script, QStringLiteral("test")} + arguments);
    if (!shell.waitForFinished(180000))
        return {};
    return {shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1, QString::fromUtf8(shell.readAll())};
}

Run runHost(const QStringList &arguments, const QString &locale = QStringLiteral("C.UTF-8"))
{
    return runScript(QStringLiteral("exec \"$HOST\" \"$@\""), locale, arguments);
}

QString tool(const QString &name)
{
    return QFile::exists(QStringLiteral("/usr/bin/") + name) ? QStringLiteral("/usr/bin/") + name : name;
}

QByteArray output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(180000) || process.exitCode() != 0) {
        qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
        return {};
    }
    return process.readAllStandardOutput();
}

// Every cell of every sheet as openpyxl reads it, with its Python type.
QByteArray openpyxlDump(const QString &path)
{
    static const char *reader = R"PY(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps({s.title: [[[type(v).__name__, v if isinstance(v, (int, float, str)) or v is None else str(v)]
                            for v in row] for row in s.iter_rows(values_only=True)] for s in book.worksheets}))
)PY";
    return output(tool(QStringLiteral("python3")), {QStringLiteral("-c"), QString::fromUtf8(reader), path});
}

// The first sheet as LibreOffice Calc converts it to CSV, itself always under one locale.
QByteArray libreOfficeCsv(const QString &path, const QString &outDir)
{
    QProcess office;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    office.setProcessEnvironment(environment);
    office.start(QStringLiteral("soffice"),
                 {QStringLiteral("-env:UserInstallation=file://") + outDir + QStringLiteral("/profile"),
                  QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("csv"),
                  QStringLiteral("--outdir"), outDir, path});
    if (!office.waitForFinished(180000) || office.exitCode() != 0)
        return {};
    QFile csv(outDir + QLatin1Char('/') + QFileInfo(path).completeBaseName() + QStringLiteral(".csv"));
    return csv.open(QIODevice::ReadOnly) ? csv.readAll() : QByteArray();
}

// The PDF's text without the moment of printing, which differs from run to run.
QByteArray pdfText(const QString &path)
{
    QString text = QString::fromUtf8(
        output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")}));
    static const QRegularExpression moment(QStringLiteral("Emissão:\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    return text.replace(moment, QStringLiteral("Emissão:<momento>")).toUtf8();
}

QByteArray digest(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256)
                                          : QByteArray("<missing>");
}

// What the C library says for an errno to a user of pt_BR.UTF-8, the locale the runs use.
QString brazilianSystemText(int number)
{
    const locale_t brazilian = newlocale(LC_ALL_MASK, "pt_BR.UTF-8", locale_t(nullptr));
    if (brazilian == locale_t(nullptr))
        return QStringLiteral("<the pt_BR.UTF-8 locale is missing>");
    const QString text = QString::fromUtf8(strerror_l(number, brazilian));
    freelocale(brazilian);
    return text;
}

QString sqliteFolder(const TestErp &erp)
{
    return erp.url().mid(QStringLiteral("sqlite:").size());
}

} // namespace

class TestHostExports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void filesDoNotDependOnTheLocale_data();
    void filesDoNotDependOnTheLocale();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void databaseFilesAreRefused();
    void nonUtf8NamesReachTheFileSystem();
    void progressOnlyOnATerminal_data();
    void progressOnlyOnATerminal();
    void namesThatCannotBeWrittenAreRefused_data();
    void namesThatCannotBeWrittenAreRefused();
    void stoppedExportLeavesNothing_data();
    void stoppedExportLeavesNothing();
    void databaseFailureReadsAsOneSentence_data();
    void databaseFailureReadsAsOneSentence();
    void sessionEndedByTheServerReadsAsOneSentence();
    void lockedDatabaseReadsAsOneSentence_data();
    void lockedDatabaseReadsAsOneSentence();
    void cleanupTestCase();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestErp> m_sqlite;
    std::unique_ptr<TestErp> m_long; // two years: an export long enough to be stopped half-way
};

void TestHostExports::initTestCase()
{
    TestErp::Options options;
    options.demo = true;
    m_sqlite = std::make_unique<TestErp>(QStringLiteral("sqlite"), options);
    QVERIFY2(m_sqlite->isValid(), qPrintable(m_sqlite->errorText()));
    options.data.months = 24;
    m_long = std::make_unique<TestErp>(QStringLiteral("sqlite"), options);
    QVERIFY2(m_long->isValid(), qPrintable(m_long->errorText()));
}

void TestHostExports::filesDoNotDependOnTheLocale_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestHostExports::filesDoNotDependOnTheLocale()
{
    QFETCH(QString, backend);
    TestErp::Options options;
    options.demo = true;
    std::unique_ptr<TestErp> server;
    if (backend != QStringLiteral("sqlite")) {
        server = std::make_unique<TestErp>(backend, options);
        QVERIFY2(server->isValid(), qPrintable(server->errorText()));
    }
    const TestErp &erp = server ? *server : *m_sqlite;
    QMap<QString, QByteArray> books, csvs, pdfs;
    for (const QString &locale : {QStringLiteral("pt_BR.UTF-8"), QStringLiteral("C.UTF-8")}) {
        const QString folder = m_dir.filePath(backend + QLatin1Char('-') + locale);
        QVERIFY(QDir().mkpath(folder));
        const QString xlsx = folder + QStringLiteral("/resumo.xlsx"), pdf = folder + QStringLiteral("/resumo.pdf");
        Run run
            = runHost(QStringList{QStringLiteral("--db"), erp.url(), QStringLiteral("--xlsx"), xlsx} + kPeriod, locale);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        run = runHost(QStringList{QStringLiteral("--db"), erp.url(), QStringLiteral("--pdf"), pdf} + kPeriod, locale);
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));
        books[locale] = openpyxlDump(xlsx);
        QVERIFY2(!books[locale].isEmpty(), qPrintable(locale + QStringLiteral(": openpyxl refused the workbook")));
        csvs[locale] = libreOfficeCsv(xlsx, folder);
        QVERIFY2(!csvs[locale].isEmpty(), qPrintable(locale + QStringLiteral(": LibreOffice did not convert it")));
        pdfs[locale] = pdfText(pdf);
        QVERIFY(!pdfs[locale].isEmpty());
    }
    QCOMPARE(books[QStringLiteral("pt_BR.UTF-8")], books[QStringLiteral("C.UTF-8")]);
    QCOMPARE(csvs[QStringLiteral("pt_BR.UTF-8")], csvs[QStringLiteral("C.UTF-8")]);
    QCOMPARE(pdfs[QStringLiteral("pt_BR.UTF-8")], pdfs[QStringLiteral("C.UTF-8")]);

    // Numbers with a fractional part are numbers, dates are dates.
    const QJsonObject sheets = QJsonDocument::fromJson(books[QStringLiteral("pt_BR.UTF-8")]).object();
    const QJsonArray rows = sheets.value(QStringLiteral("Relatório")).toArray();
    QVERIFY(rows.size() > 1);
    const QJsonArray header = rows.at(0).toArray();
    int valor = -1, data = -1;
    for (int c = 0; c < header.size(); ++c) {
        const QString name = header.at(c).toArray().at(1).toString();
        if (name == QStringLiteral("MEDIA_PESO"))
            valor = c;
        if (name == QStringLiteral("DATA_EMISSAO"))
            data = c;
    }
    QVERIFY(valor >= 0 && data >= 0);
    bool fractional = false;
    for (int r = 1; r < rows.size(); ++r) {
        const QJsonArray cellValor = rows.at(r).toArray().at(valor).toArray();
        QVERIFY2(QStringList({QStringLiteral("int"), QStringLiteral("float")}).contains(cellValor.at(0).toString()),
                 qPrintable(cellValor.at(0).toString()));
        fractional = fractional || cellValor.at(1).toDouble() != std::floor(cellValor.at(1).toDouble());
        QCOMPARE(rows.at(r).toArray().at(data).toArray().at(0).toString(), QStringLiteral("datetime"));
    }
    QVERIFY(fractional);
    QVERIFY(pdfs[QStringLiteral("C.UTF-8")].contains("Resumo de Compra de Animais"));
}

void TestHostExports::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("target");     // relative to the run's folder unless absolute
    QTest::addColumn<int>("limitBlocks");    // ulimit -f, 0 for none
    QTest::addColumn<QString>("fileSystem"); // of the run's folder: "full", "read-only", or the usual one
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("reason"); // errno whose text the message gives, 0 for none
    QTest::newRow("pdf to a full device") << "--pdf"
                                          << "/dev/full" << 0 << ""
                                          << "não é um arquivo comum" << 0;
    QTest::newRow("pdf to a kernel file") << "--pdf"
                                          << "/proc/version" << 0 << ""
                                          << "Não foi possível gravar o arquivo" << 0;
    // Above what the hand-off writes to the database, below the size of the PDF.
    QTest::newRow("pdf over a size limit") << "--pdf"
                                           << "old.pdf" << 40 << ""
                                           << "Não foi possível gravar o arquivo" << EFBIG;
    QTest::newRow("pdf into a missing folder") << "--pdf"
                                               << "missing/x.pdf" << 0 << ""
                                               << "Não foi possível gravar o arquivo" << ENOENT;
    // The workbook's compressed archive fits the limit, its sheet's scratch file does not.
    QTest::newRow("workbook with cut scratch file") << "--xlsx"
                                                    << "old.xlsx" << 40 << ""
                                                    << "ficou incompleta" << EFBIG;
    // The library's scratch files go to TMPDIR, here full: the message says so.
    QTest::newRow("workbook with a full temporary folder") << "--xlsx"
                                                           << "old.xlsx" << 0 << "full temporary folder"
                                                           << "não tem espaço para os arquivos de trabalho" << ENOSPC;
    QTest::newRow("pdf on a full file system") << "--pdf"
                                               << "old.pdf" << 0 << "full"
                                               << "Não foi possível gravar o arquivo" << ENOSPC;
    QTest::newRow("workbook on a full file system") << "--xlsx"
                                                    << "old.xlsx" << 0 << "full"
                                                    << "Erro ao gravar a planilha" << ENOSPC;
    QTest::newRow("workbook on a read-only file system") << "--xlsx"
                                                         << "old.xlsx" << 0 << "read-only"
                                                         << "Não foi possível gravar o arquivo" << EROFS;
}

void TestHostExports::failedWriteKeepsTheOldFile()
{
    QFETCH(QString, format);
    QFETCH(QString, target);
    QFETCH(int, limitBlocks);
    QFETCH(QString, fileSystem);
    QFETCH(QString, message);
    QFETCH(int, reason);
    const QString folder
        = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    QVERIFY(QDir().mkpath(folder));
    std::optional<testsupport::SmallFileSystem> disk;
    const bool scratchOnly = fileSystem == QStringLiteral("full temporary folder");
    const QString scratch = folder + QStringLiteral("/tmp");
    if (!fileSystem.isEmpty()) {
        if (scratchOnly)
            QVERIFY(QDir().mkpath(scratch));
        disk.emplace(scratchOnly ? scratch : folder, 1024 * 1024);
        if (!disk->isValid())
            QSKIP(qPrintable(disk->errorText()));
    }
    const QString path = target.startsWith(QLatin1Char('/')) ? target : folder + QLatin1Char('/') + target;
    if (!target.startsWith(QLatin1Char('/')) && !target.contains(QLatin1Char('/'))) {
        // A good file of the same kind, from a run without limits.
        const Run good = runHost(QStringList{QStringLiteral("--db"), m_sqlite->url(), format, path} + kPeriod);
        QVERIFY2(good.exitCode == 0, qPrintable(good.output));
    }
    if (disk)
        // A full temporary folder has no room at all: the library's scratch files of a month,
        // streamed a row at a time, fit in the few blocks a full file system keeps.
        QVERIFY(fileSystem == QStringLiteral("read-only") ? disk->makeReadOnly() : disk->fill(scratchOnly ? 0 : 4096));
    // A device is never read: /dev/full would never end.
    auto fingerprint = [&] { return path.startsWith(QStringLiteral("/dev/")) ? QByteArray() : digest(path); };
    const QByteArray before = fingerprint();
    QString limit = limitBlocks ? QStringLiteral("ulimit -f %1; ").arg(limitBlocks) : QString();
    if (scratchOnly)
        limit += QStringLiteral("export TMPDIR='%1'; ").arg(scratch);
    const Run run = runScript(limit + QStringLiteral("exec \"$HOST\" \"$@\""), QStringLiteral("pt_BR.UTF-8"),
                              QStringList{QStringLiteral("--db"), m_sqlite->url(), format, path} + kPeriod);
    QVERIFY2(run.exitCode != 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(message), qPrintable(run.output));
    if (reason != 0)
        QVERIFY2(run.output.contains(brazilianSystemText(reason)), qPrintable(run.output));
    // The module's own report only: no English line of the workbook library.
    QVERIFY2(!run.output.contains(QStringLiteral("[ERROR]")), qPrintable(run.output));
    QVERIFY2(!run.output.contains(QStringLiteral("gravad")), qPrintable(run.output));
    QCOMPARE(fingerprint(), before);
    // No temporary file stays behind.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".old.")), QStringList());
}

void TestHostExports::databaseFilesAreRefused()
{
    const QString database = sqliteFolder(*m_sqlite) + QStringLiteral("/norva_pec.db");
    const QString link = m_dir.filePath(QStringLiteral("looks-like-a.pdf"));
    QVERIFY(QFile::link(database, link));
    const QByteArray before = digest(database);
    for (const QString &target : {database, link}) {
        const Run run
            = runHost(QStringList{QStringLiteral("--db"), m_sqlite->url(), QStringLiteral("--pdf"), target} + kPeriod);
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("é um arquivo do banco de dados aberto")), qPrintable(run.output));
        QCOMPARE(digest(database), before);
    }
    // The database still opens and reports.
    const Run run = runHost(QStringList{QStringLiteral("--db"), m_sqlite->url(), QStringLiteral("--pdf"),
                                        m_dir.filePath(QStringLiteral("after.pdf"))}
                            + kPeriod);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

void TestHostExports::nonUtf8NamesReachTheFileSystem()
{
    // A copy of the database in a folder named in Latin-1, and outputs named in Latin-1.
    const Run run = runScript(
        QStringLiteral(
            "set -e; out=\"$1\"; shift; db=\"$out/$(printf 'dados\\351')\"; mkdir -p \"$db\"; cp \"$1\"/*.db \"$db/\"; shift\n"
            "\"$HOST\" --db \"sqlite:$db\" --pdf \"$out/$(printf 'caf\\351.pdf')\" \"$@\"\n"
            "\"$HOST\" --db \"sqlite:$db\" --xlsx \"$out/$(printf 'planilha \\341\\351.xlsx')\" \"$@\"\n"
            "test -s \"$out/$(printf 'caf\\351.pdf')\" && test -s \"$out/$(printf 'planilha \\341\\351.xlsx')\"\n"
            "ls \"$out\" | LC_ALL=C od -c | head -20"),
        QStringLiteral("pt_BR.UTF-8"),
        QStringList{m_dir.filePath(QStringLiteral("latin1")), sqliteFolder(*m_sqlite)} + kPeriod);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Nothing was written under a replaced name.
    QVERIFY2(!run.output.contains(QStringLiteral("357 277 275")), qPrintable(run.output));
}

void TestHostExports::progressOnlyOnATerminal_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<QString>("lastStep"); // empty: no progress at all
    QTest::newRow("pdf to a pipe") << "--pdf" << false << "";
    QTest::newRow("pdf on a terminal") << "--pdf" << true << "Gravando página (\\d+) de \\1";
    QTest::newRow("workbook to a pipe") << "--xlsx" << false << "";
    QTest::newRow("workbook on a terminal") << "--xlsx" << true << "Gravando linha (\\d+) de \\1";
}

void TestHostExports::progressOnlyOnATerminal()
{
    QFETCH(QString, format);
    QFETCH(bool, terminal);
    QFETCH(QString, lastStep);
    const QString file
        = m_dir.filePath(QStringLiteral("progress-")
                         + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    // script(1) gives the host a terminal for its standard streams.
    const QString command = terminal ? QStringLiteral("exec script -qec \"$HOST $*\" /dev/null")
                                     : QStringLiteral("exec \"$HOST\" \"$@\" 2>&1 | cat");
    const Run run = runScript(command, QStringLiteral("pt_BR.UTF-8"),
                              QStringList{QStringLiteral("--db"), m_sqlite->url(), format, file} + kPeriod);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("gravad")), qPrintable(run.output));
    if (lastStep.isEmpty()) {
        QVERIFY2(!run.output.contains(QStringLiteral("Gravando")) && !run.output.contains(QLatin1Char('\r')),
                 qPrintable(run.output));
        return;
    }
    // One line rewritten in place: carriage return and erase, the final step complete.
    QVERIFY2(run.output.contains(QStringLiteral("\r\033[Kerp-host: ")), qPrintable(run.output));
    QVERIFY2(QRegularExpression(lastStep).match(run.output).hasMatch(), qPrintable(run.output));
}

void TestHostExports::namesThatCannotBeWrittenAreRefused_data()
{
    QTest::addColumn<QString>("name"); // in the database's folder
    QTest::addColumn<QString>("message");
    const QString database = QStringLiteral("é um arquivo do banco de dados aberto");
    // SQLite would delete a journal it finds, or worse, take it for its own: the names count,
    // whether the files exist now or not, for every attached schema.
    QTest::newRow("journal of the main schema") << "norva.db-journal" << database;
    QTest::newRow("write-ahead log of another schema") << "norva_pec.db-wal" << database;
    QTest::newRow("shared memory of another schema") << "norva_fin.db-shm" << database;
    QTest::newRow("spaces only after the folder") << "   "
                                                  << "nome de arquivo vazio";
}

void TestHostExports::namesThatCannotBeWrittenAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    const QString folder = sqliteFolder(*m_sqlite);
    const QStringList before = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const Run run = runHost(
        QStringList{QStringLiteral("--db"), m_sqlite->url(), QStringLiteral("--pdf"), folder + QLatin1Char('/') + name}
        + kPeriod);
    QVERIFY2(run.exitCode != 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(message), qPrintable(run.output));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

void TestHostExports::stoppedExportLeavesNothing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("signal");
    for (const char *format : {"--pdf", "--xlsx"})
        for (int signal : {SIGKILL, SIGTERM, SIGHUP})
            QTest::addRow("%s %s", format + 2, sigabbrev_np(signal)) << QString::fromLatin1(format) << signal;
}

// The host is stopped while it works (its files open: the row spool in the temporary folder,
// the new file in the target's): neither folder holds anything new afterwards, and the
// previous file is byte for byte what it was. TERM and HUP stop it as Ctrl+C does.
void TestHostExports::stoppedExportLeavesNothing()
{
    QFETCH(QString, format);
    QFETCH(int, signal);
    const QString folder = m_dir.filePath(QStringLiteral("stopped-") + format.mid(2) + QString::number(signal));
    const QString scratch = folder + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(scratch));
    const QString target = folder + QStringLiteral("/anterior.") + format.mid(2);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), scratch);
    environment.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    const QStringList arguments{QStringLiteral("--db"),
                                m_long->url(),
                                format,
                                target,
                                QStringLiteral("--de"),
                                QStringLiteral("01/01/2024"),
                                QStringLiteral("--ate"),
                                QStringLiteral("31/12/2025")};
    const QString host = qEnvironmentVariable("COMPRAS_BIN") + QStringLiteral("/erp-host");
    {
        // The previous file: a month's export.
        QProcess good;
        good.setProcessEnvironment(environment);
        good.start(host, QStringList{QStringLiteral("--db"), m_long->url(), format, target} + kPeriod);
        QVERIFY(good.waitForFinished(300000) && good.exitCode() == 0);
    }
    const QByteArray before = digest(target);
    const QStringList entriesBefore = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

    QProcess run;
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(host, arguments);
    QVERIFY(run.waitForStarted());
    // Stopped once it holds a file without a name in either folder: the work has begun. A file
    // that still has its name may be one of SQLite's sort files in the instant between its
    // open and its unlink, which no program can close; every file of the module's own is
    // nameless from its open on.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(run.processId());
    bool stopped = false;
    while (!stopped && run.state() == QProcess::Running) {
        for (const QString &fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            char link[PATH_MAX];
            const ssize_t length
                = ::readlink(QFile::encodeName(fds + QLatin1Char('/') + fd).constData(), link, sizeof link);
            const QString target = length > 0 ? QString::fromUtf8(link, length) : QString();
            if (target.startsWith(folder + QLatin1Char('/')) && target.endsWith(QLatin1String(" (deleted)"))) {
                stopped = ::kill(pid_t(run.processId()), signal) == 0;
                break;
            }
        }
        QTest::qWait(2);
    }
    QVERIFY(run.state() == QProcess::NotRunning || run.waitForFinished(120000));
    const QString output = QString::fromUtf8(run.readAll());
    QVERIFY2(stopped, qPrintable(QStringLiteral("the export ended before it could be stopped: ") + output));
    if (signal == SIGKILL) {
        QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    } else {
        QCOMPARE(run.exitStatus(), QProcess::NormalExit);
        QVERIFY2(run.exitCode() == 128 + signal, qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("interrompido (%1)")
                                     .arg(QString::fromLatin1(sigabbrev_np(signal)).prepend(QStringLiteral("SIG")))),
                 qPrintable(output));
    }
    QCOMPARE(digest(target), before);
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entriesBefore);
    QCOMPARE(QDir(scratch).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// A database failure in a batch export reads as the sentence the error presenter shows, the
// same on both backends, and no text of the driver reaches the terminal.
void TestHostExports::databaseFailureReadsAsOneSentence_data()
{
    QTest::addColumn<QString>("backend");
    for (const QString &backend : TestErp::backends())
        QTest::newRow(qPrintable(backend)) << backend;
}

void TestHostExports::databaseFailureReadsAsOneSentence()
{
    QFETCH(QString, backend);
    TestErp erp(backend);
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // The summary's statement reads the settlements; the host's own statements do not.
    erp.exec(backend == QLatin1String("postgres") ? QStringLiteral("DROP TABLE norva_pec.acerto CASCADE")
                                                  : QStringLiteral("DROP TABLE norva_pec.acerto"));
    for (const QString &format : {QStringLiteral("--pdf"), QStringLiteral("--xlsx")}) {
        const Run run = runHost(QStringList{QStringLiteral("--db"), erp.url(), format,
                                            m_dir.filePath(QStringLiteral("sem-tabela") + format.mid(1))}
                                    + kPeriod,
                                QStringLiteral("pt_BR.UTF-8"));
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(run.output.contains(QStringLiteral("Tabela não encontrada no banco de dados; contate o suporte.")),
                 qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("acerto")), qPrintable(run.output));
    }
}

// The server ends the host's session as the export begins (PostgreSQL stopped, the backend
// terminated): the user reads why, once, without the driver's echoes.
void TestHostExports::sessionEndedByTheServerReadsAsOneSentence()
{
    TestErp erp(QStringLiteral("postgres"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    // Another session holds the settlements, so the export waits in its statement until the
    // server ends its session: no race with an export that would finish first.
    db::Session otherSession(QStringLiteral("Outro programa"));
    std::unique_ptr<db::Handle> other(db::Handle::open(erp.url(), &otherSession));
    QSqlQuery holder(other->connection());
    QVERIFY(holder.exec(QStringLiteral("BEGIN"))
            && holder.exec(QStringLiteral("LOCK TABLE norva_pec.acerto IN ACCESS EXCLUSIVE MODE"))
            && holder.exec(QStringLiteral("SELECT pg_backend_pid()")) && holder.next());
    const QString holderPid = holder.value(0).toString();
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    host.setProcessEnvironment(environment);
    host.setProcessChannelMode(QProcess::MergedChannels);
    host.start(qEnvironmentVariable("COMPRAS_BIN") + QStringLiteral("/erp-host"),
               QStringList{QStringLiteral("--db"), erp.url(), QStringLiteral("--pdf"),
                           m_dir.filePath(QStringLiteral("sessao-encerrada.pdf"))}
                   + kPeriod);
    QByteArray output;
    while (!output.contains("DBSync") && host.waitForReadyRead(60000))
        output += host.readAll();
    QVERIFY2(output.contains("DBSync"), output.constData());
    // Once the host's statement waits for the lock.
    QTRY_VERIFY_WITH_TIMEOUT(erp.scalar(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = "
                                                       "current_database() AND wait_event_type = 'Lock'"))
                                     .toInt()
                                 > 0,
                             60000);
    erp.exec(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                            "WHERE datname = current_database() AND pid <> pg_backend_pid() AND pid <> %1")
                 .arg(holderPid));
    QVERIFY(host.waitForFinished(120000));
    output += host.readAll();
    const QString text = QString::fromUtf8(output);
    QVERIFY2(host.exitCode() != 0, qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("A conexão com o servidor do banco de dados foi perdida")), qPrintable(text));
    for (const char *echo : {"Unable to free statement", "database not open", "server closed", "terminating"})
        QVERIFY2(!text.contains(QLatin1String(echo)), qPrintable(text));
}

void TestHostExports::lockedDatabaseReadsAsOneSentence_data()
{
    QTest::addColumn<QString>("lock");
    QTest::addColumn<QStringList>("options");
    // Another program writing: the host can still read, so the database words its failure.
    QTest::newRow("writer, hand-off rows") << "BEGIN IMMEDIATE" << QStringList();
    QTest::newRow("writer, working company")
        << "BEGIN IMMEDIATE" << QStringList{QStringLiteral("--empresa"), QStringLiteral("1")};
    // Another program holding the file alone: nothing can be read, the host's table words it.
    QTest::newRow("exclusive") << "BEGIN EXCLUSIVE" << QStringList();
}

// The host's own statements, before the module runs, fail on a SQLite database another
// program holds: the same sentence the module prints, never the driver's text.
void TestHostExports::lockedDatabaseReadsAsOneSentence()
{
    QFETCH(QString, lock);
    QFETCH(QStringList, options);
    TestErp erp(QStringLiteral("sqlite"));
    QVERIFY2(erp.isValid(), qPrintable(erp.errorText()));
    const QString connection = QStringLiteral("other-program");
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        other.setDatabaseName(sqliteFolder(erp) + QStringLiteral("/norva.db"));
        QVERIFY(other.open());
        QSqlQuery holder(other);
        QVERIFY2(holder.exec(lock), qPrintable(holder.lastError().text()));
        // Written, so that the lock is held on the file (not only promised).
        QVERIFY2(holder.exec(QStringLiteral("CREATE TABLE outro_programa (x)")), qPrintable(holder.lastError().text()));
        const Run run = runHost(QStringList{QStringLiteral("--db"), erp.url(), QStringLiteral("--pdf"),
                                            m_dir.filePath(QStringLiteral("bloqueado.pdf"))}
                                    + options + kPeriod,
                                QStringLiteral("pt_BR.UTF-8"));
        QVERIFY(holder.exec(QStringLiteral("ROLLBACK")));
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        QVERIFY2(
            run.output.contains(QStringLiteral(
                "erp-host: O banco de dados está ocupado por outro programa ou usuário; tente novamente em instantes.")),
            qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("locked")), qPrintable(run.output));
        QVERIFY2(!run.output.contains(QStringLiteral("módulo carregado")), qPrintable(run.output));
    }
    QSqlDatabase::removeDatabase(connection);
}

void TestHostExports::cleanupTestCase()
{
    // LibreOffice leaves read-only files in its profile.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+w"), m_dir.path()});
}

QTEST_GUILESS_MAIN(TestHostExports)
#include "tst_host_exports.moc"
