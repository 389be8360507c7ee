// Files the module writes: names kept as the file system's bytes, the temporary file that
// replaces the target only when complete, and the files no output may replace.
#include "platform/files/ClassicNumbers.h"
#include "platform/files/NativeName.h"
#include "platform/files/OutputFile.h"
#include "platform/files/ProtectedFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <clocale>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The marker keeps a file that is gone or unreadable apart from an empty one, which gives an empty
// array.
QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A failed check in here returns from this helper only: the test is marked as failed, but its next
// lines still run.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Hidden brings in names starting with a dot, where a leftover temporary file would show, and
// System brings in links that lead nowhere.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// A soft file-size limit for this process, lifted again when the object goes; the signal
// the kernel sends on crossing it is ignored so that the write fails with EFBIG instead.
class FileSizeLimit {
public:
    // The limit holds for the whole process, not for one file, so the object should live only
    // around the write under test.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        // Only the soft limit is lowered. An unprivileged process may raise it again up to the
        // hard limit, but could not raise a lowered hard limit.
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

// The system's own wording for an error number, so that the expected text need not be spelled out
// here.
QString systemText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The refusal that opening target gives, or empty when it opens. Root may write any file, so
// under root the attempt runs in a child as the unprivileged "nobody", as a user would run it.
constexpr uid_t kNobody = 65534;

// Runs work in a child as the unprivileged "nobody" and returns what it returned.
QByteArray asNobody(const std::function<QByteArray()> &work)
{
    // The child works on a copy of the memory, so its result has to come back through a pipe.
    int channel[2];
    if (::pipe(channel) != 0)
        return QByteArrayLiteral("<pipe>");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        // The group goes first: once the user is no longer root, the process may not change its
        // group. If either step fails, the work is not run and the marker is sent in its place.
        const QByteArray text = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? work() : QByteArray("<setuid>");
        // A short write turns into exit status 1. The child then leaves by _exit(), which runs no
        // destructors: as a copy of the test process it would otherwise remove temporary folders
        // that the parent still uses.
        const bool sent = ::write(channel[1], text.constData(), size_t(text.size())) == text.size();
        ::_exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray text;
    char buffer[1024];
    // Reads until the child's end of the pipe closes, which is why the parent has closed its own
    // copy of that end: with it open, the read would never return 0. Reading before waiting also
    // keeps the child from blocking on a full pipe.
    for (ssize_t length; (length = ::read(channel[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, length);
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A crash or a non-zero exit gives the marker, so it cannot pass for the empty text that means
    // success.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : QByteArrayLiteral("<child failed>");
}

// Returns the refusal's text, or an empty array when there was none. Without content the output is
// only opened and dropped, which leaves the target as it was; with content it is written and
// committed.
QByteArray attemptToWrite(const QString &target, const QByteArray &content = {})
{
    try {
        files::OutputFile output(target);
        if (!content.isEmpty()) {
            output.device().write(content);
            output.commit();
        }
        return {};
    } catch (const std::runtime_error &e) {
        return QByteArray(e.what());
    }
}

QString refusalOf(const QString &target)
{
    if (::geteuid() != 0)
        return QString::fromUtf8(attemptToWrite(target));
    return QString::fromUtf8(asNobody([&target] { return attemptToWrite(target); }));
}

// Follows links, so for a link this is the status of the file it leads to.
struct stat statusOf(const QString &path)
{
    struct stat status {};
    ::stat(QFile::encodeName(path).constData(), &status);
    return status;
}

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
    void protectedTargetsStayAsTheyWere_data();
    void protectedTargetsStayAsTheyWere();
    void unusualNamesAreWritten_data();
    void unusualNamesAreWritten();
    void protectedFileIsRefusedByAnyName();
    void numbersFormatAsCOnlyInsideTheScope();
    void fileWithoutWriteBitsRefusedForRootToo();
    void temporaryHasNoNameUntilCommit();
    void replacedFileKeepsItsOwnerModeAndLinks_data();
    void replacedFileKeepsItsOwnerModeAndLinks();

private:
    // Shared by several tests, so each uses file names of its own and filters the folder's entries
    // by them.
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
    QTest::newRow("lone continuation bytes") << QByteArray("\x80\xbf"
                                                           "x")
                                             << false;
    // The bytes ED A0 80 have the form of U+D800, a surrogate, which valid UTF-8 may not contain.
    QTest::newRow("encoded surrogate") << QByteArray("a\xed\xa0\x80z") << false;
    // A lenient decoder would read C0 AF as "/" (0x00 shifted by 6, plus 0x2F) and so turn a name
    // into a path.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << false;
    QTest::newRow("cut sequence at the end") << QByteArray("fim\xe2\x82") << false;
    // These bytes have the form of U+DCE9, a lone surrogate. They are not valid UTF-8 and must
    // still come back as the same three bytes.
    QTest::newRow("escape-like text stays text") << QByteArray("\xed\xb3\xa9") << false;
}

void TestOutputFile::namesRoundTrip()
{
    QFETCH(QByteArray, native);
    QFETCH(bool, validUtf8);
    const QString name = files::decodeName(native);
    QCOMPARE(files::encodeName(name), native);
    // A valid name must decode as Qt decodes it. An invalid one must hold no U+FFFD, since that
    // character no longer tells which byte it stood for.
    if (validUtf8)
        QCOMPARE(name, QString::fromUtf8(native));
    else
        QVERIFY(!name.contains(QChar::ReplacementCharacter));

    // The name reaches the file system as those very bytes.
    const QByteArray path = QFile::encodeName(m_dir.path()) + "/n-" + native;
    files::OutputFile output(files::decodeName(path));
    QVERIFY(output.device().write("x") == 1);
    output.commit();
    // Looked up and removed by the raw bytes through the system calls, so no conversion of names
    // by Qt can hide a difference.
    struct stat status {};
    QCOMPARE(::stat(path.constData(), &status), 0);
    QCOMPARE(::unlink(path.constData()), 0);
}

void TestOutputFile::commitReplacesTheTarget()
{
    const QString path = m_dir.filePath(QStringLiteral("replaced.pdf"));
    writeFile(path, "old");
    // Gives the old file a mode of its own, 0640, to be found again on the new content after the
    // commit.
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
    // The mask drops the file type and keeps the permission, set-id and sticky bits.
    QCOMPARE(status.st_mode & 07777, mode_t(0640));
    QCOMPARE(entriesOf(m_dir.path()).filter(QStringLiteral("replaced")), QStringList{QStringLiteral("replaced.pdf")});
}

void TestOutputFile::unfinishedOutputLeavesTheOldFile()
{
    const QString path = m_dir.filePath(QStringLiteral("kept.xlsx"));
    writeFile(path, "good old bytes");
    {
        // Never committed: leaving the scope destroys the output, which must discard "half" and
        // leave no temporary file.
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
        // 100000 bytes cannot fit under a limit of 4096. Declared after the output, the limit is
        // lifted before the output is destroyed.
        FileSizeLimit limit(4096);
        // The result is not looked at here: wherever the error arises, commit() has to report it.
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
    // Had the new file taken the place of the link itself, link.pdf would now be a plain file and
    // real.pdf would still hold "old".
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentsOf(real), QByteArray("through the link"));
}

void TestOutputFile::refusedTargets_data()
{
    QTest::addColumn<QString>("target");
    // A part of the message, which also carries other text.
    QTest::addColumn<QString>("reason");
    QTest::newRow("device") << QStringLiteral("/dev/full") << QStringLiteral("não é um arquivo comum");
    QTest::newRow("folder") << QStringLiteral("/tmp") << QStringLiteral("não é um arquivo comum");
    QTest::newRow("empty") << QString() << QStringLiteral("nome de arquivo vazio");
    QTest::newRow("spaces only") << QStringLiteral("   ") << QStringLiteral("nome de arquivo vazio");
    QTest::newRow("spaces only after a folder")
        << QStringLiteral("/tmp/   ") << QStringLiteral("nome de arquivo vazio");
    QTest::newRow("missing folder") << QStringLiteral("/nonexistent/x.pdf") << systemText(ENOENT);
}

void TestOutputFile::refusedTargets()
{
    QFETCH(QString, target);
    QFETCH(QString, reason);
    try {
        // The constructor alone has to throw: nothing is written or committed here.
        files::OutputFile output(target);
        QFAIL("accepted");
    } catch (const std::runtime_error &e) {
        QVERIFY2(QString::fromUtf8(e.what()).contains(reason), e.what());
    }
    // Refused before anything is created: no temporary file is left beside the device.
    QVERIFY(QDir(QStringLiteral("/dev"))
                .entryList(QDir::Hidden | QDir::System | QDir::Files)
                .filter(QStringLiteral(".full."))
                .isEmpty());
}

void TestOutputFile::protectedTargetsStayAsTheyWere_data()
{
    QTest::addColumn<QString>("kind"); // of what the target name holds
    // 0 leaves the permissions as they were made.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only file") << "file" << 0444 << "o arquivo existente está protegido contra gravação";
    // With 0644 only the owner may write, so "nobody" is refused although the folder lets anyone
    // create files.
    QTest::newRow("another user's file") << "root's file" << 0644
                                         << "o arquivo existente está protegido contra gravação";
    QTest::newRow("folder named like a PDF") << "folder" << 0 << "não é um arquivo comum";
    QTest::newRow("link loop") << "loop" << 0 << systemText(ELOOP);
}

void TestOutputFile::protectedTargetsStayAsTheyWere()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    if (kind == QStringLiteral("root's file") && ::geteuid() != 0)
        QSKIP("only root can make a file of another user");
    // A folder any user may write in: only the target itself may stop the write.
    QTemporaryDir folder;
    // QTemporaryDir makes its folder for the owner alone. Left so, "nobody" would be refused
    // because of the folder, and the test would show nothing about the target.
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString target = folder.filePath(QStringLiteral("x.pdf"));
    // The file whose bytes must survive: the target itself, a file inside it when it is a folder,
    // or a neighbour when it is a link that has no content.
    QString sample = target;
    if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkdir(target));
        sample = target + QStringLiteral("/dentro.txt");
    } else if (kind == QStringLiteral("loop")) {
        // A link that points to itself: following it never ends, and the system answers with
        // ELOOP.
        QVERIFY(QFile::link(target, target));
        sample = folder.filePath(QStringLiteral("ao lado.txt"));
    }
    writeFile(sample, "previous bytes");
    if (mode != 0)
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), mode_t(mode)), 0);

    const QString refusal = refusalOf(target);
    QVERIFY2(refusal.contains(reason), qPrintable(refusal));
    QVERIFY2(refusal.startsWith(QStringLiteral("Não foi possível gravar o arquivo ") + target), qPrintable(refusal));
    QCOMPARE(contentsOf(sample), QByteArray("previous bytes"));
    // Looks for a leftover temporary file, whose name would start with a dot and the target's
    // name.
    QCOMPARE(entriesOf(folder.path()).filter(QStringLiteral(".x.pdf.")), QStringList());
}

