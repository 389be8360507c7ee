#include "ModuleLifecycle.h"

#include "ModuleGlobals.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/GuardedHandler.h"
#include "errors/TF_Erro.h"
#include "forms/DeDadosParaJSON.h"
#include "report_framework/TF_Print_Form5.h"
#include "forms/TF_PesquisaGlobal.h"
#include "forms/TF_PesquisaGlobal2.h"
#include "forms/TF_PesquisaGlobal5.h"
#include "session/TDataModule_Library.h"
#include "webservices/WebServiceCatalogue.h"

#include <QApplication>
#include <QWidget>

#include <memory>

namespace {

QStringList g_releasedInOrder;
bool g_loaded = false;
QString g_loadFailure; // a failed start-up fails every entry point after it
bool g_released = false;
std::unique_ptr<QApplication> g_ownApplication; // only when the host has none
QWidget *g_owner = nullptr;

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static char name[] = "compras_animais";
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    static char *argv[] = {name, platform, offscreen, nullptr};
    // Without any display a windowing application cannot start: it would end the process.
    static int argc = qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
            && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")
        ? 3
        : 1;
    if (argc == 1)
        argv[1] = nullptr;
    g_ownApplication = std::make_unique<QApplication>(argc, argv);
}

bool hasWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Report windows still open (modeless ones) go before the database module they read from.
void destroyReportWindows()
{
    if (!g_owner)
        return;
    qDeleteAll(g_owner->findChildren<TF_Print_Form5 *>(Qt::FindDirectChildrenOnly));
}

template <typename T>
void release(T *&reference, const char *name)
{
    T *object = reference;
    reference = nullptr;
    delete object;
    if (object)
        g_releasedInOrder.append(QString::fromLatin1(name));
}

} // namespace

QWidget *moduleOwner()
{
    if (!g_owner && hasWidgets()) {
        g_owner = new QWidget;
        g_owner->setObjectName(QStringLiteral("ModuleOwner"));
    }
    return g_owner;
}

void ModuleLifecycle::ensureLoaded()
{
    if (!g_loadFailure.isEmpty())
        throw db::DatabaseError(g_loadFailure);
    if (g_loaded)
        return;
    try {
        load();
    } catch (const db::DatabaseError &e) {
        g_loadFailure = e.text();
        throw;
    } catch (const std::exception &e) {
        g_loadFailure = QString::fromUtf8(e.what());
        throw;
    }
}

void ModuleLifecycle::load()
{
    g_loaded = true;
    // Units first, as a linker would initialise them: the catalogue, then the field map.
    RegisterWebServiceCatalogue();
    InicializarDeDadosParaJSON();
    ensureApplication();
    g_released = false;
    g_releasedInOrder.clear();
    // Every lookup of the module reuses these three instances, hidden until used.
    // A host without a GUI application gets no windows at all: creating one would end its
    // process. The batch exports and DBSync need none.
    if (hasWidgets()) {
        F_PesquisaGlobal = new TF_PesquisaGlobal(moduleOwner());
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(moduleOwner());
        F_PesquisaGlobal5 = new TF_PesquisaGlobal5(moduleOwner());
        F_Erro = new TF_Erro(moduleOwner());
    }
    DataModule_Library = new TDataModule_Library;
}

void ModuleLifecycle::dbSync(db::Handle *handle)
{
    if (!DataModule_Library)
        throw db::DatabaseError(QStringLiteral("O módulo já foi liberado (LibExit)."));
    moduleOwner();
    ui::GuardedHandler::install([](std::exception_ptr failure) {
        if (auto *presenter = static_cast<TF_Erro *>(F_Erro))
            presenter->Translate(nullptr, failure);
    });
    DataModule_Library->DBSync(handle);
}

void ModuleLifecycle::libExit()
{
    destroyReportWindows();
    g_releasedInOrder.clear();
    release(F_PesquisaGlobal, "F_PesquisaGlobal");
    release(F_PesquisaGlobal2, "F_PesquisaGlobal2");
    release(F_PesquisaGlobal5, "F_PesquisaGlobal5");
    release(F_Erro, "F_Erro");
    release(DataModule_Library, "DataModule_Library");
    ui::Glyphs::release();
    // The presenter is gone: failures after this point must not reach it.
    ui::GuardedHandler::uninstall();
    g_released = true;
    // An application the module had to create itself goes with the module's windows.
    if (g_ownApplication) {
        delete g_owner;
        g_owner = nullptr;
        g_ownApplication.reset();
    }
}

void ModuleLifecycle::unload()
{
    if (!g_loaded)
        return;
    // At process exit the host's application may already be gone, and widgets cannot be
    // destroyed without one: then they are left to the process's end.
    const bool applicationAlive = QCoreApplication::instance() != nullptr;
    if (!g_released && applicationAlive)
        libExit();
    if (applicationAlive) {
        delete g_owner; // windows still owned by the module (modeless reports)
        g_owner = nullptr;
    }
    (void)g_ownApplication.release(); // only reached when LibExit never ran: the process is ending
    // Units last, in the reverse order of their start.
    FinalizarDeDadosParaJSON();
    ReleaseWebServiceCatalogue();
    g_loaded = false;
}

QStringList ModuleLifecycle::releasedInOrder()
{
    return g_releasedInOrder;
}

bool ModuleLifecycle::released()
{
    return g_released;
}
