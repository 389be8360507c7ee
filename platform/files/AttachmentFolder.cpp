/*
 * Keeps the path of one temporary folder in a static string, where empty means none exists;
 * filePath() makes the folder when needed, and after clear() the next call makes a new one.
 */
#include "AttachmentFolder.h"

#include "NativeName.h"
#include "SystemError.h"

#include <QDir>

#include <stdexcept>
#include <stdlib.h>

namespace files {

namespace {

QString &folder()
{
    static QString made;
    return made;
}

} // namespace

QString AttachmentFolder::filePath(const QString &name)
{
    if (folder().isEmpty()) {
        QByteArray pattern = encodeName(QDir(QDir::tempPath()).filePath(QStringLiteral("compras-anexos-XXXXXX")));
        // mkdtemp replaces the six X characters in place, so the pattern then holds the real path.
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error(
                QStringLiteral("Não foi possível criar a pasta temporária: %1").arg(SystemError::last()).toStdString());
        folder() = decodeName(pattern);
    }
    return QDir(folder()).filePath(name);
}

QString AttachmentFolder::path()
{
    return folder();
}

void AttachmentFolder::clear()
{
    if (folder().isEmpty())
        return;
    QDir(folder()).removeRecursively();
    folder().clear();
}

} // namespace files
