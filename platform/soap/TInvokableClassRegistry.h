/*
 * Declares a process-wide table of service interfaces in which every registration call names its
 * interface by the address of an InterfaceInfo. Each entry gathers the interface's own names and
 * settings together with flat lists of its methods and parameters. Readers get copies, by value or
 * through an out-parameter, so no public call hands out a reference into the guarded list.
 */
#pragma once

#include "platform/soap/InterfaceInfo.h"

#include <QList>
#include <QMutex>
#include <QString>

namespace soap {

enum class InvokeOption { ioDefault, ioDocument };

struct MethodInfoEntry {
    QString internalName;
    QString externalName;
    QString returnName;
    int xmlOptions = 0;
};

struct ParamInfoEntry {
    QString methodName;
    QString internalParamName;
    QString externalParamName;
    QString nameSpace;
    int xmlOptions = 0;
};

// Copying an entry copies its strings and lists but shares the InterfaceInfo, which must outlive
// every copy whose info is read.
struct InvokableInterfaceEntry {
    const InterfaceInfo *info = nullptr;
    QString nameSpace;
    QString wsdlEncoding;
    QString doc;
    QString extName;
    QString defaultSoapAction;
    // invokeOption starts as ioDefault, so its value alone cannot tell an explicit ioDefault from
    // an option never given.
    bool hasInvokeOption = false;
    InvokeOption invokeOption = InvokeOption::ioDefault;
    QList<MethodInfoEntry> methods;
    QList<ParamInfoEntry> params;
    quint64 sequence = 0;
};

// Process-wide table of service interfaces and their method and parameter information.
class TInvokableClassRegistry final {
public:
    void RegisterInterface(const InterfaceInfo *Info, const QString &Namespace = {}, const QString &WSDLEncoding = {},
                           const QString &Doc = {}, const QString &ExtName = {});
    void RegisterDefaultSOAPAction(const InterfaceInfo *Info, const QString &DefSOAPAction);
    void RegisterInvokeOptions(const InterfaceInfo *Info, InvokeOption InvokeOption);
    void RegisterMethodInfo(const InterfaceInfo *Info, const QString &InternalName, const QString &ExternalName,
                            const QString &ReturnName, int XMLOptions = 0);
    void RegisterParamInfo(const InterfaceInfo *Info, const QString &MethodName, const QString &InternalParamName,
                           const QString &ExternalParamName, const QString &Namespace, int XMLOptions = 0);

    QList<InvokableInterfaceEntry> interfaces() const;
    // False when the interface is not registered.
    bool find(const InterfaceInfo *info, InvokableInterfaceEntry *entry) const;
    bool findByName(const QString &name, InvokableInterfaceEntry *entry) const;
    int count() const;

private:
    // A reference to a QList element goes stale once the list grows, so don't keep it across
    // another registration.
    InvokableInterfaceEntry &entryFor(const InterfaceInfo *info);

    // Mutable so that the const lookups can lock it too.
    mutable QMutex m_mutex;
    QList<InvokableInterfaceEntry> m_interfaces;
};

} // namespace soap
