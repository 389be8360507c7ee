#pragma once

#include "platform/soap/TRemotable.h"
#include "platform/soap/TypeInfo.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace soap {

// A dynamic array of one catalogue array type. Object elements are owned and go element by
// element, first to last, before the array itself.
class RemotableArray final : public TRemotable {
public:
    explicit RemotableArray(const TypeInfo &arrayType);
    ~RemotableArray() override;

    const TypeInfo &typeInfo() const;
    int count() const;

    // Throws std::invalid_argument when the element does not fit the array's element type.
    void append(std::unique_ptr<TRemotable> element);
    void append(const QVariant &value);

    TRemotable *objectAt(int index) const;
    QVariant valueAt(int index) const;

private:
    const TypeInfo &m_type;
    std::vector<std::unique_ptr<TRemotable>> m_objects;
    QVariantList m_values;
};

} // namespace soap
