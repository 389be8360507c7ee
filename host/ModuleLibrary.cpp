#include "ModuleLibrary.h"

#include "platform/files/NativeName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <stdexcept>

namespace {

using EntryPoint = int (*)(intptr_t, intptr_t, intptr_t);
using HandleEntryPoint = int (*)(intptr_t, void *, intptr_t);
// Batch exports: the company is the session's working company; dates are DD/MM/YYYY.
using ExportEntryPoint = int (*)(const char *file, const char *de, const char *ate);
using PdfEntryPoint = int (*)(const char *file, const char *de, const char *ate, int *pages);
using TextEntryPoint = const char *(*)();

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

} // namespace

QString ModuleLibrary::defaultPath()
{
    const QString fromEnvironment = qEnvironmentVariable("COMPRAS_MODULE");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString beside = programFolder.filePath(QStringLiteral("libcompras_animais.so"));
#ifdef COMPRAS_MODULE_DIR_FROM_BIN
    // An installed host finds the module in its private library folder.
    if (!QFileInfo::exists(beside))
        return QDir::cleanPath(
            programFolder.filePath(QStringLiteral(COMPRAS_MODULE_DIR_FROM_BIN "/libcompras_animais.so")));
#endif
    return beside;
}

ModuleLibrary::ModuleLibrary(const QString &path)
{
    m_library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        fail(QStringLiteral("Não foi possível carregar o módulo %1: %2").arg(path, QString::fromLocal8Bit(dlerror())));
}

ModuleLibrary::~ModuleLibrary()
{
    if (m_library)
        dlclose(m_library);
}

void *ModuleLibrary::symbol(const char *name) const
{
    void *address = dlsym(m_library, name);
    if (!address)
        fail(QStringLiteral("O módulo não exporta %1.").arg(QString::fromLatin1(name)));
    return address;
}

void ModuleLibrary::check(int status, const char *entryPoint) const
{
    if (status == 0)
        return;
    auto lastError = reinterpret_cast<TextEntryPoint>(symbol("LibLastError"));
    fail(QStringLiteral("%1 falhou: %2").arg(QString::fromLatin1(entryPoint), QString::fromUtf8(lastError())));
}

void ModuleLibrary::dbSync(void *handle)
{
    check(reinterpret_cast<HandleEntryPoint>(symbol("DBSync"))(0, handle, 0), "DBSync");
}

void ModuleLibrary::showReport(bool modal)
{
    check(reinterpret_cast<EntryPoint>(symbol("Ex_F_RResumo_Compras_Animais"))(0, modal ? 1 : 0, 0),
          "Ex_F_RResumo_Compras_Animais");
}

int ModuleLibrary::exportPdf(const QString &file, const QString &de, const QString &ate, bool chart)
{
    int pages = 0;
    const char *entryPoint = chart ? "LibExportarPdfGrafico" : "LibExportarPdf";
    check(reinterpret_cast<PdfEntryPoint>(symbol(entryPoint))(
              files::encodeName(file).constData(), de.toUtf8().constData(), ate.toUtf8().constData(), &pages),
          entryPoint);
    return pages;
}

void ModuleLibrary::exportXlsx(const QString &file, const QString &de, const QString &ate, bool comoImpresso)
{
    const char *entryPoint = comoImpresso ? "LibExportarXlsxImpresso" : "LibExportarXlsx";
    check(reinterpret_cast<ExportEntryPoint>(symbol(entryPoint))(files::encodeName(file).constData(),
                                                                 de.toUtf8().constData(), ate.toUtf8().constData()),
          entryPoint);
}

void ModuleLibrary::setProgress(Progress callback, void *context)
{
    using ProgressEntryPoint = int (*)(Progress, void *);
    check(reinterpret_cast<ProgressEntryPoint>(symbol("LibProgresso"))(callback, context), "LibProgresso");
}

QByteArray ModuleLibrary::catalogListing()
{
    const char *listing = reinterpret_cast<TextEntryPoint>(symbol("LibCatalogListing"))();
    if (!listing)
        check(1, "LibCatalogListing");
    return QByteArray(listing);
}

std::optional<QString> ModuleLibrary::pesquisa(const QString &sql, int campo, int busca, const QString &ordem)
{
    using LookupEntryPoint = int (*)(const char *, int, int, const char *, const char **);
    const char *valor = nullptr;
    const int status = reinterpret_cast<LookupEntryPoint>(symbol("LibPesquisa"))(sql.toUtf8().constData(), campo, busca,
                                                                                 ordem.toUtf8().constData(), &valor);
    if (status == 2)
        check(1, "LibPesquisa");
    if (status != 0 || !valor)
        return std::nullopt;
    return QString::fromUtf8(valor);
}

void ModuleLibrary::falha(const QString &texto)
{
    using FailureEntryPoint = int (*)(const char *);
    check(reinterpret_cast<FailureEntryPoint>(symbol("LibFalha"))(texto.toUtf8().constData()), "LibFalha");
}

void ModuleLibrary::libExit()
{
    check(reinterpret_cast<EntryPoint>(symbol("LibExit"))(0, 0, 0), "LibExit");
}

void ModuleLibrary::exportarRelatorio(const QString &de, const QString &ate)
{
    using DialogEntryPoint = int (*)(const char *de, const char *ate);
    check(reinterpret_cast<DialogEntryPoint>(symbol("LibExportarRelatorio"))(de.toUtf8().constData(),
                                                                             ate.toUtf8().constData()),
          "LibExportarRelatorio");
}
