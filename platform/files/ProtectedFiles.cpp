#include "ProtectedFiles.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <sys/stat.h>

namespace files {

namespace {

struct Registry {
    QMutex mutex;
    QList<QByteArray> paths; // one entry per opening: the same file may be open twice
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

bool sameFile(const struct stat &a, const QByteArray &path)
{
    struct stat b {};
    return ::stat(path.constData(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

void ProtectedFiles::add(const QByteArray &nativePath)
{
    QMutexLocker lock(&registry().mutex);
    registry().paths.append(nativePath);
}

void ProtectedFiles::remove(const QByteArray &nativePath)
{
    QMutexLocker lock(&registry().mutex);
    registry().paths.removeOne(nativePath);
}

bool ProtectedFiles::contains(const QByteArray &nativePath)
{
    struct stat target {};
    if (::stat(nativePath.constData(), &target) != 0)
        return false;
    QMutexLocker lock(&registry().mutex);
    for (const QByteArray &path : std::as_const(registry().paths)) {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
            if (sameFile(target, path + suffix))
                return true;
        }
    }
    return false;
}

} // namespace files
