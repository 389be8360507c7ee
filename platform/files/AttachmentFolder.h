#pragma once

#include "platform/files/FilesExport.h"

#include <QString>

namespace files {

// A private folder (mode 0700, under the system's temporary folder) for the files the module
// hands to another program that reads them later, such as a mail composer's attachment: they
// must outlive the call that wrote them, so they are removed together when the module ends
// (LibExit), not when the writing function returns.
class COMPRAS_FILES_EXPORT AttachmentFolder {
public:
    // The path for a file of that name in the folder, made on first use; throws
    // std::runtime_error when the folder cannot be made.
    static QString filePath(const QString &name);
    // The folder, or empty when none was made.
    static QString path();
    // Removes the folder and everything in it.
    static void clear();
};

} // namespace files