void TestOutputFile::unusualNamesAreWritten_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("link"); // what a link of that name points to; empty: no link
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("dangling link") << QByteArray("ligacao.pdf") << QByteArray("alvo.pdf") << QByteArray("alvo.pdf");
    QTest::newRow("dangling link into a folder")
        << QByteArray("ligacao.pdf") << QByteArray("sub/alvo.pdf") << QByteArray("sub/alvo.pdf");
    // Two steps, ligacao.pdf to ponte to sub/alvo.pdf, with no file at the end yet: it has to be
    // created there, not at ponte.
    QTest::newRow("dangling link to a link")
        << QByteArray("ligacao.pdf") << QByteArray("ponte") << QByteArray("sub/alvo.pdf");
    // NAME_MAX counts bytes and is 255 on Linux: 251 letters and the 4 bytes of ".pdf".
    const QByteArray longest = QByteArray(NAME_MAX - 4, 'a') + ".pdf";
    QTest::newRow("longest name") << longest << QByteArray() << longest;
    // Cut for the temporary name in the middle of a two-byte letter.
    const QByteArray accented = QByteArray("a") + QString(125, QChar(0xE7)).toUtf8() + ".pdf";
    // 1 + 125 × 2 + 4 = 255 bytes. The single "a" in front puts the two-byte letters at odd
    // offsets.
    QTest::newRow("longest accented name") << accented << QByteArray() << accented;
}

