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

// Built on first use, during the start-up, so it outlives the release that runs at unload.
struct LifecycleState {
    QStringList releasedInOrder;
    bool loaded = false;
    QString loadFailure; // a failed start-up fails every entry point after it
    bool released = false;
    std::unique_ptr<QApplication> ownApplication; // only when the host has none
    QWidget *owner = nullptr;
};

LifecycleState &state()
{
    static LifecycleState s;
    return s;
}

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
    state().ownApplication = std::make_unique<QApplication>(argc, argv);
}

bool hasWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

// Report windows still open (modeless ones) go before the database module they read from.
void destroyReportWindows()
{
    if (!state().owner)
        return;
    qDeleteAll(state().owner->findChildren<TF_Print_Form5 *>(Qt::FindDirectChildrenOnly));
}

template <typename T>
void release(T *&reference, const char *name)
{
    T *object = reference;
    reference = nullptr;
    delete object;
    if (object)
        state().releasedInOrder.append(QString::fromLatin1(name));
}

template <typename T>
void release(QPointer<T> &reference, const char *name)
{
    T *object = reference.data();
    release(object, name);
    reference.clear();
}

} // namespace

QWidget *moduleOwner()
{
    if (!state().owner && hasWidgets()) {
        state().owner = new QWidget;
        state().owner->setObjectName(QStringLiteral("ModuleOwner"));
    }
    return state().owner;
}

void ModuleLifecycle::ensureLoaded()
{
    if (!state().loadFailure.isEmpty())
        throw db::DatabaseError(state().loadFailure);
    if (state().loaded)
        return;
    try {
        load();
    } catch (const db::DatabaseError &e) {
        state().loadFailure = e.text();
        throw;
    } catch (const std::exception &e) {
        state().loadFailure = QString::fromUtf8(e.what());
        throw;
    }
}

void ModuleLifecycle::load()
{
    state().loaded = true;
    // Units first, as a linker would initialise them: the catalogue, then the field map.
    RegisterWebServiceCatalogue();
    InicializarDeDadosParaJSON();
    ensureApplication();
    state().released = false;
    state().releasedInOrder.clear();
    // Every lookup of the module reuses these three instances, hidden until used.
    // A host without a GUI application gets no windows at all: creating one would end its
    // process. The batch exports and DBSync need none.
    if (hasWidgets()) {
        F_PesquisaGlobal() = new TF_PesquisaGlobal(moduleOwner());
        F_PesquisaGlobal2() = new TF_PesquisaGlobal2(moduleOwner());
        F_PesquisaGlobal5() = new TF_PesquisaGlobal5(moduleOwner());
        F_Erro() = new TF_Erro(moduleOwner());
    }
    DataModule_Library = new TDataModule_Library;
}

void ModuleLifecycle::dbSync(db::Handle *handle)
{
    if (!DataModule_Library)
        throw db::DatabaseError(QStringLiteral("O módulo já foi liberado (LibExit)."));
    moduleOwner();
    ui::GuardedHandler::install([](std::exception_ptr failure) {
        if (TF_Erro *presenter = F_Erro())
            presenter->Translate(nullptr, failure);
    });
    DataModule_Library->DBSync(handle);
}

void ModuleLifecycle::libExit()
{
    destroyReportWindows();
    state().releasedInOrder.clear();
    release(F_PesquisaGlobal(), "F_PesquisaGlobal");
    release(F_PesquisaGlobal2(), "F_PesquisaGlobal2");
    release(F_PesquisaGlobal5(), "F_PesquisaGlobal5");
    release(F_Erro(), "F_Erro");
    release(DataModule_Library, "DataModule_Library");
    ui::Glyphs::release();
    // The presenter is gone: failures after this point must not reach it.
    ui::GuardedHandler::uninstall();
    state().released = true;
    // An application the module had to create itself goes with the module's windows.
    if (state().ownApplication) {
        delete state().owner;
        state().owner = nullptr;
        state().ownApplication.reset();
    }
}

void ModuleLifecycle::unload()
{
    if (!state().loaded)
        return;
    // At process exit the host's application may already be gone, and widgets cannot be
    // destroyed without one: then they are left to the process's end.
    const bool applicationAlive = QCoreApplication::instance() != nullptr;
    if (!state().released && applicationAlive)
        libExit();
    if (applicationAlive) {
        delete state().owner; // windows still owned by the module (modeless reports)
        state().owner = nullptr;
    }
    (void)state().ownApplication.release(); // only reached when LibExit never ran: the process is ending
    // Units last, in the reverse order of their start.
    FinalizarDeDadosParaJSON();
    ReleaseWebServiceCatalogue();
    state().loaded = false;
}

QStringList ModuleLifecycle::releasedInOrder()
{
    return state().releasedInOrder;
}

bool ModuleLifecycle::released()
{
    return state().released;
}
