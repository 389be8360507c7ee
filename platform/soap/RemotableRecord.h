#pragma once

#include "platform/soap/RemotableArray.h"
#include "platform/soap/TRemotable.h"
#include "platform/soap/TXMLDocument.h"
#include "platform/soap/TypeInfo.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace soap {

// One instance of a catalogue class, laid out by its type description: a field per member,
// and after each optional member its specified flag. Members are addressed by name; a name
// the class does not have, or a value of the wrong kind, throws std::invalid_argument.
class RemotableRecord final : public TRemotable {
public:
    explicit RemotableRecord(const TypeInfo &type);
    ~RemotableRecord() override;

    const TypeInfo &typeInfo() const;

    // Text, numbers, Booleans, enumerations (by ordinal or by value name) and variants.
    QVariant value(const QString &member) const;
    void setValue(const QString &member, const QVariant &value);

    // Nested records, TXSDecimal and TXSDateTime; the record takes ownership.
    TRemotable *object(const QString &member) const;
    void setObject(const QString &member, std::unique_ptr<TRemotable> object);

    RemotableArray *array(const QString &member) const;
    void setArray(const QString &member, std::unique_ptr<RemotableArray> array);

    XmlDocumentRef xmlDocument(const QString &member) const;
    void setXmlDocument(const QString &member, const XmlDocumentRef &document);

    bool hasSpecifiedFlag(const QString &member) const;
    bool isSpecified(const QString &member) const;
    // Whether serialisation writes the member: always for a required one.
    bool isStored(const QString &member) const;

private:
    struct Field {
        QVariant value;
        std::unique_ptr<TRemotable> object;
        std::unique_ptr<RemotableArray> array;
        XmlDocumentRef document;
        bool specified = false;
    };

    int indexOf(const QString &member) const;
    const MemberInfo &memberAt(int index) const;
    int checkedIndex(const QString &member, std::initializer_list<ValueKind> kinds) const;
    void markAssigned(int index);
    QVariant checkedScalar(const MemberInfo &member, const QVariant &value) const;

    const TypeInfo &m_type;
    std::vector<Field> m_fields;
};

} // namespace soap
