#include "OutputFile.h"

#include "NativeName.h"
#include "ProtectedFiles.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace {

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// The file a name stands for once links are followed; the name itself when it names
// nothing yet (then its folder must exist for the temporary file anyway).
QByteArray resolved(const QByteArray &native)
{
    char buffer[PATH_MAX];
    if (::realpath(native.constData(), buffer))
        return QByteArray(buffer);
    return native;
}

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
                m_failure = written < 0 ? systemError() : QStringLiteral("gravação incompleta");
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
    const QByteArray native = encodeName(target);
    if (native.isEmpty())
        fail(QStringLiteral("nome de arquivo vazio"));
    m_resolved = resolved(native);
    struct stat existing {};
    if (::stat(m_resolved.constData(), &existing) == 0) {
        if (!S_ISREG(existing.st_mode))
            fail(QStringLiteral("não é um arquivo comum"));
        m_mode = existing.st_mode & 07777;
    } else {
        m_mode = defaultMode();
    }
    if (ProtectedFiles::contains(m_resolved))
        fail(QStringLiteral("é um arquivo do banco de dados aberto e não será sobrescrito"));

    QByteArray name = folderOf(m_resolved) + "/." + baseNameOf(m_resolved) + ".XXXXXX";
    m_descriptor = ::mkstemp(name.data());
    if (m_descriptor < 0)
        fail(systemError());
    m_temporary = name;
    m_device = std::make_unique<Device>(m_descriptor);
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

void OutputFile::fail(const QString &reason) const
{
    throw std::runtime_error(
        QStringLiteral("Não foi possível gravar o arquivo %1: %2.").arg(m_target, reason).toStdString());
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
        fail(m_device->failure());
    m_device.reset();
    if (::fchmod(m_descriptor, m_mode) != 0 || ::fsync(m_descriptor) != 0)
        fail(systemError());
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (::close(descriptor) != 0)
        fail(systemError());
    if (::rename(m_temporary.constData(), m_resolved.constData()) != 0)
        fail(systemError());
    m_committed = true;
}

} // namespace files
