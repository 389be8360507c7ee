// The module's C entry points. Each stays a few lines and calls into C++; none lets an
// exception cross the C ABI: a failure is a non-zero status with its text in LibLastError.
#include "BatchExports.h"
#include "BatchProgress.h"
#include "LastError.h"
#include "ModuleLifecycle.h"
#include "ReportRequest.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/files/NativeName.h"

#include "webservices/WebServiceCatalogue.h"

#include <QByteArray>
#include <compras_animais/compras_animais.h>
#include <QString>
#include <cstdint>

namespace {

db::Handle *handleOrThrow(void *opaque)
{
    db::Handle *handle = db::Handle::fromOpaque(opaque);
    if (!handle)
        throw db::DatabaseError(QStringLiteral("Handle de banco de dados inválido."));
    return handle;
}

} // namespace

extern "C" {

// Declared, exported and documented in compras_animais.h; a definition that differs from
// its declaration there does not compile (one C name, one signature).

int DBSync(intptr_t, void *handle, intptr_t)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        ModuleLifecycle::dbSync(handleOrThrow(handle));
    });
}

// The purchase-summary window. Only the low byte of the flag counts: zero opens the window
// modelessly and returns at once; anything else checks the clocks, shows it modally and
// returns when it is closed.
int Ex_F_RResumo_Compras_Animais(intptr_t, intptr_t modal, intptr_t)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        ModuleLifecycle::ensureApplication();
        ReportRequest::abrirResumoComprasAnimais((modal & 0xFF) != 0);
    });
}

int LibExit(intptr_t, intptr_t, intptr_t)
{
    return runEntryPoint([] {
        ModuleLifecycle::ensureLoaded();
        ModuleLifecycle::libExit();
    });
}

// Batch additions: the summary of the session's working company for a period (DD/MM/YYYY).
// The file name is the file system's bytes, not necessarily UTF-8.
// The number of pages written goes to *pages when given; the host decides what to print.
int LibExportarPdf(const char *file, const char *de, const char *ate, int *pages)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        ModuleLifecycle::ensureApplication(); // text is laid out with the GUI layer's fonts
        const int written
            = BatchExports::exportarPdf(files::decodeName(file), QString::fromUtf8(de), QString::fromUtf8(ate));
        if (pages)
            *pages = written;
    });
}

int LibExportarXlsx(const char *file, const char *de, const char *ate)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        BatchExports::exportarXlsx(files::decodeName(file), QString::fromUtf8(de), QString::fromUtf8(ate));
    });
}

// The summary's PDF with the chart of its prices per arroba and heads as the last page.
int LibExportarPdfGrafico(const char *file, const char *de, const char *ate, int *pages)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        const int written
            = BatchExports::exportarPdf(files::decodeName(file), QString::fromUtf8(de), QString::fromUtf8(ate), true);
        if (pages)
            *pages = written;
    });
}

// The workbook that reads like the printed summary (titles, date totals, summary by sex,
// numbers as printed) with its chart sheet; the described workbook stays LibExportarXlsx.
int LibExportarXlsxImpresso(const char *file, const char *de, const char *ate)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        BatchExports::exportarXlsxComoImpresso(files::decodeName(file), QString::fromUtf8(de), QString::fromUtf8(ate));
    });
}

// The progress of the batch exports: the callback receives the text of each step (UTF-8,
// valid during the call) and returns non-zero to interrupt the export, which then fails and
// leaves the previous file as it was. Null removes it.
int LibProgresso(COMPRAS_PROGRESSO *callback, void *context)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        BatchProgress::install(callback, context);
    });
}

// The export dialog for the summary of the session's working company and a period
// (DD/MM/YYYY); returns when the user closes it. Failures inside the dialog go to the error
// presenter; a failure to open it is the status.
int LibExportarRelatorio(const char *de, const char *ate)
{
    return runEntryPoint([&] {
        ModuleLifecycle::ensureLoaded();
        ModuleLifecycle::ensureApplication();
        BatchExports::exportarRelatorio(QString::fromUtf8(de), QString::fromUtf8(ate));
    });
}

// The web-service registries as tab-separated lines; valid until the next call. Null on
// failure, with the text in LibLastError.
const char *LibCatalogListing()
{
    static QByteArray listing;
    const int status = runEntryPoint([] {
        ModuleLifecycle::ensureLoaded();
        listing = WebServiceCatalogueListingUtf8();
    });
    return status == 0 ? listing.constData() : nullptr;
}

const char *LibLastError()
{
    return lastErrorUtf8();
}

} // extern "C"