void TestOutputFile::unusualNamesAreWritten()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, link);
    QFETCH(QByteArray, written);
    QTemporaryDir folder;
    const QByteArray base = QFile::encodeName(folder.path()) + '/';
    QVERIFY(QDir().mkdir(folder.filePath(QStringLiteral("sub"))));
    // A relative link is resolved from the folder it lies in, so this leads to sub/alvo.pdf under
    // the temporary folder.
    QCOMPARE(::symlink("sub/alvo.pdf", (base + "ponte").constData()), 0);
    if (!link.isEmpty())
        QCOMPARE(::symlink(link.constData(), (base + name).constData()), 0);
    {
        files::OutputFile output(files::decodeName(base + name));
        const QByteArray temporary = output.temporaryPath().mid(base.size());
        // Whatever is added to the target's name to make the temporary one, the result must still
        // fit: the system refuses longer names.
        QVERIFY2(temporary.size() <= NAME_MAX, temporary.constData());
        // Half a letter would decode to U+FFFD and be encoded as other bytes, so only a name cut
        // between letters comes back equal.
        QVERIFY2(QString::fromUtf8(temporary).toUtf8() == temporary, temporary.constData());
        QCOMPARE(output.device().write("new"), 3);
        output.commit();
    }
    QCOMPARE(contentsOf(files::decodeName(base + written)), QByteArray("new"));
    if (!link.isEmpty())
        QVERIFY(QFileInfo(files::decodeName(base + name)).isSymLink());
    QCOMPARE(
        QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).filter(QRegularExpression(QStringLiteral("^\\."))),
        QStringList());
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
    // The companions count by name too, before SQLite makes them.
    for (const QString &target : {database, link, journal, m_dir.path() + QStringLiteral("/./norva_pec.db"),
                                  database + QStringLiteral("-wal"), database + QStringLiteral("-shm")}) {
        // The file counts and not the spelling: alias.pdf and the path with "/./" both lead to the
        // registered database. The -wal and -shm names are refused although no such files exist.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, files::OutputFile{target});
    }
    files::ProtectedFiles::remove(QFile::encodeName(database));
    QCOMPARE(contentsOf(database), QByteArray("SQLite format 3"));
    // Closed, the database is a file like any other.
    files::OutputFile output(link);
    // Committed without a write, so the database ends up empty. This shows that the same link is
    // accepted once the protection is removed.
    output.commit();
    QCOMPARE(contentsOf(database), QByteArray());
}

