/*
 * Mounts a tmpfs of limited size on a folder, which a test can then fill or turn read-only. The
 * constructor leaves either m_mounted set or an error text, and the destructor unmounts only after
 * a successful mount. Check isValid before fill, which writes until no space is left wherever the
 * folder lies.
 */
#include "SmallFileSystem.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testsupport {

SmallFileSystem::SmallFileSystem(const QString &folder, qint64 bytes) : m_folder(folder)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    if (::geteuid() != 0) {
        m_error = QStringLiteral("mounting a file system needs root");
        return;
    }
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) != 0) {
        m_error = QStringLiteral("mount: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_mounted = true;
}

SmallFileSystem::~SmallFileSystem()
{
    // MNT_DETACH works even while files on the mount are still open, where a plain unmount would
    // report it busy.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
}

bool SmallFileSystem::fill(qint64 room)
{
    const QByteArray path = QFile::encodeName(m_folder + QStringLiteral("/.enchimento"));
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    const QByteArray block(4096, 'x');
    off_t size = 0;
    for (ssize_t written; (written = ::write(descriptor, block.constData(), size_t(block.size()))) > 0;)
        size += written;
    // errno is read before ftruncate and close can change it. With 1048576 bytes written and room
    // 4096, the file is cut to 1044480; a room larger than the file empties it.
    const bool full = errno == ENOSPC && ::ftruncate(descriptor, size > room ? size - room : 0) == 0;
    return ::close(descriptor) == 0 && full;
}

bool SmallFileSystem::makeReadOnly()
{
    // The remount is refused while a file there is open for writing.
    return ::mount(nullptr, QFile::encodeName(m_folder).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

} // namespace testsupport
