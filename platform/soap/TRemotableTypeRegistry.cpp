/*
 * Files type descriptions under XML names and finds them again by type or by namespace and name.
 * The constructor registers the schema scalars first; later registrations check the description's
 * kind and then share add, which drops repeats. Entries sit in a list in registration order, and a
 * hash maps each type to its positions there, which stay valid because entries are only appended.
 * Lookups lock the same mutex as registrations and return copies. External property names live in
 * a separate list under that mutex.
 */
#include "platform/soap/TRemotableTypeRegistry.h"

#include "platform/soap/SoapRegistries.h"

#include <QMutexLocker>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace soap {

namespace {

TypeInfo schemaScalar(const char *xmlName, ValueKind kind)
{
    TypeInfo t;
    t.name = QString::fromLatin1(xmlName);
    t.kind = TypeKind::Scalar;
    t.elementKind = kind;
    return t;
}

// The schema's own types, known to the runtime before any unit registers anything.
const std::array<TypeInfo, 14> &schemaScalars()
{
    // Entries keep the addresses of these elements, so the array is static and handed out by
    // reference. "byte" and "short" share Int16 yet stay separate types, since each has its own
    // description.
    static const std::array<TypeInfo, 14> scalars{
        schemaScalar("string", ValueKind::Text),       schemaScalar("boolean", ValueKind::Boolean),
        schemaScalar("byte", ValueKind::Int16),        schemaScalar("unsignedByte", ValueKind::UInt8),
        schemaScalar("short", ValueKind::Int16),       schemaScalar("int", ValueKind::Int32),
        schemaScalar("long", ValueKind::Int64),        schemaScalar("float", ValueKind::Double),
        schemaScalar("double", ValueKind::Double),     schemaScalar("decimal", ValueKind::Decimal),
        schemaScalar("dateTime", ValueKind::DateTime), schemaScalar("anyType", ValueKind::Variant),
        schemaScalar("base64Binary", ValueKind::Text), schemaScalar("anyURI", ValueKind::Text),
    };
    return scalars;
}

} // namespace

QString RemotableTypeEntry::xmlName() const
{
    return extName.isEmpty() ? name : extName;
}

TRemotableTypeRegistry::TRemotableTypeRegistry()
{
    registerSchemaScalars();
}

QString TRemotableTypeRegistry::xmlSchemaNamespace()
{
    return QStringLiteral("http://www.w3.org/2001/XMLSchema");
}

void TRemotableTypeRegistry::registerSchemaScalars()
{
    // The loop variable must be a reference: add stores &t, and the address of a per-iteration
    // copy would dangle.
    for (const TypeInfo &t : schemaScalars())
        add(&t, xmlSchemaNamespace(), t.name, {}, true, MultiRefOption::ocDefault);
}

void TRemotableTypeRegistry::RegisterXSClass(const TypeInfo *AClass, const QString &URI, const QString &Name,
                                             const QString &ExtName, bool IsScalar, MultiRefOption MultiRefOpt)
{
    if (!AClass || AClass->kind != TypeKind::Class)
        throw std::invalid_argument("RegisterXSClass needs a class description");
    add(AClass, URI, Name, ExtName, IsScalar, MultiRefOpt);
}

void TRemotableTypeRegistry::RegisterXSInfo(const TypeInfo *Info, const QString &URI, const QString &Name,
                                            const QString &ExtName)
{
    // Refuses only null and class descriptions; all other kinds are filed as non-scalar with the
    // default multi-reference option.
    if (!Info || Info->kind == TypeKind::Class)
        throw std::invalid_argument("RegisterXSInfo takes arrays, enumerations and aliases");
    add(Info, URI, Name, ExtName, false, MultiRefOption::ocDefault);
}

void TRemotableTypeRegistry::add(const TypeInfo *type, const QString &uri, const QString &name, const QString &extName,
                                 bool isScalar, MultiRefOption multiRef)
{
    // An empty name falls back to the description's own, so registering once without a name and
    // once with that same name counts as a repeat.
    const QString registered = name.isEmpty() ? type->name : name;
    QMutexLocker lock(&m_mutex);
    // Equal keys are adjacent in a QMultiHash, so the walk stops at the first other key. A type
    // may be filed again under a new name, but the same name with another URI or external name is
    // ignored: the first registration wins.
    for (auto it = m_entriesByType.constFind(type); it != m_entriesByType.cend() && it.key() == type; ++it) {
        if (m_entries.at(it.value()).name == registered)
            return;
    }
    // The size before the append is the new entry's index, so this must come first. With the 14
    // schema scalars at 0 to 13, the next type gets 14.
    m_entriesByType.insert(type, m_entries.size());
    m_entries.append({type, uri, registered, extName, isScalar, multiRef, nextRegistrationSequence()});
}

void TRemotableTypeRegistry::RegisterExternalPropName(const TypeInfo *Info, const QString &InternalName,
                                                      const QString &ExternalName)
{
    if (!Info)
        throw std::invalid_argument("RegisterExternalPropName needs a type description");
    QMutexLocker lock(&m_mutex);
    // Only an exact repeat is dropped. A second external name for the same property is stored,
    // though externalPropName still returns the first.
    for (const ExternalPropNameEntry &e : std::as_const(m_propNames)) {
        if (e.type == Info && e.internalName == InternalName && e.externalName == ExternalName)
            return;
    }
    m_propNames.append({Info, InternalName, ExternalName, nextRegistrationSequence()});
}

QList<RemotableTypeEntry> TRemotableTypeRegistry::entries() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries;
}

QList<RemotableTypeEntry> TRemotableTypeRegistry::entriesOf(const TypeInfo *type) const
{
    QMutexLocker lock(&m_mutex);
    QList<qsizetype> positions = m_entriesByType.values(type);
    // QMultiHash returns the latest insertion first; sorting the positions restores registration
    // order.
    std::sort(positions.begin(), positions.end());
    QList<RemotableTypeEntry> found;
    for (qsizetype i : positions)
        found.append(m_entries.at(i));
    return found;
}

QList<RemotableTypeEntry> TRemotableTypeRegistry::entriesAt(const QString &uri, const QString &xmlName) const
{
    QMutexLocker lock(&m_mutex);
    QList<RemotableTypeEntry> found;
    for (const RemotableTypeEntry &e : m_entries) {
        if (e.uri == uri && e.xmlName() == xmlName)
            found.append(e);
    }
    return found;
}

const TypeInfo *TRemotableTypeRegistry::findType(const QString &uri, const QString &xmlName) const
{
    // entriesAt takes the lock itself, and QMutex is not recursive, so locking here as well would
    // deadlock. The returned pointer outlives the copied list because it refers to the registered
    // description.
    const QList<RemotableTypeEntry> found = entriesAt(uri, xmlName);
    return found.isEmpty() ? nullptr : found.first().type;
}

QList<ExternalPropNameEntry> TRemotableTypeRegistry::externalPropNames() const
{
    QMutexLocker lock(&m_mutex);
    return m_propNames;
}

QString TRemotableTypeRegistry::externalPropName(const TypeInfo *type, const QString &internalName) const
{
    QMutexLocker lock(&m_mutex);
    for (const ExternalPropNameEntry &e : m_propNames) {
        if (e.type == type && e.internalName == internalName)
            return e.externalName;
    }
    return {};
}

int TRemotableTypeRegistry::count() const
{
    QMutexLocker lock(&m_mutex);
    // Counts entries, not distinct types: a type filed under two names adds two, and a new
    // registry already holds 14.
    return int(m_entries.size());
}

} // namespace soap
