#include "platform/soap/SoapRegistries.h"

#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>
#include <memory>

namespace soap {

namespace {

QMutex g_mutex;
std::unique_ptr<TInvokableClassRegistry> g_invokable;
std::unique_ptr<TRemotableTypeRegistry> g_remotable;
std::atomic<quint64> g_sequence{0};

}

TInvokableClassRegistry &InvRegistry()
{
    QMutexLocker lock(&g_mutex);
    if (!g_invokable)
        g_invokable = std::make_unique<TInvokableClassRegistry>();
    return *g_invokable;
}

TRemotableTypeRegistry &RemTypeRegistry()
{
    QMutexLocker lock(&g_mutex);
    if (!g_remotable)
        g_remotable = std::make_unique<TRemotableTypeRegistry>();
    return *g_remotable;
}

bool SoapRegistriesExist()
{
    QMutexLocker lock(&g_mutex);
    return g_invokable || g_remotable;
}

void ReleaseSoapRegistries()
{
    QMutexLocker lock(&g_mutex);
    g_invokable.reset();
    g_remotable.reset();
}

quint64 nextRegistrationSequence()
{
    return ++g_sequence;
}

}
