#pragma once

#include "platform/files/FilesExport.h"
#include <QString>

namespace files {

// Where the module offers to put the files it writes for the user (a print to file, an
// export): the desktop's documents folder, as xdg-user-dirs names it ("Documentos" under
// pt_BR), or the home folder on an account that has no such folder, so a name offered there
// can always be written and a file chooser opens there rather than in the process's folder.
class COMPRAS_FILES_EXPORT DocumentsFolder {
public:
    static QString path();
};

} // namespace files
