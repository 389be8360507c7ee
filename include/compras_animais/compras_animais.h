/*
 * The C interface of libcompras_animais.so, the purchase-summary report module of the ERP.
 *
 * A host loads the module (dlopen, or links it), hands it its open database session with
 * DBSync, then calls the entry points below. Every entry point catches its own failures:
 * none lets an exception or a signal of its own escape, a failure is a non-zero status and
 * its text (UTF-8) is read with LibLastError.
 *
 * Each entry point has a function type, COMPRAS_<NAME>_FN, so that a host that finds it with
 * dlsym casts to the one signature written here:
 *
 *     COMPRAS_LIBEXIT_FN *libExit = (COMPRAS_LIBEXIT_FN *)dlsym(module, "LibExit");
 *
 * Plain C99; dates are text DD/MM/YYYY; file names are the file system's bytes.
 */
#ifndef COMPRAS_ANIMAIS_H
#define COMPRAS_ANIMAIS_H

#include <stdint.h>

/* The interface's version: the major number changes when a signature or a status does. */
#define COMPRAS_ANIMAIS_VERSION_MAJOR 1
#define COMPRAS_ANIMAIS_VERSION_MINOR 0
#define COMPRAS_ANIMAIS_VERSION_PATCH 0
#define COMPRAS_ANIMAIS_VERSION "1.0.0"

/* Status of every entry point that returns int (LibPesquisa has its own three). */
#define COMPRAS_OK 0
#define COMPRAS_FALHA 1

/* LibPesquisa: a row was confirmed / nothing was chosen / the call itself failed. */
#define COMPRAS_PESQUISA_ESCOLHIDO 0
#define COMPRAS_PESQUISA_NADA 1
#define COMPRAS_PESQUISA_FALHA 2

/* The module compiles with COMPRAS_ANIMAIS_BUILD and exports exactly these names. */
#if defined(COMPRAS_ANIMAIS_BUILD)
#define COMPRAS_ANIMAIS_API __attribute__((visibility("default")))
#else
#define COMPRAS_ANIMAIS_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The batch exports' progress: called with the text of each step (UTF-8, valid during the
 * call); a non-zero return interrupts the export, which then fails and leaves the previous
 * file as it was. */
typedef int COMPRAS_PROGRESSO(void *context, const char *texto);

/* Hands the module the host's open database session (a handle of the host's session
 * registry); the first call also starts the module up. The two integers are reserved: 0. */
typedef int COMPRAS_DBSYNC_FN(intptr_t reservado, void *handle, intptr_t reservado2);

/* The purchase-summary window. Only the low byte of modal counts: zero opens the window
 * modelessly and returns at once; anything else checks the server's clock, shows it modally
 * and returns when it is closed. Needs a GUI application in the host. */
typedef int COMPRAS_EX_F_RRESUMO_COMPRAS_ANIMAIS_FN(intptr_t reservado, intptr_t modal, intptr_t reservado2);

/* Destroys the module's windows and releases its session; call it before dlclose. */
typedef int COMPRAS_LIBEXIT_FN(intptr_t reservado, intptr_t reservado2, intptr_t reservado3);

/* The text of the failure of the last entry point that returned non-zero; never null. */
typedef const char *COMPRAS_LIBLASTERROR_FN(void);

/* The summary of the session's working company for a period, as PDF; the number of pages
 * written goes to *pages when pages is not null. The file is replaced whole or not at all. */
typedef int COMPRAS_LIBEXPORTARPDF_FN(const char *file, const char *de, const char *ate, int *pages);

/* The same PDF with the chart of prices per arroba and heads as its last page. */
typedef int COMPRAS_LIBEXPORTARPDFGRAFICO_FN(const char *file, const char *de, const char *ate, int *pages);

/* The summary's rows as a workbook (.xlsx). */
typedef int COMPRAS_LIBEXPORTARXLSX_FN(const char *file, const char *de, const char *ate);

/* The workbook that reads like the printed summary (titles, date totals, summary by sex,
 * numbers as printed) with its chart sheet. */
typedef int COMPRAS_LIBEXPORTARXLSXIMPRESSO_FN(const char *file, const char *de, const char *ate);

/* The export dialog for the summary of a period; returns when the user closes it. Failures
 * inside the dialog go to the module's error window; a failure to open it is the status. */
typedef int COMPRAS_LIBEXPORTARRELATORIO_FN(const char *de, const char *ate);

/* Installs the batch exports' progress callback; a null callback removes it. */
typedef int COMPRAS_LIBPROGRESSO_FN(COMPRAS_PROGRESSO *callback, void *context);

/* The web-service registries as tab-separated lines (UTF-8), valid until the next call;
 * null on failure, with the text in LibLastError. Needs no DBSync. */
typedef const char *COMPRAS_LIBCATALOGLISTING_FN(void);

/* A lookup as the ERP's other windows open it: on COMPRAS_PESQUISA_ESCOLHIDO, *valor holds
 * the value of column campo of the confirmed row (UTF-8, valid until the next call). */
typedef int COMPRAS_LIBPESQUISA_FN(const char *sql, int campo, int busca, const char *ordem, const char **valor);

/* Raises a database failure with that text inside the module's guarded handling, as a
 * window's handler would: the error window words it. */
typedef int COMPRAS_LIBFALHA_FN(const char *texto);

COMPRAS_ANIMAIS_API COMPRAS_DBSYNC_FN DBSync;
COMPRAS_ANIMAIS_API COMPRAS_EX_F_RRESUMO_COMPRAS_ANIMAIS_FN Ex_F_RResumo_Compras_Animais;
COMPRAS_ANIMAIS_API COMPRAS_LIBEXIT_FN LibExit;
COMPRAS_ANIMAIS_API COMPRAS_LIBLASTERROR_FN LibLastError;
COMPRAS_ANIMAIS_API COMPRAS_LIBEXPORTARPDF_FN LibExportarPdf;
COMPRAS_ANIMAIS_API COMPRAS_LIBEXPORTARPDFGRAFICO_FN LibExportarPdfGrafico;
COMPRAS_ANIMAIS_API COMPRAS_LIBEXPORTARXLSX_FN LibExportarXlsx;
COMPRAS_ANIMAIS_API COMPRAS_LIBEXPORTARXLSXIMPRESSO_FN LibExportarXlsxImpresso;
COMPRAS_ANIMAIS_API COMPRAS_LIBEXPORTARRELATORIO_FN LibExportarRelatorio;
COMPRAS_ANIMAIS_API COMPRAS_LIBPROGRESSO_FN LibProgresso;
COMPRAS_ANIMAIS_API COMPRAS_LIBCATALOGLISTING_FN LibCatalogListing;
COMPRAS_ANIMAIS_API COMPRAS_LIBPESQUISA_FN LibPesquisa;
COMPRAS_ANIMAIS_API COMPRAS_LIBFALHA_FN LibFalha;

#ifdef __cplusplus
}
#endif

#endif /* COMPRAS_ANIMAIS_H */
