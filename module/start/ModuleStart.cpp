// Start-up and release of the module, tied to the library's load and unload.
//
// The module has no namespace-scope object that needs a constructor, so nothing it uses is
// half-built when the loader calls moduleStart(), wherever the linker placed this unit.
#include "module/LastError.h"
#include "module/ModuleLifecycle.h"

#include <cstdio>

void initModuleResources(); // generated from the module's rooms

namespace {

// Created at the end of the start-up, so the C++ run-time destroys it before every
// function-local static the start-up created: release still sees them whole, whether the
// library goes with dlclose or stays until the process ends.
struct ModuleRelease {
    ModuleRelease() = default;
    ModuleRelease(const ModuleRelease &) = delete;
    ModuleRelease &operator=(const ModuleRelease &) = delete;
    ~ModuleRelease()
    {
        // No entry point is left to return a failure to, and an exception leaving a static
        // destructor would end the host's process.
        if (runEntryPoint([] { ModuleLifecycle::unload(); }) != 0) {
            std::fputs("compras_animais: falha ao descarregar o módulo: ", stderr);
            std::fputs(lastErrorUtf8(), stderr);
            std::fputs("\n", stderr);
        }
    }
};

__attribute__((constructor)) void moduleStart()
{
    initModuleResources();
    runEntryPoint([] { ModuleLifecycle::ensureLoaded(); });
    static const ModuleRelease release{};
}

} // namespace
