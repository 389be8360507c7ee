#pragma once

#include "platform/files/FilesExport.h"
#include <QString>

namespace files {

// The system's own wording of a failure, in the user's language (LC_MESSAGES), as it goes
// after a colon in the module's messages: "Não foi possível gravar o arquivo X: <text>."
class COMPRAS_FILES_EXPORT SystemError {
public:
    static QString text(int number);
    static QString last(); // of errno, read before anything else may change it
};

} // namespace files
