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

QByteArray folderOf(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArrayLiteral(".") : slash == 0 ? QByteArrayLiteral("/") : path.left(slash);
}

QByteArray baseNameOf(const QByteArray &path)
{
    return path.mid(path.lastIndexOf('/') + 1);
}

// A name in a folder, whether or not the file exists yet: SQLite makes its companion files
// (-journal, -wal, -shm) and takes one it finds for its own, so the names count, not only
// the files that exist now.
struct Place {
    bool valid = false;
    struct stat folder {};
    QByteArray name;
};

Place placeOf(const QByteArray &path)
{
    Place place;
    place.name = baseNameOf(path);
    place.valid = ::stat(folderOf(path).constData(), &place.folder) == 0;
    return place;
}

bool samePlace(const Place &a, const Place &b)
{
    return a.valid && b.valid && a.folder.st_dev == b.folder.st_dev && a.folder.st_ino == b.folder.st_ino
           && a.name == b.name;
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
    const bool exists = ::stat(nativePath.constData(), &target) == 0;
    const Place place = placeOf(nativePath);
    QMutexLocker lock(&registry().mutex);
    for (const QByteArray &path : std::as_const(registry().paths)) {
        for (const char *suffix : {"", "-journal", "-wal", "-shm"}) {
            if ((exists && sameFile(target, path + suffix)) || samePlace(place, placeOf(path + suffix)))
                return true;
        }
    }
    return false;
}

} // namespace files
