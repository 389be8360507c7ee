// The module's C entry points. Each stays a few lines and calls into C++; none lets an
// exception cross the C ABI: a failure is a non-zero status with its text in LibLastError.
#include "LastError.h"
#include "ModuleLifecycle.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"

#include <cstdint>

namespace {

db::Handle *handleOrThrow(void *opaque)
{
    db::Handle *handle = db::Handle::fromOpaque(opaque);
    if (!handle)
        throw db::DatabaseError(QStringLiteral("Handle de banco de dados inválido."));
    return handle;
}

__attribute__((constructor)) void moduleLoaded()
{
    ModuleLifecycle::load();
}

__attribute__((destructor)) void moduleUnloaded()
{
    ModuleLifecycle::unload();
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int DBSync(intptr_t, void *handle, intptr_t)
{
    return runEntryPoint([&] { ModuleLifecycle::dbSync(handleOrThrow(handle)); });
}

__attribute__((visibility("default"))) int LibExit(intptr_t, intptr_t, intptr_t)
{
    return runEntryPoint([] { ModuleLifecycle::libExit(); });
}

__attribute__((visibility("default"))) const char *LibLastError()
{
    return lastErrorUtf8();
}

} // extern "C"
