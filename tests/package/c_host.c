/* A host written in C against the installed header only: it loads the module as the ERP
 * does and calls the entry points that need no database. */
#include <compras_animais/compras_animais.h>

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

/* The function types name the declared entry points' own types: comparing pointers of
 * different function types is a constraint violation, an error under -Werror. */
typedef char types_agree[sizeof(&LibCatalogListing == (COMPRAS_LIBCATALOGLISTING_FN *)0)
                         + sizeof(&LibLastError == (COMPRAS_LIBLASTERROR_FN *)0)
                         + sizeof(&LibExit == (COMPRAS_LIBEXIT_FN *)0)
                         + sizeof(&LibProgresso == (COMPRAS_LIBPROGRESSO_FN *)0)];

int main(int argc, char **argv)
{
    void *module;
    COMPRAS_LIBCATALOGLISTING_FN *listing;
    COMPRAS_LIBLASTERROR_FN *lastError;
    COMPRAS_LIBEXIT_FN *libExit;
    const char *text;
    const char *line;
    int lines = 0;

    (void)sizeof(types_agree);
    if (argc != 2) {
        fprintf(stderr, "usage: c_host MODULE\n");
        return 2;
    }
    module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        fprintf(stderr, "dlopen: %s\n", dlerror());
        return 1;
    }
    /* dlsym gives an object pointer; POSIX guarantees it converts to a function pointer. */
    *(void **)&listing = dlsym(module, "LibCatalogListing");
    *(void **)&lastError = dlsym(module, "LibLastError");
    *(void **)&libExit = dlsym(module, "LibExit");
    if (!listing || !lastError || !libExit) {
        fprintf(stderr, "missing entry point\n");
        return 1;
    }
    text = listing();
    if (!text) {
        fprintf(stderr, "LibCatalogListing: %s\n", lastError());
        return 1;
    }
    for (line = text; (line = strchr(line, '\n')) != NULL; ++line)
        ++lines;
    printf("interface %s: %d catalogue lines\n", COMPRAS_ANIMAIS_VERSION, lines);
    if (libExit(0, 0, 0) != COMPRAS_OK) {
        fprintf(stderr, "LibExit: %s\n", lastError());
        return 1;
    }
    dlclose(module);
    return lines > 0 ? 0 : 1;
}
