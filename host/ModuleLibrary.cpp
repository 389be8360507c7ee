/*
 * Loads the module with dlopen and turns its C entry points into C++ calls. Each wrapper looks its
 * function up by name through symbol(), converts the texts to bytes and passes the returned status
 * to check(), which throws with the module's own error text. The listing and the lookup report
 * failure in other ways and are mapped onto that same path. The library stays loaded for the
 * object's lifetime, so pointers obtained from it must not outlive the object.
 */
#include "ModuleLibrary.h"

#include "platform/files/NativeName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstring>
#include <dlfcn.h>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

QString ModuleLibrary::defaultPath()
{
    QString fromEnvironment = qEnvironmentVariable("COMPRAS_MODULE");
    // An empty variable counts as unset.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QString beside = programFolder.filePath(QStringLiteral("libcompras_animais.so"));
#ifdef COMPRAS_MODULE_DIR_FROM_BIN
    // An installed host finds the module in its private library folder.
    if (!QFileInfo::exists(beside))
        return QDir::cleanPath(
            programFolder.filePath(QStringLiteral(COMPRAS_MODULE_DIR_FROM_BIN "/libcompras_animais.so")));
#endif
    // Returned even when no such file exists; the constructor's dlopen then reports the path.
    return beside;
}

ModuleLibrary::ModuleLibrary(const QString &path)
{
    // RTLD_NOW resolves the module's undefined functions here, so a missing one fails the load
    // instead of a later call; RTLD_LOCAL keeps its symbols out of later lookups by other
    // libraries.
    m_library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        fail(QStringLiteral("Não foi possível carregar o módulo %1: %2").arg(path, QString::fromLocal8Bit(dlerror())));
}

ModuleLibrary::~ModuleLibrary()
{
    // Only unloads: libExit() must have run before, while the module's windows and session can
    // still be released.
    if (m_library)
        dlclose(m_library);
}

void *ModuleLibrary::address(const char *name) const
{
    void *address = dlsym(m_library, name);
    if (!address)
        fail(QStringLiteral("O módulo não exporta %1.").arg(QString::fromLatin1(name)));
    return address;
}

void ModuleLibrary::check(int status, const char *entryPoint) const
{
    if (status == COMPRAS_OK)
        return;
    // Read straight after the failed call, because the text belongs to the last entry point that
    // failed.
    auto *lastError = symbol<COMPRAS_LIBLASTERROR_FN>("LibLastError");
    fail(QStringLiteral("%1 falhou: %2").arg(QString::fromLatin1(entryPoint), QString::fromUtf8(lastError())));
}

void ModuleLibrary::dbSync(void *handle)
{
    check(symbol<COMPRAS_DBSYNC_FN>("DBSync")(0, handle, 0), "DBSync");
}

void ModuleLibrary::showReport(bool modal)
{
    check(symbol<COMPRAS_EX_F_RRESUMO_COMPRAS_ANIMAIS_FN>("Ex_F_RResumo_Compras_Animais")(0, modal ? 1 : 0, 0),
          "Ex_F_RResumo_Compras_Animais");
}

int ModuleLibrary::exportPdf(const QString &file, const QString &de, const QString &ate, bool chart)
{
    int pages = 0;
    const char *entryPoint = chart ? "LibExportarPdfGrafico" : "LibExportarPdf";
    // Both names share one signature, so one function type serves. The encoded temporaries live
    // until the call returns.
    check(symbol<COMPRAS_LIBEXPORTARPDF_FN>(entryPoint)(files::encodeName(file).constData(), de.toUtf8().constData(),
                                                        ate.toUtf8().constData(), &pages),
          entryPoint);
    return pages;
}

void ModuleLibrary::exportXlsx(const QString &file, const QString &de, const QString &ate, bool comoImpresso)
{
    const char *entryPoint = comoImpresso ? "LibExportarXlsxImpresso" : "LibExportarXlsx";
    check(symbol<COMPRAS_LIBEXPORTARXLSX_FN>(entryPoint)(files::encodeName(file).constData(), de.toUtf8().constData(),
                                                         ate.toUtf8().constData()),
          entryPoint);
}

void ModuleLibrary::setProgress(Progress callback, void *context)
{
    check(symbol<COMPRAS_LIBPROGRESSO_FN>("LibProgresso")(callback, context), "LibProgresso");
}

QByteArrayView ModuleLibrary::catalogListing()
{
    const char *listing = symbol<COMPRAS_LIBCATALOGLISTING_FN>("LibCatalogListing")();
    // This entry point has no status; null is its failure, so COMPRAS_FALHA is passed to make
    // check() fetch the text and throw.
    if (!listing)
        check(COMPRAS_FALHA, "LibCatalogListing");
    return QByteArrayView(listing, qsizetype(std::strlen(listing)));
}

std::optional<QString> ModuleLibrary::pesquisa(const QString &sql, int campo, int busca, const QString &ordem)
{
    const char *valor = nullptr;
    const int status = symbol<COMPRAS_LIBPESQUISA_FN>("LibPesquisa")(sql.toUtf8().constData(), campo, busca,
                                                                     ordem.toUtf8().constData(), &valor);
    // The lookup's own codes cannot go to check() directly: COMPRAS_PESQUISA_NADA is 1, the same
    // number as COMPRAS_FALHA, and would turn a cancelled lookup into an error.
    if (status == COMPRAS_PESQUISA_FALHA)
        check(COMPRAS_FALHA, "LibPesquisa");
    if (status != COMPRAS_PESQUISA_ESCOLHIDO || !valor)
        return std::nullopt;
    // Copied into a QString because the module's buffer lasts only until its next call.
    return QString::fromUtf8(valor);
}

void ModuleLibrary::falha(const QString &texto)
{
    check(symbol<COMPRAS_LIBFALHA_FN>("LibFalha")(texto.toUtf8().constData()), "LibFalha");
}

void ModuleLibrary::libExit()
{
    check(symbol<COMPRAS_LIBEXIT_FN>("LibExit")(0, 0, 0), "LibExit");
}

void ModuleLibrary::exportarRelatorio(const QString &de, const QString &ate)
{
    check(symbol<COMPRAS_LIBEXPORTARRELATORIO_FN>("LibExportarRelatorio")(de.toUtf8().constData(),
                                                                          ate.toUtf8().constData()),
          "LibExportarRelatorio");
}
