// Start-up and release of the module, tied to the library's load and unload.
//
// This object file is linked last (see module/CMakeLists.txt), so its initializer runs after
// every other static initializer of the module's rooms, and its destructor before any of
// their static destructors: start-up and release see fully built statics, whether the
// library is unloaded with dlclose or stays until the process ends.
#include "module/LastError.h"
#include "module/ModuleLifecycle.h"

#include <cstdio>

void initModuleResources(); // generated from the module's rooms

namespace {

struct ModuleStart {
    ModuleStart()
    {
        initModuleResources();
        runEntryPoint([] { ModuleLifecycle::ensureLoaded(); });
    }
    ~ModuleStart()
    {
        // The library is going away: no entry point is left to return a failure to, and an
        // exception leaving a static destructor would end the host's process.
        if (runEntryPoint([] { ModuleLifecycle::unload(); }) != 0) {
            std::fputs("compras_animais: falha ao descarregar o módulo: ", stderr);
            std::fputs(lastErrorUtf8(), stderr);
            std::fputs("\n", stderr);
        }
    }
};

const ModuleStart start;

} // namespace
