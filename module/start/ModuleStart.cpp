// Start-up and release of the module, tied to the library's load and unload.
//
// This object file is linked last (see module/CMakeLists.txt), so its initializer runs after
// every other static initializer of the module's rooms, and its destructor before any of
// their static destructors: start-up and release see fully built statics, whether the
// library is unloaded with dlclose or stays until the process ends.
#include "module/LastError.h"
#include "module/ModuleLifecycle.h"

void initModuleResources(); // generated from the module's rooms

namespace {

struct ModuleStart {
    ModuleStart()
    {
        initModuleResources();
        runEntryPoint([] { ModuleLifecycle::ensureLoaded(); });
    }
    ~ModuleStart() { ModuleLifecycle::unload(); }
};

const ModuleStart start;

} // namespace
