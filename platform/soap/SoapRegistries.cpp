#include "platform/soap/SoapRegistries.h"

#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace soap {

namespace {

// Plain pointers and a basic mutex: nothing here is torn down by static destruction, so the
// module's release can free the registries whenever it runs, at unload or at process exit.
QBasicMutex g_mutex;
TInvokableClassRegistry *g_invokable = nullptr;
TRemotableTypeRegistry *g_remotable = nullptr;
std::atomic<quint64> g_sequence{0};

} // namespace

TInvokableClassRegistry &InvRegistry()
{
    QMutexLocker lock(&g_mutex);
    if (!g_invokable)
        g_invokable = new TInvokableClassRegistry;
    return *g_invokable;
}

TRemotableTypeRegistry &RemTypeRegistry()
{
    QMutexLocker lock(&g_mutex);
    if (!g_remotable)
        g_remotable = new TRemotableTypeRegistry;
    return *g_remotable;
}

bool SoapRegistriesExist()
{
    QMutexLocker lock(&g_mutex);
    return g_invokable != nullptr || g_remotable != nullptr;
}

void ReleaseSoapRegistries()
{
    QMutexLocker lock(&g_mutex);
    delete g_invokable;
    g_invokable = nullptr;
    delete g_remotable;
    g_remotable = nullptr;
}

quint64 nextRegistrationSequence()
{
    return ++g_sequence;
}

} // namespace soap
