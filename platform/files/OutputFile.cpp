#include "OutputFile.h"

#include "NativeName.h"
#include "ProtectedFiles.h"
#include "SystemError.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A link's text names a file relative to the link's own folder.
QByteArray linkTarget(const QByteArray &link, const QByteArray &text)
{
    return text.startsWith('/') ? text : folderOf(link) + '/' + text;
}

// The temporary file's name: the target's with a dot before and six random characters after,
// the target's part cut (at a character's start) where the whole would pass the file
// system's limit on a name, so that a target of the longest legal name still gets one.
QByteArray temporaryPattern(const QByteArray &path)
{
    const QByteArray folder = folderOf(path);
    const long limit = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const qsizetype room = (limit > 0 ? limit : NAME_MAX) - qsizetype(sizeof ".XXXXXX");
    QByteArray base = baseNameOf(path);
    if (base.size() > room) {
        qsizetype cut = room;
        while (cut > 0 && (uchar(base.at(cut)) & 0xC0) == 0x80)
            --cut;
        base.truncate(cut);
    }
    return folder + "/." + base + ".XXXXXX";
}

// New files get what open(2) would give them: 0666 less the process's umask, read from
// /proc so that the mask is never changed to learn it.
unsigned defaultMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    unsigned mask = 022;
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:"))
                mask = line.mid(6).trimmed().toUInt(nullptr, 8);
        }
    }
    return 0666 & ~mask;
}

} // namespace

// In a sticky folder (/tmp) only the file's owner, the folder's owner or root may replace a
// file: asked before the work, not found out by the rename after it.
void OutputFile::checkStickyFolder(const QString &target, const QByteArray &path, const struct stat &existing)
{
    struct stat folder {};
    if (::stat(folderOf(path).constData(), &folder) != 0 || (folder.st_mode & S_ISVTX) == 0)
        return;
    const uid_t user = ::geteuid();
    if (user != 0 && existing.st_uid != user && folder.st_uid != user)
        fail(target, SystemError::text(EPERM));
}