void TestOutputFile::numbersFormatAsCOnlyInsideTheScope()
{
    // The locale with a decimal comma has to be active first; under "C" both results would have a
    // point and the scope would prove nothing.
    if (!std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"))
        QFAIL("the pt_BR.UTF-8 locale is missing (scripts/install-deps generates it)");
    char text[32];
    {
        files::ClassicNumbers classic;
        std::snprintf(text, sizeof text, "%.16G", 48566.5);
        QCOMPARE(QByteArray(text), QByteArray("48566.5"));
    }
    // Past the scope the comma is back: the object restores the locale it found.
    std::snprintf(text, sizeof text, "%.16G", 48566.5);
    QCOMPARE(QByteArray(text), QByteArray("48566,5"));
    // The locale belongs to the whole process, so it is set back for the tests that follow.
    std::setlocale(LC_NUMERIC, "C");
}

// An editor warns before writing a file nobody may write; root's rename would replace it.
void TestOutputFile::fileWithoutWriteBitsRefusedForRootToo()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("somente-leitura.pdf"));
    writeFile(target, "previous bytes");
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    // Permission bits do not stop root from writing, so under root the refusal can come only from
    // looking at the bits. Real content is passed so that a wrongly accepted write would show in
    // the file.
    const QString refusal = QString::fromUtf8(attemptToWrite(target, "new")); // as whoever runs the test
    QVERIFY2(refusal.contains(QStringLiteral("o arquivo existente está protegido contra gravação")),
             qPrintable(refusal));
    QCOMPARE(contentsOf(target), QByteArray("previous bytes"));
}

