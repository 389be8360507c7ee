#include "ModuleLifecycle.h"

#include "ModuleGlobals.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Handle.h"
#include "platform/ui/GuardedHandler.h"
#include "session/TDataModule_Library.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>

#include <memory>

namespace {

QStringList g_releasedInOrder;
bool g_released = false;
std::unique_ptr<QApplication> g_ownApplication; // only when the host has none
QWidget *g_owner = nullptr;

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "compras_animais";
    static char *argv[] = {name, nullptr};
    g_ownApplication = std::make_unique<QApplication>(argc, argv);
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
    if (!g_owner && qobject_cast<QApplication *>(QCoreApplication::instance())) {
        g_owner = new QWidget;
        g_owner->setObjectName(QStringLiteral("ModuleOwner"));
    }
    return g_owner;
}

void ModuleLifecycle::load()
{
    ensureApplication();
    g_released = false;
    g_releasedInOrder.clear();
    DataModule_Library = new TDataModule_Library;
}

void ModuleLifecycle::dbSync(db::Handle *handle)
{
    if (!DataModule_Library)
        throw db::DatabaseError(QStringLiteral("O módulo já foi liberado (LibExit)."));
    moduleOwner();
    DataModule_Library->DBSync(handle);
}

void ModuleLifecycle::libExit()
{
    g_releasedInOrder.clear();
    release(F_PesquisaGlobal, "F_PesquisaGlobal");
    release(F_PesquisaGlobal2, "F_PesquisaGlobal2");
    release(F_PesquisaGlobal5, "F_PesquisaGlobal5");
    release(F_Erro, "F_Erro");
    release(DataModule_Library, "DataModule_Library");
    // The presenter is gone: failures after this point must not reach it.
    ui::GuardedHandler::uninstall();
    g_released = true;
}

void ModuleLifecycle::unload()
{
    if (!g_released)
        libExit();
    // Windows still owned by the module (modeless reports) go with their owner.
    delete g_owner;
    g_owner = nullptr;
    g_ownApplication.reset();
}

QStringList ModuleLifecycle::releasedInOrder()
{
    return g_releasedInOrder;
}

bool ModuleLifecycle::released()
{
    return g_released;
}
