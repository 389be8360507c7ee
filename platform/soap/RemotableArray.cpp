/*
 * Holds the elements of an array in one of two lists, chosen by the element kind of its type:
 * owned objects or plain variants. Both append overloads check the element kind before storing, so
 * the list not in use stays empty. The type description is kept by reference and must outlive the
 * array.
 */
#include "platform/soap/RemotableArray.h"

#include "platform/soap/RemotableRecord.h"

#include <stdexcept>

namespace soap {

RemotableArray::RemotableArray(const TypeInfo &arrayType) : m_type(arrayType)
{
    if (arrayType.kind != TypeKind::Array)
        throw std::invalid_argument("not an array type: " + arrayType.name.toStdString());
}

RemotableArray::~RemotableArray()
{
    // The standard leaves open the order in which a vector destroys its elements, hence the
    // explicit loop.
    for (std::unique_ptr<TRemotable> &element : m_objects)
        element.reset();
}

const TypeInfo &RemotableArray::typeInfo() const
{
    return m_type;
}

int RemotableArray::count() const
{
    return int(m_type.elementKind == ValueKind::Object ? m_objects.size() : m_values.size());
}

void RemotableArray::append(std::unique_ptr<TRemotable> element)
{
    // A null element gives a null cast and is refused below like a wrong type.
    const auto *record = dynamic_cast<const RemotableRecord *>(element.get());
    if (m_type.elementKind != ValueKind::Object || !record || !m_type.elementType
        || !record->typeInfo().derivesFrom(*m_type.elementType))
        throw std::invalid_argument("element does not fit array " + m_type.name.toStdString());
    m_objects.push_back(std::move(element));
}

void RemotableArray::append(const QVariant &value)
{
    if (m_type.elementKind == ValueKind::Object)
        throw std::invalid_argument("array " + m_type.name.toStdString() + " holds objects");
    if (m_type.elementKind == ValueKind::Enumeration && m_type.elementType) {
        bool ok = false;
        const int ordinal = value.toInt(&ok);
        if (!ok || ordinal < 0 || ordinal >= m_type.elementType->values.size())
            throw std::invalid_argument("no such value in " + m_type.elementType->name.toStdString());
    }
    m_values.append(value);
}

TRemotable *RemotableArray::objectAt(int index) const
{
    // A negative index becomes a huge one here, so at() throws std::out_of_range for it too.
    return m_objects.at(std::size_t(index)).get();
}

QVariant RemotableArray::valueAt(int index) const
{
    return m_values.at(index);
}

} // namespace soap
