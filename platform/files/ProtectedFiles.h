#pragma once

#include "platform/files/FilesExport.h"
#include <QByteArray>

namespace files {

// The files of the open database, which no output of the module may replace. The database
// layer adds them as it opens a database and removes them as it closes it.
class COMPRAS_FILES_EXPORT ProtectedFiles {
public:
    static void add(const QByteArray &nativePath);
    static void remove(const QByteArray &nativePath);
    // Whether the file at nativePath (after links) is one of them or one of the companion
    // files SQLite keeps beside them (-journal, -wal, -shm). Compared by device and inode,
    // so hard links and other spellings of the path count too; a companion that does not
    // exist yet counts by its name in the database's folder (nativePath's folder resolved).
    static bool contains(const QByteArray &nativePath);
};

} // namespace files
