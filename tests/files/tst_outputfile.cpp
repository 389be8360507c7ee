// Files the module writes: names kept as the file system's bytes, the temporary file that
// replaces the target only when complete, and the files no output may replace.
#include "platform/files/ClassicNumbers.h"
#include "platform/files/NativeName.h"
#include "platform/files/OutputFile.h"
#include "platform/files/ProtectedFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A soft file-size limit for this process, lifted again when the object goes; the signal
// the kernel sends on crossing it is ignored so that the write fails with EFBIG instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

} // namespace

class TestOutputFile : public QObject {
    Q_OBJECT

private slots:
    void namesRoundTrip_data();
    void namesRoundTrip();
    void commitReplacesTheTarget();
    void unfinishedOutputLeavesTheOldFile();
    void writeErrorsFailAndKeepTheOldFile();
    void symbolicLinkKeepsPointingAtTheNewFile();
    void refusedTargets_data();
    void refusedTargets();
    void protectedFileIsRefusedByAnyName();
    void numbersFormatAsCOnlyInsideTheScope();

private:
    QTemporaryDir m_dir;
};

void TestOutputFile::namesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("native");
    QTest::addColumn<bool>("validUtf8");
    QTest::newRow("ascii") << QByteArray("resumo.pdf") << true;
    QTest::newRow("utf-8 accent") << QByteArray("caf\xc3\xa9.pdf") << true;
    QTest::newRow("four-byte utf-8") << QByteArray("\xf0\x9f\x90\x84.xlsx") << true;
    QTest::newRow("latin-1 byte") << QByteArray("caf\xe9.pdf") << false;
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf" "x") << false;
    QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80z") << false;
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("cut sequence at the end") << QByteArray("fim\xe2\x82") << false;
    QTest::newRow("escape-like text stays text") << QByteArray("\xed\xb3\xa9") << false;
}

void TestOutputFile::namesRoundTrip()
{
    QFETCH(QByteArray, native);
    QFETCH(bool, validUtf8);
    const QString name = files::decodeName(native);
    QCOMPARE(files::encodeName(name), native);
    if (validUtf8)
        QCOMPARE(name, QString::fromUtf8(native));
    else
        QVERIFY(!name.contains(QChar::ReplacementCharacter));

    // The name reaches the file system as those very bytes.
    const QByteArray path = QFile::encodeName(m_dir.path()) + "/n-" + native;
    files::OutputFile output(files::decodeName(path));
    QVERIFY(output.device().write("x") == 1);
    output.commit();
    struct stat status {};
    QCOMPARE(::stat(path.constData(), &status), 0);
    QCOMPARE(::unlink(path.constData()), 0);
}

void TestOutputFile::commitReplacesTheTarget()
{
    const QString path = m_dir.filePath(QStringLiteral("replaced.pdf"));
    writeFile(path, "old");
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        files::OutputFile output(path);
        output.device().write("new content");
        // Nothing reaches the target before the commit.
        QCOMPARE(contentsOf(path), QByteArray("old"));
        output.commit();
    }
    QCOMPARE(contentsOf(path), QByteArray("new content"));
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(entriesOf(m_dir.path()).filter(QStringLiteral("replaced")), QStringList{QStringLiteral("replaced.pdf")});
}

void TestOutputFile::unfinishedOutputLeavesTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("kept.xlsx"));
    writeFile(path, "good old bytes");
    {
        files::OutputFile output(path);
        output.device().write("half");
    }
    QCOMPARE(contentsOf(path), QByteArray("good old bytes"));
    QCOMPARE(entriesOf(m_dir.path()).filter(QStringLiteral("kept")), QStringList{QStringLiteral("kept.xlsx")});
}

void TestOutputFile::writeErrorsFailAndKeepTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("limited.pdf"));
    const QByteArray old(3000, 'o');
    writeFile(path, old);
    QString failure;
    {
        files::OutputFile output(path);
        FileSizeLimit limit(4096);
        output.device().write(QByteArray(100000, 'n'));
        try {
            output.commit();
        } catch (const std::runtime_error &e) {
            failure = QString::fromUtf8(e.what());
        }
    }
    QVERIFY2(failure.startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + path), qPrintable(failure));
    QCOMPARE(contentsOf(path), old);
    QCOMPARE(entriesOf(m_dir.path()).filter(QStringLiteral("limited")), QStringList{QStringLiteral("limited.pdf")});
}

void TestOutputFile::symbolicLinkKeepsPointingAtTheNewFile()
{
    const QString real = m_dir.filePath(QStringLiteral("real.pdf"));
    const QString link = m_dir.filePath(QStringLiteral("link.pdf"));
    writeFile(real, "old");
    QVERIFY(QFile::link(real, link));
    files::OutputFile output(link);
    output.device().write("through the link");
    output.commit();
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentsOf(real), QByteArray("through the link"));
}

void TestOutputFile::refusedTargets_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("reason");
    QTest::newRow("device") << QStringLiteral("/dev/full") << QStringLiteral("não é um arquivo comum");
    QTest::newRow("folder") << QStringLiteral("/tmp") << QStringLiteral("não é um arquivo comum");
    QTest::newRow("empty") << QString() << QStringLiteral("nome de arquivo vazio");
    QTest::newRow("missing folder") << QStringLiteral("/nonexistent/x.pdf") << QStringLiteral("No such file");
}

void TestOutputFile::refusedTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    try {
        files::OutputFile output(target);
        QFAIL("accepted");
    } catch (const std::runtime_error &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
    }
    // Refused before anything is created: no temporary file is left beside the device.
    QVERIFY(QDir(QStringLiteral("/dev")).entryList(QDir::Hidden | QDir::System | QDir::Files).filter(QStringLiteral(".full.")).isEmpty());
}

void TestOutputFile::protectedFileIsRefusedByAnyName()
{
    const QString database = m_dir.filePath(QStringLiteral("norva_pec.db"));
    const QString journal = database + QStringLiteral("-journal");
    const QString link = m_dir.filePath(QStringLiteral("alias.pdf"));
    writeFile(database, "SQLite format 3");
    writeFile(journal, "journal");
    QVERIFY(QFile::link(database, link));
    files::ProtectedFiles::add(QFile::encodeName(database));
    for (const QString &target : {database, link, journal, m_dir.path() + QStringLiteral("/./norva_pec.db")}) {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, files::OutputFile{target});
    }
    files::ProtectedFiles::remove(QFile::encodeName(database));
    QCOMPARE(contentsOf(database), QByteArray("SQLite format 3"));
    // Closed, the database is a file like any other.
    files::OutputFile output(link);
    output.commit();
    QCOMPARE(contentsOf(database), QByteArray());
}

void TestOutputFile::numbersFormatAsCOnlyInsideTheScope()
{
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"))
        QFAIL("the pt_BR.UTF-8 locale is missing (scripts/install-deps generates it)");
    char text[32];
    {
        files::ClassicNumbers classic;
        std::snprintf(text, sizeof text, "%.16G", 48566.5);
        QCOMPARE(QByteArray(text), QByteArray("48566.5"));
    }
    std::snprintf(text, sizeof text, "%.16G", 48566.5);
    QCOMPARE(QByteArray(text), QByteArray("48566,5"));
    std::setlocale(LC_NUMERIC, "C");
}

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
