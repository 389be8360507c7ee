/*
 * Answers questions about type descriptions: which members a type has, what it derives from and
 * which word names a scalar kind. Member lookups follow the base chain to its root, while the word
 * functions share one table for both directions.
 */
#include "platform/soap/TypeInfo.h"

#include "platform/soap/MemberFlags.h"

#include <array>
#include <utility>

namespace soap {

namespace {

// Enumeration, Object and Array have no row, so valueKindWord returns an empty string for them.
constexpr std::array<std::pair<ValueKind, const char *>, 12> kWords{{
    {ValueKind::Text, "text"},
    {ValueKind::WideText, "widetext"},
    {ValueKind::Int16, "int16"},
    {ValueKind::Int32, "int32"},
    {ValueKind::Int64, "int64"},
    {ValueKind::UInt8, "uint8"},
    {ValueKind::Double, "double"},
    {ValueKind::Boolean, "boolean"},
    {ValueKind::Decimal, "decimal"},
    {ValueKind::DateTime, "datetime"},
    {ValueKind::Variant, "variant"},
    {ValueKind::XmlDocument, "xmldoc"},
}};

}

bool MemberInfo::isOptional() const
{
    return flags & Optional;
}

bool MemberInfo::ownsObject() const
{
    return kind == ValueKind::Object || kind == ValueKind::Decimal || kind == ValueKind::DateTime;
}

bool MemberInfo::isObjectArray() const
{
    // An array member without a type description counts as no object array instead of
    // dereferencing null.
    return kind == ValueKind::Array && type && type->elementKind == ValueKind::Object;
}

const QList<MemberInfo> &TypeInfo::members() const
{
    // An element class adds nothing: it is its type class on the wire.
    return base ? base->members() : ownMembers;
}

int TypeInfo::memberIndex(const QString &member) const
{
    // The index refers to members(), so for a type with a base it is a position in the root's
    // list, not in ownMembers.
    const QList<MemberInfo> &list = members();
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i).name == member)
            return i;
    }
    return -1;
}

bool TypeInfo::derivesFrom(const TypeInfo &other) const
{
    // Starts at the type itself, so every type derives from itself; the comparison is by address.
    for (const TypeInfo *t = this; t; t = t->base) {
        if (t == &other)
            return true;
    }
    return false;
}

QString valueKindWord(ValueKind kind)
{
    for (const auto &[k, word] : kWords) {
        if (k == kind)
            return QString::fromLatin1(word);
    }
    return {};
}

// Matching is case-sensitive, and *kind is left untouched when no word fits.
bool valueKindFromWord(QStringView word, ValueKind *kind)
{
    for (const auto &[k, w] : kWords) {
        if (word == QLatin1String(w)) {
            *kind = k;
            return true;
        }
    }
    return false;
}

} // namespace soap
