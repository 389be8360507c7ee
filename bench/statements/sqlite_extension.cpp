// Loaded by the sqlite3 command-line client (".load") after the ERP files are attached:
// registers ddiv, dround, norva_user, the server's text rules, the session key and the ERP
// routines exactly as the module's database layer does, so the client can run the statements unchanged.
#include "platform/db/SqliteFunctions.h"

#include <sqlite3.h>

#include <cstdlib>

extern "C" int sqlite3_extension_init(sqlite3 *handle, char **, const void *)
{
    const char *user = std::getenv("USER");
    db::registerArithmetic(handle, user ? user : "norva");
    db::registerServerText(handle);
    db::registerSessionKey(handle);
    db::registerErpRoutines(handle);
    return SQLITE_OK;
}

extern "C" int sqlite3_benchsqlitefunctions_init(sqlite3 *handle, char **error, const void *api)
{
    return sqlite3_extension_init(handle, error, api);
}
