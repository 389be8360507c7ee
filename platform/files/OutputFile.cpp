#include "OutputFile.h"

#include "NativeName.h"
#include "ProtectedFiles.h"
#include "SystemError.h"

#include <QFile>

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
    const Target file = inspect(target);
    m_resolved = file.path;
    m_mode = file.mode;
    QByteArray name = temporaryPattern(m_resolved);
    m_descriptor = ::mkstemp(name.data());
    if (m_descriptor < 0)
        fail(target, SystemError::last());
    m_temporary = name;
    m_device = std::make_unique<Device>(m_descriptor);
}

void OutputFile::check(const QString &target)
{
    inspect(target);
}

OutputFile::Target OutputFile::inspect(const QString &target)
{
    // A name of spaces only is as good as none: it would create "   " in the current folder.
    if (target.trimmed().isEmpty())
        fail(target, QStringLiteral("nome de arquivo vazio"));
    Target file{resolved(target), 0};
    struct stat existing {};
    if (::stat(file.path.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            fail(target, QStringLiteral("não é um arquivo comum"));
        // The rename would replace a file whatever its permissions; an editor keeps one its
        // user may not write, and so does the module.
        if (::faccessat(AT_FDCWD, file.path.constData(), W_OK, AT_EACCESS) != 0)
            fail(target, errno == EACCES || errno == EPERM
                             ? QStringLiteral("o arquivo existente está protegido contra gravação")
                             : SystemError::last());
        file.mode = existing.st_mode & 07777;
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
    if (!m_committed)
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
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

void OutputFile::commit()
{
    // Writers that take a device leave their errors on it; libraries that write by name
    // check their own writes, and their file is this one.
    if (!m_device->failure().isEmpty())
        fail(m_target, m_device->failure());
    m_device.reset();
    if (::fchmod(m_descriptor, m_mode) != 0 || ::fsync(m_descriptor) != 0)
        fail(m_target, SystemError::last());
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0)
        fail(m_target, SystemError::last());
    if (::rename(m_temporary.constData(), m_resolved.constData()) != 0)
        fail(m_target, SystemError::last());
    m_committed = true;
}

} // namespace files
