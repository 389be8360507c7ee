#pragma once

#include "platform/files/FilesExport.h"
#include <QByteArray>
#include <QString>

namespace files {

// File names as the file system holds them: bytes, not text. Valid UTF-8 decodes as usual;
// every other byte becomes the lone surrogate U+DC80 + byte, so that encodeName() gives the
// very same bytes back. QFile::decodeName turns such a byte into U+FFFD, which names another
// file (or none), so arguments and paths that cross the C ABI go through these two instead.
COMPRAS_FILES_EXPORT QString decodeName(const QByteArray &native);
COMPRAS_FILES_EXPORT QByteArray encodeName(const QString &name);

} // namespace files
