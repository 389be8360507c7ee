#pragma once

// libcompras_files.so is built with hidden visibility: what its headers declare is its surface
// for the other rooms, and only that is exported (marked with this macro); helpers inside its
// sources stay private to the library.
#if defined(COMPRAS_FILES_BUILD)
#define COMPRAS_FILES_EXPORT __attribute__((visibility("default")))
#else
#define COMPRAS_FILES_EXPORT
#endif
