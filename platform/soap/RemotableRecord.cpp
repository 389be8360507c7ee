/*
 * Keeps one instance of a class type as a vector of fields that runs parallel to the type's member
 * list. The value accessors turn a member name into an index, check the member's kind and then use
 * the one slot of the field meant for that kind. Setters store only after their checks have
 * passed, and then mark an optional member as specified, which is what isStored looks at. The type
 * description is kept by reference and must outlive the record.
 */
#include "platform/soap/RemotableRecord.h"

#include "platform/soap/TXSDateTime.h"
#include "platform/soap/TXSDecimal.h"

#include <limits>
#include <stdexcept>

namespace soap {

namespace {

// Gives scalar members a typed start value, so reading one that was never set yields 0, false or a
// null string instead of an invalid variant. Variant members, and kinds kept in another slot of
// the field, start invalid.
QVariant zeroValue(const MemberInfo &member)
{
    switch (member.kind) {
    case ValueKind::Text:
    case ValueKind::WideText:
        return QString();
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::UInt8:
    case ValueKind::Enumeration:
        return 0;
    case ValueKind::Int64:
        return qint64(0);
    case ValueKind::Double:
        return 0.0;
    case ValueKind::Boolean:
        return false;
    default:
        return {};
    }
}

// Being noreturn, it lets checkedIndex and checkedScalar end in a call to it without a return
// value.
[[noreturn]] void refuse(const TypeInfo &type, const QString &member, const char *why)
{
    throw std::invalid_argument(type.name.toStdString() + "." + member.toStdString() + ": " + why);
}

bool inRange(qlonglong v, qlonglong lo, qlonglong hi)
{
    return v >= lo && v <= hi;
}

} // namespace

RemotableRecord::RemotableRecord(const TypeInfo &type) : m_type(type)
{
    if (type.kind != TypeKind::Class)
        throw std::invalid_argument("not a class: " + type.name.toStdString());
    const QList<MemberInfo> &members = type.members();
    // Field i belongs to member i from here on; the vector is never resized again, and every
    // lookup by index relies on that pairing.
    m_fields.resize(std::size_t(members.size()));
    for (int i = 0; i < members.size(); ++i)
        m_fields[std::size_t(i)].value = zeroValue(members.at(i));
}

RemotableRecord::~RemotableRecord()
{
    // The order is part of the contract: arrays of objects (elements, then the array), then
    // the object members in member order; the rest goes with the fields.
    const QList<MemberInfo> &members = m_type.members();
    // This needs a pass of its own: in a single loop, an object member declared before an object
    // array would be destroyed ahead of it.
    for (int i = 0; i < members.size(); ++i) {
        if (members.at(i).isObjectArray())
            m_fields[std::size_t(i)].array.reset();
    }
    for (int i = 0; i < members.size(); ++i) {
        if (members.at(i).ownsObject())
            m_fields[std::size_t(i)].object.reset();
    }
}

const TypeInfo &RemotableRecord::typeInfo() const
{
    return m_type;
}

int RemotableRecord::indexOf(const QString &member) const
{
    const int index = m_type.memberIndex(member);
    if (index < 0)
        refuse(m_type, member, "no such member");
    return index;
}

const MemberInfo &RemotableRecord::memberAt(int index) const
{
    return m_type.members().at(index);
}

// Returns the index only if the member's kind is among those listed. This keeps an accessor from
// reading a slot that the member's kind does not use, such as object() on a text member.
int RemotableRecord::checkedIndex(const QString &member, std::initializer_list<ValueKind> kinds) const
{
    const int index = indexOf(member);
    for (ValueKind k : kinds) {
        if (memberAt(index).kind == k)
            return index;
    }
    refuse(m_type, member, "member holds another kind of value");
}

void RemotableRecord::markAssigned(int index)
{
    // Assigning is what makes an optional member present, whatever the value.
    if (memberAt(index).isOptional())
        m_fields[std::size_t(index)].specified = true;
}

QVariant RemotableRecord::value(const QString &member) const
{
    const int index = checkedIndex(member, {ValueKind::Text, ValueKind::WideText, ValueKind::Int16, ValueKind::Int32,
                                            ValueKind::Int64, ValueKind::UInt8, ValueKind::Double, ValueKind::Boolean,
                                            ValueKind::Enumeration, ValueKind::Variant});
    return m_fields[std::size_t(index)].value;
}

// Returns the value in the form the field keeps: integers of up to 32 bits and enumerations as
// int, Int64 as qint64. It throws on a misfit and changes nothing itself.
QVariant RemotableRecord::checkedScalar(const MemberInfo &member, const QVariant &value) const
{
    bool ok = false;
    switch (member.kind) {
    case ValueKind::Text:
    case ValueKind::WideText:
        if (value.typeId() != QMetaType::QString)
            refuse(m_type, member.name, "text expected");
        return value;
    case ValueKind::Int16:
    case ValueKind::Int32:
    case ValueKind::UInt8: {
        const qlonglong v = value.toLongLong(&ok);
        const bool fits = member.kind == ValueKind::Int16 ? inRange(v, -32768, 32767)
                          : member.kind == ValueKind::UInt8
                              ? inRange(v, 0, 255)
                              : inRange(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        // The conversion would parse a string such as "12", so strings are refused by type. For
        // UInt8, 255 passes and 256 is refused.
        if (!ok || !fits || value.typeId() == QMetaType::QString)
            refuse(m_type, member.name, "integer out of range");
        return int(v);
    }
    case ValueKind::Int64: {
        const qlonglong v = value.toLongLong(&ok);
        if (!ok || value.typeId() == QMetaType::QString)
            refuse(m_type, member.name, "integer expected");
        return qint64(v);
    }
    case ValueKind::Double: {
        const double v = value.toDouble(&ok);
        if (!ok || value.typeId() == QMetaType::QString)
            refuse(m_type, member.name, "number expected");
        return v;
    }
    case ValueKind::Boolean:
        if (value.typeId() != QMetaType::Bool)
            refuse(m_type, member.name, "Boolean expected");
        return value;
    case ValueKind::Enumeration: {
        const QStringList &values = member.type->values;
        // A string is taken as a value name, never as a number. With the values A and B, "B" gives
        // 1, while an unknown name gives -1 and fails the range check below. ok is set only for
        // the numeric case, so it is tested only there.
        const int ordinal
            = value.typeId() == QMetaType::QString ? int(values.indexOf(value.toString())) : value.toInt(&ok);
        if ((value.typeId() != QMetaType::QString && !ok) || ordinal < 0 || ordinal >= values.size())
            refuse(m_type, member.name, "no such enumeration value");
        return ordinal;
    }
    case ValueKind::Variant:
        return value;
    // These kinds have setters of their own: setObject, setArray and setXmlDocument.
    default:
        refuse(m_type, member.name, "member holds an object");
    }
}

void RemotableRecord::setValue(const QString &member, const QVariant &value)
{
    const int index = indexOf(member);
    // If the check throws, the old value and the specified flag both stay as they were.
    m_fields[std::size_t(index)].value = checkedScalar(memberAt(index), value);
    markAssigned(index);
}

// The record keeps ownership. The pointer is null until an object is set, and dangles once
// setObject replaces it or the record goes.
TRemotable *RemotableRecord::object(const QString &member) const
{
    const int index = checkedIndex(member, {ValueKind::Object, ValueKind::Decimal, ValueKind::DateTime});
    return m_fields[std::size_t(index)].object.get();
}

// The object is taken by value, so it is destroyed even when it is refused. A null object clears
// the slot, yet still marks an optional member as specified.
void RemotableRecord::setObject(const QString &member, std::unique_ptr<TRemotable> object)
{
    const int index = checkedIndex(member, {ValueKind::Object, ValueKind::Decimal, ValueKind::DateTime});
    const MemberInfo &info = memberAt(index);
    if (object) {
        const auto *record = dynamic_cast<const RemotableRecord *>(object.get());
        const bool fits = info.kind == ValueKind::Decimal ? dynamic_cast<const TXSDecimal *>(object.get()) != nullptr
                          : info.kind == ValueKind::DateTime
                              ? dynamic_cast<const TXSDateTime *>(object.get()) != nullptr
                              : record && record->typeInfo().derivesFrom(*info.type);
        if (!fits)
            refuse(m_type, member, "object of another type");
    }
    m_fields[std::size_t(index)].object = std::move(object);
    markAssigned(index);
}

RemotableArray *RemotableRecord::array(const QString &member) const
{
    const int index = checkedIndex(member, {ValueKind::Array});
    return m_fields[std::size_t(index)].array.get();
}

void RemotableRecord::setArray(const QString &member, std::unique_ptr<RemotableArray> array)
{
    const int index = checkedIndex(member, {ValueKind::Array});
    // Types are compared by address: the array must have been built from the very description the
    // member points to, and a derived or equal-looking one is refused.
    if (array && &array->typeInfo() != memberAt(index).type)
        refuse(m_type, member, "array of another type");
    m_fields[std::size_t(index)].array = std::move(array);
    markAssigned(index);
}

XmlDocumentRef RemotableRecord::xmlDocument(const QString &member) const
{
    const int index = checkedIndex(member, {ValueKind::XmlDocument});
    return m_fields[std::size_t(index)].document;
}

void RemotableRecord::setXmlDocument(const QString &member, const XmlDocumentRef &document)
{
    const int index = checkedIndex(member, {ValueKind::XmlDocument});
    m_fields[std::size_t(index)].document = document;
    markAssigned(index);
}

bool RemotableRecord::hasSpecifiedFlag(const QString &member) const
{
    return memberAt(indexOf(member)).isOptional();
}

// Stays false for a required member even after it is set, because markAssigned raises the flag
// only for optional ones.
bool RemotableRecord::isSpecified(const QString &member) const
{
    return m_fields[std::size_t(indexOf(member))].specified;
}

// For an optional Int32 never set, value() gives 0 and this gives false; after setValue with 0 the
// value is the same but this gives true.
bool RemotableRecord::isStored(const QString &member) const
{
    const int index = indexOf(member);
    return !memberAt(index).isOptional() || m_fields[std::size_t(index)].specified;
}

} // namespace soap