// No name in the folder while the content is written: a kill at any moment leaves nothing.
void TestOutputFile::temporaryHasNoNameUntilCommit()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("x.pdf"));
    writeFile(target, "previous bytes");
    {
        files::OutputFile output(target);
        QCOMPARE(output.device().write("new"), 3);
        // The listing includes hidden names, so a temporary file with any name in this folder
        // would appear.
        QCOMPARE(entriesOf(folder.path()), QStringList{QStringLiteral("x.pdf")});
        output.commit();
    }
    QCOMPARE(entriesOf(folder.path()), QStringList{QStringLiteral("x.pdf")});
    QCOMPARE(contentsOf(target), QByteArray("new"));
}

void TestOutputFile::replacedFileKeepsItsOwnerModeAndLinks_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<bool>("rootOnly");
    QTest::newRow("own file, mode 0640") << "mode" << false;
    QTest::newRow("own file with a second hard link") << "link" << false;
    QTest::newRow("root over nobody's 0600 file") << "nobody's" << true;
    QTest::newRow("nobody over root's group-writable file") << "group" << true;
}

void TestOutputFile::replacedFileKeepsItsOwnerModeAndLinks()
{
    QFETCH(QString, setup);
    QFETCH(bool, rootOnly);
    if (rootOnly && ::geteuid() != 0)
        QSKIP("only root can make files of other users");
    QTemporaryDir folder;
    QCOMPARE(::chmod(QFile::encodeName(folder.path()).constData(), 0777), 0);
    const QString target = folder.filePath(QStringLiteral("x.pdf"));
    const QString second = folder.filePath(QStringLiteral("outro nome.pdf"));
    writeFile(target, "previous bytes");
    const QByteArray native = QFile::encodeName(target);
    if (setup == QLatin1String("mode")) {
        QCOMPARE(::chmod(native.constData(), 0640), 0);
    } else if (setup == QLatin1String("link")) {
        // A second name for the same file. Putting a new file in place of x.pdf would leave the
        // old bytes under this one.
        QCOMPARE(::link(native.constData(), QFile::encodeName(second).constData()), 0);
    } else if (setup == QLatin1String("nobody's")) {
        QCOMPARE(::chown(native.constData(), kNobody, kNobody), 0);
        QCOMPARE(::chmod(native.constData(), 0600), 0);
    } else {
        // Owned by root, with "nobody" as its group, and 0664 lets that group write. A file newly
        // created by "nobody" would belong to "nobody", so the owner check below would catch it.
        QCOMPARE(::chown(native.constData(), 0, kNobody), 0);
        QCOMPARE(::chmod(native.constData(), 0664), 0);
    }
    const struct stat before = statusOf(target);
    // Only the "group" case runs as "nobody"; the others write as the user running the test.
    const QByteArray failure = setup == QLatin1String("group")
                                   ? asNobody([&target] { return attemptToWrite(target, "new"); })
                                   : attemptToWrite(target, "new");
    QVERIFY2(failure.isEmpty(), failure.constData());
    QCOMPARE(contentsOf(target), QByteArray("new"));
    const struct stat after = statusOf(target);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    // Compares the whole mode, file type included.
    QCOMPARE(after.st_mode, before.st_mode);
    if (setup == QLatin1String("link")) {
        // The same inode shows that the content went into the existing file, and so both names see
        // it.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(contentsOf(second), QByteArray("new"));
    }
    QCOMPARE(entriesOf(folder.path()).filter(QStringLiteral(".x.pdf.")), QStringList());
}

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
