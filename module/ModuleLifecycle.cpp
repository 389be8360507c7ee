#include "ModuleLifecycle.h"

#include "ModuleGlobals.h"
#include "platform/db/DatabaseError.h"
#include "platform/files/AttachmentFolder.h"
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

#include <algorithm>
#include <memory>

#include <dlfcn.h>
#include <sys/auxv.h>

namespace {

// Built on first use, during the start-up, so it outlives the release that runs at unload.
struct LifecycleState {
    QStringList releasedInOrder;
    bool loaded = false;
    QString loadFailure; // a failed start-up fails every entry point after it
    bool released = false;
    std::unique_ptr<QApplication> ownApplication; // only when the host has none
    QWidget *owner = nullptr;
    bool windows = false; // the module-wide windows exist (they need a widget application)
};

LifecycleState &state()
{
    static LifecycleState s;
    return s;
}

void makeApplication()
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

// The address range of the code a QObject runs: its virtual table's file.
const void *fileOf(const void *address)
{
    Dl_info info{};
    return ::dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

// True when the module is a library of its own: linked into a program (tests), the program's
// objects share its file and outlive it anyway.
bool moduleIsALibrary()
{
    // The auxiliary vector hands the program headers' address over as an integer.
    // NOLINTNEXTLINE(performance-no-int-to-ptr)
    const void *program = fileOf(reinterpret_cast<const void *>(::getauxval(AT_PHDR)));
    return fileOf(reinterpret_cast<const void *>(&fileOf)) != program;
}

bool runsModuleCode(const QObject *object)
{
    static const void *module = fileOf(reinterpret_cast<const void *>(&fileOf));
    // The first word of a polymorphic object is its virtual table.
    return fileOf(*reinterpret_cast<const void *const *>(object)) == module;
}

bool holdsModuleCode(const QObject *object)
{
    if (runsModuleCode(object))
        return true;
    const QList<QObject *> inside = object->findChildren<QObject *>();
    return std::any_of(inside.begin(), inside.end(), runsModuleCode);
}

// Objects whose release was scheduled (a window released "once control is back in the event
// loop", a single-shot timer whose context went) are released now: after the unload, Qt would
// destroy them when the host's application ends and run code that is gone.
void releaseScheduled()
{
    if (QCoreApplication::instance())
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A top-level window of the module that nobody released (a child dialog left open, a window
// whose scheduled release never ran) would outlive the module in the host's application.
void destroyStrayWindows()
{
    if (!hasWidgets() || !moduleIsALibrary())
        return;
    QList<QPointer<QWidget>> strays;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window != state().owner && holdsModuleCode(window))
            strays.append(window);
    for (const QPointer<QWidget> &window : std::as_const(strays))
        delete window.data();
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

// The four module-wide windows, made once a widget application exists: at load when the host
// already has one, else by the first entry point that needs them.
void ModuleLifecycle::ensureWindows()
{
    if (state().windows || !hasWidgets())
        return;
    state().windows = true;
    // Every lookup of the module reuses these three instances, hidden until used.
    F_PesquisaGlobal() = new TF_PesquisaGlobal(moduleOwner());
    F_PesquisaGlobal2() = new TF_PesquisaGlobal2(moduleOwner());
    F_PesquisaGlobal5() = new TF_PesquisaGlobal5(moduleOwner());
    F_Erro() = new TF_Erro(moduleOwner());
}

void ModuleLifecycle::ensureApplication()
{
    if (state().released)
        return;
    makeApplication();
    ensureWindows();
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
    state().released = false;
    state().releasedInOrder.clear();
    // No application is made at load: a host that makes its own after loading the module
    // would get a second one. A host without a widget application gets no windows here:
    // creating one would end its process. The batch exports and DBSync need none.
    ensureWindows();
    DataModule_Library = new TDataModule_Library;
}

void ModuleLifecycle::dbSync(db::Handle *handle)
{
    if (!DataModule_Library)
        throw db::DatabaseError(QStringLiteral("O módulo já foi liberado (LibExit)."));
    ensureWindows(); // a host that made its application after loading the module
    moduleOwner();
    ui::GuardedHandler::install([](const std::exception_ptr &failure) {
        if (TF_Erro *presenter = F_Erro())
            presenter->Translate(nullptr, failure);
    });
    DataModule_Library->DBSync(handle);
}

void ModuleLifecycle::libExit()
{
    releaseScheduled();
    destroyReportWindows();
    destroyStrayWindows();
    state().releasedInOrder.clear();
    release(F_PesquisaGlobal(), "F_PesquisaGlobal");
    release(F_PesquisaGlobal2(), "F_PesquisaGlobal2");
    release(F_PesquisaGlobal5(), "F_PesquisaGlobal5");
    release(F_Erro(), "F_Erro");
    release(DataModule_Library, "DataModule_Library");
    ui::Glyphs::release();
    // The attachments handed to a mail composer were kept for it until now.
    files::AttachmentFolder::clear();
    // The presenter is gone: failures after this point must not reach it.
    ui::GuardedHandler::uninstall();
    // What the released objects scheduled on their way out goes while the module is loaded.
    releaseScheduled();
    state().windows = false;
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