class OutputFile::Device final : public QIODevice {
public:
    explicit Device(int descriptor) : m_descriptor(descriptor) { open(QIODevice::WriteOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    // The first write that failed, or empty.
    QString failure() const { return m_failure; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        qint64 done = 0;
        while (done < length && m_failure.isEmpty()) {
            const ssize_t written = ::write(m_descriptor, data + done, size_t(length - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                m_failure = written < 0 ? SystemError::last() : QStringLiteral("gravação incompleta");
            else
                done += written;
        }
        return m_failure.isEmpty() ? done : -1;
    }

private:
    int m_descriptor;
    QString m_failure;
};

OutputFile::OutputFile(const QString &target) : m_target(target)
{
    m_file = inspect(target);
    m_resolved = m_file.path;
    const QByteArray folder = folderOf(m_resolved);
    // Its name under /proc is how it gets one in the folder at the end.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_descriptor = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    else
        errno = EOPNOTSUPP;
    if (m_descriptor >= 0) {
        m_unnamed = true;
        m_temporary = "/proc/self/fd/" + QByteArray::number(m_descriptor);
    } else if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        QByteArray name = temporaryPattern(m_resolved);
        m_descriptor = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_descriptor >= 0)
            m_temporary = name;
    }
    if (m_descriptor < 0)
        fail(target, SystemError::last());
    m_device = std::make_unique<Device>(m_descriptor);
}

void OutputFile::check(const QString &target)
{
    inspect(target);
}

OutputFile::Target OutputFile::inspect(const QString &target)
{
    // A name of spaces only is as good as none: it would create "   " in the current folder,
    // or in the folder it names.
    const QString name = target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.trimmed().isEmpty())
        fail(target, QStringLiteral("nome de arquivo vazio"));
    Target file{resolved(target), 0};
    struct stat existing {};
    if (::stat(file.path.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            fail(target, QStringLiteral("não é um arquivo comum"));
        // The rename would replace a file whatever its permissions; an editor keeps one its
        // user may not write, and so does the module. Root may write anything: a file
        // without any write bit is still kept, as an editor warns before writing it.
        if ((existing.st_mode & 0222) == 0 || ::faccessat(AT_FDCWD, file.path.constData(), W_OK, AT_EACCESS) != 0)
            fail(target, (existing.st_mode & 0222) == 0 || errno == EACCES || errno == EPERM
                             ? QStringLiteral("o arquivo existente está protegido contra gravação")
                             : SystemError::last());
        file.exists = true;
        file.mode = existing.st_mode & 07777;
        file.owner = existing.st_uid;
        file.group = existing.st_gid;
        file.linked = existing.st_nlink > 1;
        checkStickyFolder(target, file.path, existing);
    } else {
        file.mode = defaultMode();
    }
    if (ProtectedFiles::contains(file.path))
        fail(target, QStringLiteral("é um arquivo do banco de dados aberto e não será sobrescrito"));
    return file;
}

// The file a name stands for once links are followed. A link whose file does not exist yet
// stands for that file, which is created; a name that names nothing stands for itself (its
// folder must exist for the temporary file anyway).
QByteArray OutputFile::resolved(const QString &target)
{
    char buffer[PATH_MAX];
    QByteArray path = encodeName(target);
    if (::realpath(path.constData(), buffer))
        return QByteArray(buffer);
    if (errno != ENOENT)
        fail(target, SystemError::last());
    for (int hop = 0; hop < 40; ++hop) {
        const ssize_t length = ::readlink(path.constData(), buffer, sizeof buffer);
        if (length < 0)
            return path;
        path = linkTarget(path, QByteArray(buffer, length));
    }
    errno = ELOOP;
    fail(target, SystemError::last());
}

QIODevice &OutputFile::device()
{
    return *m_device;
}

OutputFile::~OutputFile()
{
    discard();
}

void OutputFile::fail(const QString &target, const QString &reason)
{
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(target, reason).toStdString());
}

void OutputFile::discard()
{
    m_device.reset();
    if (m_descriptor >= 0)
        ::close(m_descriptor);
    m_descriptor = -1;
    if (!m_unnamed && !m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
    m_temporary.clear();
}

void OutputFile::checkWrites() const
{
    if (m_device && !m_device->failure().isEmpty())
        fail(m_target, m_device->failure());
}

void OutputFile::commit()
{
    // Writers that take a device leave their errors on it; libraries that write by name
    // check their own writes, and their file is this one.
    checkWrites();
    m_device.reset();
    if (::fsync(m_descriptor) != 0)
        fail(m_target, SystemError::last());
    if ((m_file.exists && m_file.linked) || !takeOwnership())
        writeInPlace();
    else
        replace();
    discard(); // the descriptor, and a named temporary whose content went over the file
}

// The new file gets the existing one's owner and group; false where only root could do it.
bool OutputFile::takeOwnership()
{
    if (!m_file.exists || (m_file.owner == ::geteuid() && m_file.group == ::getegid()))
        return true;
    if (::fchown(m_descriptor, m_file.owner, m_file.group) == 0)
        return true;
    if (errno != EPERM)
        fail(m_target, SystemError::last());
    return false;
}

void OutputFile::replace()
{
    // After the owner: changing it clears the set-id bits the mode restores.
    if (::fchmod(m_descriptor, m_file.mode) != 0)
        fail(m_target, SystemError::last());
    linkIntoFolder();
    if (::rename(m_temporary.constData(), m_resolved.constData()) != 0)
        fail(m_target, SystemError::last()); // the destructor removes the named temporary
    m_temporary.clear();
}

// The unnamed file gets a name of its own beside the target, for the rename: linkat cannot
// replace a file. A kill in between leaves that name, for an instant instead of the whole
// export.
void OutputFile::linkIntoFolder()
{
    if (!m_unnamed)
        return;
    for (int attempt = 0; attempt < 100; ++attempt) {
        QByteArray name = temporaryPattern(m_resolved);
        static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        for (qsizetype i = name.size() - 6; i < name.size(); ++i)
            name[i] = letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))];
        if (::linkat(AT_FDCWD, m_temporary.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_temporary = name;
            m_unnamed = false;
            return;
        }
        if (errno != EEXIST)
            fail(m_target, SystemError::last());
    }
    fail(m_target, SystemError::text(EEXIST));
}

// The finished content over the existing file: its inode, and with it its owner, group, mode
// and other hard links, stay. Not atomic, so used only where the rename cannot keep them.
void OutputFile::writeInPlace()
{
    const int existing = ::open(m_resolved.constData(), O_WRONLY | O_CLOEXEC);
    if (existing < 0)
        fail(m_target, SystemError::last());
    QString failure;
    char buffer[64 * 1024];
    off_t offset = 0;
    while (failure.isEmpty()) {
        const ssize_t got = ::pread(m_descriptor, buffer, sizeof buffer, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failure = SystemError::last();
        if (got <= 0)
            break;
        for (ssize_t done = 0; done < got && failure.isEmpty();) {
            const ssize_t put = ::pwrite(existing, buffer + done, size_t(got - done), offset + done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                failure = put < 0 ? SystemError::last() : QStringLiteral("gravação incompleta");
            else
                done += put;
        }
        offset += got;
    }
    if (failure.isEmpty() && (::ftruncate(existing, offset) != 0 || ::fsync(existing) != 0))
        failure = SystemError::last();
    if (::close(existing) != 0 && failure.isEmpty())
        failure = SystemError::last();
    if (!failure.isEmpty())
        fail(m_target, failure);
}

} // namespace files
