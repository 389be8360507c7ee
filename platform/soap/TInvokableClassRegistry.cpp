/*
 * Keeps a list of registered interfaces, each identified by the address of its description.
 * RegisterInterface has to come first: the other registration calls add to an existing entry and
 * throw when there is none. One mutex guards the list, and the readers hand out copies, so a
 * caller can use a result without the lock. Entries keep the description pointer, which must stay
 * valid as long as the registry is used.
 */
#include "platform/soap/TInvokableClassRegistry.h"

#include "platform/soap/SoapRegistries.h"

#include <QMutexLocker>

#include <stdexcept>

namespace soap {

void TInvokableClassRegistry::RegisterInterface(const InterfaceInfo *Info, const QString &Namespace,
                                                const QString &WSDLEncoding, const QString &Doc, const QString &ExtName)
{
    if (!Info)
        throw std::invalid_argument("RegisterInterface needs an interface description");
    QMutexLocker lock(&m_mutex);
    // Registering a description again changes nothing: the namespace and the other details of the
    // first call stay.
    for (const InvokableInterfaceEntry &e : std::as_const(m_interfaces)) {
        if (e.info == Info)
            return;
    }
    InvokableInterfaceEntry entry;
    entry.info = Info;
    entry.nameSpace = Namespace;
    entry.wsdlEncoding = WSDLEncoding;
    entry.doc = Doc;
    entry.extName = ExtName;
    // Taken after the duplicate check, so a repeated registration uses up no number.
    entry.sequence = nextRegistrationSequence();
    m_interfaces.append(entry);
}

// The caller must hold m_mutex, and may use the reference only while holding it, since a later
// append can move the entries.
InvokableInterfaceEntry &TInvokableClassRegistry::entryFor(const InterfaceInfo *info)
{
    for (InvokableInterfaceEntry &e : m_interfaces) {
        if (e.info == info)
            return e;
    }
    // Information about an interface nobody registered would be unreachable: refuse it loudly.
    throw std::invalid_argument("interface not registered");
}

void TInvokableClassRegistry::RegisterDefaultSOAPAction(const InterfaceInfo *Info, const QString &DefSOAPAction)
{
    QMutexLocker lock(&m_mutex);
    entryFor(Info).defaultSoapAction = DefSOAPAction;
}

void TInvokableClassRegistry::RegisterInvokeOptions(const InterfaceInfo *Info, InvokeOption InvokeOption)
{
    QMutexLocker lock(&m_mutex);
    InvokableInterfaceEntry &e = entryFor(Info);
    e.hasInvokeOption = true;
    e.invokeOption = InvokeOption;
}

void TInvokableClassRegistry::RegisterMethodInfo(const InterfaceInfo *Info, const QString &InternalName,
                                                 const QString &ExternalName, const QString &ReturnName, int XMLOptions)
{
    QMutexLocker lock(&m_mutex);
    entryFor(Info).methods.append({InternalName, ExternalName, ReturnName, XMLOptions});
}

// MethodName is not matched against the registered methods, so RegisterMethodInfo may come before
// or after.
void TInvokableClassRegistry::RegisterParamInfo(const InterfaceInfo *Info, const QString &MethodName,
                                                const QString &InternalParamName, const QString &ExternalParamName,
                                                const QString &Namespace, int XMLOptions)
{
    QMutexLocker lock(&m_mutex);
    entryFor(Info).params.append({MethodName, InternalParamName, ExternalParamName, Namespace, XMLOptions});
}

QList<InvokableInterfaceEntry> TInvokableClassRegistry::interfaces() const
{
    QMutexLocker lock(&m_mutex);
    return m_interfaces;
}

// When nothing matches, *entry is left untouched.
bool TInvokableClassRegistry::find(const InterfaceInfo *info, InvokableInterfaceEntry *entry) const
{
    QMutexLocker lock(&m_mutex);
    for (const InvokableInterfaceEntry &e : m_interfaces) {
        if (e.info == info) {
            *entry = e;
            return true;
        }
    }
    return false;
}

// Names are compared case-sensitively, and of several interfaces with the same name the first
// registered is returned.
bool TInvokableClassRegistry::findByName(const QString &name, InvokableInterfaceEntry *entry) const
{
    QMutexLocker lock(&m_mutex);
    for (const InvokableInterfaceEntry &e : m_interfaces) {
        if (e.info->name == name) {
            *entry = e;
            return true;
        }
    }
    return false;
}

int TInvokableClassRegistry::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_interfaces.size());
}

} // namespace soap
