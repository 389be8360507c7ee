#pragma once

// libcompras_db.so is built with hidden visibility: what its headers declare is its surface
// for the module, the host and erpdb, and only that is exported (marked with this macro);
// helpers inside its sources stay private to the library.
#if defined(COMPRAS_DB_BUILD)
#define COMPRAS_DB_EXPORT __attribute__((visibility("default")))
#else
#define COMPRAS_DB_EXPORT
#endif
