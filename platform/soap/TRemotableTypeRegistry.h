/*
 * Declares the table that links type descriptions to their namespaces and XML names, in both
 * directions. Classes enter through one registration call and other kinds through another, and
 * both end in the private add. Types are told apart by address, so two descriptions with equal
 * contents are two types, and each must outlive the registry's use of it.
 */
#pragma once

#include "platform/soap/TypeInfo.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>

namespace soap {

enum class MultiRefOption { ocDefault, ocMultiRef, ocNoMultiRef };

struct RemotableTypeEntry {
    const TypeInfo *type = nullptr;
    QString uri;
    QString name;
    // Empty when no separate external name was given; xmlName then answers with name.
    QString extName;
    bool isScalar = false;
    MultiRefOption multiRef = MultiRefOption::ocDefault;
    quint64 sequence = 0;

    // The XML name the entry answers to: its external name, or its registered name.
    QString xmlName() const;
};

struct ExternalPropNameEntry {
    const TypeInfo *type = nullptr;
    QString internalName;
    QString externalName;
    quint64 sequence = 0;
};

// Process-wide table of remotable types (classes, arrays, enumerations, aliases, schema scalars).
class TRemotableTypeRegistry final {
public:
    TRemotableTypeRegistry();

    // An empty Name means the description's own name. Throws std::invalid_argument for null or a
    // description that is not a class.
    void RegisterXSClass(const TypeInfo *AClass, const QString &URI = {}, const QString &Name = {},
                         const QString &ExtName = {}, bool IsScalar = false,
                         MultiRefOption MultiRefOpt = MultiRefOption::ocDefault);
    void RegisterXSInfo(const TypeInfo *Info, const QString &URI = {}, const QString &Name = {},
                        const QString &ExtName = {});
    void RegisterExternalPropName(const TypeInfo *Info, const QString &InternalName, const QString &ExternalName);

    QList<RemotableTypeEntry> entries() const;
    // Returns one entry per name the type was registered under, oldest first; empty for an unknown
    // type.
    QList<RemotableTypeEntry> entriesOf(const TypeInfo *type) const;
    QList<RemotableTypeEntry> entriesAt(const QString &uri, const QString &xmlName) const;
    // The first type filed under that namespace and XML name, or null.
    const TypeInfo *findType(const QString &uri, const QString &xmlName) const;
    QList<ExternalPropNameEntry> externalPropNames() const;
    // Gives an empty string when no external name is registered for the property.
    QString externalPropName(const TypeInfo *type, const QString &internalName) const;
    int count() const;

    static QString xmlSchemaNamespace();

private:
    // The type must not be null: callers check it first, since its name is read when no other is
    // given.
    void add(const TypeInfo *type, const QString &uri, const QString &name, const QString &extName, bool isScalar,
             MultiRefOption multiRef);
    void registerSchemaScalars();

    mutable QMutex m_mutex;
    QList<RemotableTypeEntry> m_entries;
    QMultiHash<const TypeInfo *, qsizetype> m_entriesByType; // positions in m_entries
    QList<ExternalPropNameEntry> m_propNames;
};

} // namespace soap
