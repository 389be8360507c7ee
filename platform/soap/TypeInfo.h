#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace soap {

enum class TypeKind { Scalar, Class, Array, Enumeration, Alias };

// What a member, an array element or a parameter holds.
enum class ValueKind {
    Text,
    WideText,
    Int16,
    Int32,
    Int64,
    UInt8,
    Double,
    Boolean,
    Decimal,
    DateTime,
    Variant,
    XmlDocument,
    Enumeration,
    Object,
    Array,
};

struct TypeInfo;

struct MemberInfo {
    QString name;
    ValueKind kind = ValueKind::Text;
    const TypeInfo *type = nullptr; // the enumeration, class or array a member of those kinds refers to
    int flags = 0;
    QString itemName;

    bool isOptional() const;
    bool ownsObject() const; // nested record, decimal or date-time
    bool isObjectArray() const;
};

// A type description: drives the generic record, and is what the registries file entries under.
struct TypeInfo {
    QString unit; // empty for the built-in schema types
    QString name;
    TypeKind kind = TypeKind::Class;
    const TypeInfo *base = nullptr;          // an element class's type class
    QList<MemberInfo> ownMembers;            // a type class's members, in declaration order
    ValueKind elementKind = ValueKind::Text; // arrays: their elements; aliases and scalars: the value
    const TypeInfo *elementType = nullptr;
    QStringList values; // enumerations, ordinal order

    const QList<MemberInfo> &members() const;
    int memberIndex(const QString &member) const;
    bool derivesFrom(const TypeInfo &other) const;
};

// The listing's word for a scalar kind ("text", "int32", ...); empty for the kinds that name a type.
QString valueKindWord(ValueKind kind);
// The reverse; false when the word is no scalar word.
bool valueKindFromWord(QStringView word, ValueKind *kind);

} // namespace soap
