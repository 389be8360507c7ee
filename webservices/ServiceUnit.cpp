/*
 * Turns a unit's tab-separated rows into linked interface and type descriptions, and later
 * registers them. Building takes three passes over one text: readRows records where the fields
 * lie, declare creates the named interfaces and types, and describe fills in their contents and
 * links. registerAll then goes over the same rows again and hands the registries pointers to the
 * descriptions. The passes share m_text, the field offsets and the name maps, so the text must
 * stay unchanged once rows are read. Errors in the rows' structure are thrown during building,
 * before anything is registered.
 */
#include "webservices/ServiceUnit.h"

#include "platform/soap/SoapRegistries.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"
#include "webservices/CatalogueNamespaces.h"

#include <QResource>

#include <stdexcept>

namespace webservices {

using soap::TypeInfo;
using soap::TypeKind;
using soap::ValueKind;

namespace {

enum class RowKind { Interface, Operation, Method, Param, Class, Member, ItemName, Array, Enum, Alias, Unknown };

struct RowShape {
    const char *word;
    RowKind kind;
    int fields; // after the kind word
};

// A row must have exactly the stated number of fields after its word, so later passes can index
// them without further checks. An enum row has 4, at indexes 1 to 4, and 5 counting the word.
// Empty fields count too, so their tabs must be present. Rows store an index into this table.
constexpr RowShape kShapes[] = {
    {"interface", RowKind::Interface, 6}, {"operation", RowKind::Operation, 4}, {"method", RowKind::Method, 4},
    {"param", RowKind::Param, 5},         {"class", RowKind::Class, 4},         {"member", RowKind::Member, 5},
    {"itemname", RowKind::ItemName, 3},   {"array", RowKind::Array, 4},         {"enum", RowKind::Enum, 4},
    {"alias", RowKind::Alias, 3},
};

// The result points into kShapes, which lets readRows turn it into an index by subtraction. An
// unknown word gives null.
const RowShape *shapeOf(QStringView word)
{
    for (const RowShape &s : kShapes) {
        if (word == QLatin1String(s.word))
            return &s;
    }
    return nullptr;
}

} // namespace

ServiceUnit::ServiceUnit(const ServiceUnitSource &source) : m_source(source)
{
    // A compiled form that is absent or unsuitable falls through to the data file. One that is
    // accepted but holds a bad row throws instead, with no second attempt.
    if (readCompiled())
        return;
    const QResource resource(m_source.dataResource());
    if (!resource.isValid())
        throw std::runtime_error("catalogue data missing: " + m_source.dataResource().toStdString());
    build(resource.uncompressedData());
}

// No resource is looked up here, so m_inPlace stays false and held copies the names it is given.
ServiceUnit::ServiceUnit(const ServiceUnitSource &source, const QByteArray &data) : m_source(source)
{
    build(data);
}

bool ServiceUnit::readCompiled()
{
    // The build writes it with a byte-order mark in the machine's order; it is taken in place
    // only stored whole and aligned for its characters, else the data file is read.
    const QResource compiled(m_source.compiledResource());
    if (!compiled.isValid() || compiled.compressionAlgorithm() != QResource::NoCompression || compiled.size() % 2 != 0
        || compiled.size() < 2 || reinterpret_cast<quintptr>(compiled.data()) % alignof(char16_t) != 0)
        return false;
    const auto *chars = reinterpret_cast<const QChar *>(compiled.data());
    // A mark written in the other byte order reads as a different character, so this test also
    // turns away data made for a machine of the opposite order.
    if (chars[0] != QChar::ByteOrderMark)
        return false;
    // Nothing is copied, so the resource's bytes must stay loaded as long as the unit and the
    // strings that view them. Ten bytes are five characters: the mark is passed over and four
    // remain.
    m_text = QString::fromRawData(chars + 1, compiled.size() / 2 - 1);
    // Set before building, because held consults it for each name.
    m_inPlace = true;
    buildFromText();
    return true;
}

void ServiceUnit::build(const QByteArray &data)
{
    m_text = QString::fromUtf8(data);
    buildFromText();
}

void ServiceUnit::buildFromText()
{
    readRows();
    // Names are declared in a pass of their own so that a row may refer to a type or interface
    // that stands further down the text.
    for (const Row &row : m_rows)
        declare(row);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        // The room has to be made before the following member rows are described, as they append
        // to the list.
        if (kShapes[m_rows[i].shape].kind == RowKind::Class)
            reserveMembers(i);
        describe(m_rows[i]);
    }
}

void ServiceUnit::reserveMembers(std::size_t classRow)
{
    // A class's members follow it: sized once, the list is not copied again and again as it
    // grows (thousands of members, each a few strings).
    const QStringView name = field(m_rows[classRow], 1);
    std::size_t end = classRow + 1;
    // The run stops at the first row of another kind or another class. With the class at row 10
    // and members at 11 to 13, end becomes 14 and room is made for 14 - 10 - 1 = 3. Members placed
    // elsewhere are still accepted, just not counted here.
    while (end < m_rows.size() && kShapes[m_rows[end].shape].kind == RowKind::Member && field(m_rows[end], 1) == name)
        ++end;
    if (end > classRow + 1)
        typeNamed(m_rows[classRow], name).ownMembers.reserve(qsizetype(end - classRow - 1));
}

bool ServiceUnit::readInPlace() const
{
    return m_inPlace;
}

QString ServiceUnit::held(QStringView field) const
{
    // Over the library's own copy of the text, a name is a view, as a literal would be.
    return m_inPlace ? QString::fromRawData(field.data(), field.size()) : field.toString();
}

QString ServiceUnit::name() const
{
    return m_source.name;
}

void ServiceUnit::fail(const Row &row, const QString &why) const
{
    throw std::runtime_error(
        QStringLiteral("%1.tsv line %2: %3").arg(m_source.name).arg(row.line).arg(why).toStdString());
}

// The index must lie between 0 and row.count - 1. For "enum", "A", "ns" starting at offset 100 the
// starts are 100, 105 and 107: field 1 runs from 105 to 107 - 1 = 106, and field 2 runs to the
// line's end at 109.
QStringView ServiceUnit::field(const Row &row, int index) const
{
    const std::size_t at = std::size_t(row.first) + std::size_t(index);
    const qsizetype begin = m_fieldStarts[at];
    // A field ends at the tab before the next one, the last at the end of its line.
    const qsizetype end = index + 1 < row.count ? m_fieldStarts[at + 1] - 1 : row.end;
    return QStringView(m_text).mid(begin, end - begin);
}

void ServiceUnit::readRows()
{
    const QStringView text(m_text);
    // Sized once: grown row by row, the offsets were copied again and again into fresh pages.
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    // A line has one field more than it has tabs, so tabs plus lines is enough: 6 tabs on 3 lines
    // make 9 fields. Comments and blank lines only make the estimate generous.
    m_fieldStarts.reserve(std::size_t(text.count(QLatin1Char('\t')) + lines));
    m_rows.reserve(std::size_t(lines));
    // Split by hand: the catalogue holds thousands of rows, and a list per line and per row
    // was most of the start-up's time.
    int line = 0;
    // A last line without a newline ends at the text's size, which puts start one past it and
    // stops the loop. After a final newline one more empty line is seen and skipped.
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = text.size();
        const qsizetype lineStart = start;
        const QStringView l = text.mid(start, end - start);
        start = end + 1;
        // Counted before blank lines and comments are skipped, so that error messages give the
        // line's true place in the file.
        ++line;
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        Row row{line, int(m_fieldStarts.size()), 0, int(end)};
        for (qsizetype from = 0;;) {
            m_fieldStarts.push_back(int(lineStart + from));
            const qsizetype tab = l.indexOf(QLatin1Char('\t'), from);
            if (tab < 0)
                break;
            from = tab + 1;
        }
        // The count has to be set before field is called below, since field uses it to tell
        // whether a later field follows.
        row.count = int(m_fieldStarts.size()) - row.first;
        const RowShape *shape = shapeOf(field(row, 0));
        if (!shape || shape->fields != row.count - 1)
            fail(row, QStringLiteral("unexpected row"));
        row.shape = int(shape - kShapes); // named once: three passes go over every row
        m_rows.push_back(row);
    }
}

// The keys are views of m_text, which outlives them as a member of the same unit. Only
// registration calls this, so an unknown token shows when the unit is registered, not when it is
// built.
QString ServiceUnit::ns(QStringView text) const
{
    // A unit names few namespaces many times: expand each once and share the result.
    auto it = m_expanded.constFind(text);
    if (it == m_expanded.cend())
        it = m_expanded.insert(text, CatalogueNamespaces::expand(text.toString(), m_source.namespaces));
    return it.value();
}

// Accepts a whole number of zero or more; anything else, an empty field included, is refused with
// the row's line. describe also calls it purely as a check.
int ServiceUnit::flags(const Row &row, int index) const
{
    bool ok = false;
    const int v = field(row, index).toInt(&ok);
    if (!ok || v < 0)
        fail(row, QStringLiteral("bad flags"));
    return v;
}

void ServiceUnit::declare(const Row &row)
{
    const RowKind kind = kShapes[row.shape].kind;
    const QStringView name = field(row, 1);
    if (kind == RowKind::Interface) {
        if (m_interfaceByName.contains(name))
            fail(row, QStringLiteral("interface declared twice"));
        // A deque does not move its elements when it grows at the end, so the pointers kept in the
        // maps, and later in the registries, stay good as more are added.
        soap::InterfaceInfo &info = m_interfaces.emplace_back();
        info.unit = m_source.name;
        info.name = held(name);
        info.guid = held(field(row, 2));
        // The key views the description's own name, which therefore must not change afterwards.
        m_interfaceByName.insert(info.name, &info);
        return;
    }
    TypeKind typeKind;
    switch (kind) {
    case RowKind::Class:
        typeKind = TypeKind::Class;
        break;
    case RowKind::Array:
        typeKind = TypeKind::Array;
        break;
    case RowKind::Enum:
        typeKind = TypeKind::Enumeration;
        break;
    case RowKind::Alias:
        typeKind = TypeKind::Alias;
        break;
    // The remaining kinds introduce no name of their own; describe deals with them.
    default:
        return;
    }
    // Interfaces and types have separate maps, so a name must be unique only among its own sort.
    if (m_typeByName.contains(name))
        fail(row, QStringLiteral("type declared twice: ") + name.toString());
    TypeInfo &type = m_types.emplace_back();
    type.unit = m_source.name;
    type.name = held(name);
    type.kind = typeKind;
    m_typeByName.insert(type.name, &type);
}

// Never returns a missing type, as fail throws. It works only once the declaring pass is over, and
// gives a changeable description from a const method because the map holds plain pointers.
TypeInfo &ServiceUnit::typeNamed(const Row &row, QStringView name) const
{
    TypeInfo *t = m_typeByName.value(name);
    if (!t)
        fail(row, QStringLiteral("unknown type ") + name.toString());
    return *t;
}

soap::InterfaceInfo &ServiceUnit::interfaceNamed(const Row &row, QStringView name) const
{
    soap::InterfaceInfo *i = m_interfaceByName.value(name);
    if (!i)
        fail(row, QStringLiteral("unknown interface ") + name.toString());
    return *i;
}

void ServiceUnit::resolveKind(const Row &row, QStringView word, ValueKind *kind, const TypeInfo **type) const
{
    *type = nullptr;
    // Built-in words are tried first, so a declared type with the same name would not be reached.
    // For such a word the type pointer stays null.
    if (soap::valueKindFromWord(word, kind))
        return;
    const TypeInfo &t = typeNamed(row, word);
    *type = &t;
    switch (t.kind) {
    case TypeKind::Class:
        *kind = ValueKind::Object;
        break;
    case TypeKind::Array:
        *kind = ValueKind::Array;
        break;
    case TypeKind::Enumeration:
        *kind = ValueKind::Enumeration;
        break;
    // An alias passes on its target's kind as it stands at this moment, so its row must come
    // before the rows that use it. The type pointer still names the alias itself.
    case TypeKind::Alias:
    case TypeKind::Scalar:
        *kind = t.elementKind;
        break;
    }
}

soap::OperationInfo ServiceUnit::parseOperation(const Row &row) const
{
    soap::OperationInfo op;
    op.name = held(field(row, 2));
    const QStringView params = field(row, 3);
    // Splitting an empty text gives one empty piece, which would be refused as a bad parameter, so
    // an operation without parameters is kept out of the loop.
    if (!params.isEmpty()) {
        for (QStringView p : params.split(QLatin1Char(','))) {
            // a:T has two parts and no mode, while b:U:out has three, the last of which may only
            // be var or out.
            const QList<QStringView> parts = p.split(QLatin1Char(':'));
            if (parts.size() < 2 || parts.size() > 3)
                fail(row, QStringLiteral("bad parameter ") + p.toString());
            soap::ParamInfo param;
            param.name = held(parts.at(0));
            resolveKind(row, parts.at(1), &param.kind, &param.type);
            if (parts.size() == 3) {
                if (parts.at(2) == QLatin1String("var"))
                    param.mode = soap::ParamMode::Var;
                else if (parts.at(2) == QLatin1String("out"))
                    param.mode = soap::ParamMode::Out;
                else
                    fail(row, QStringLiteral("bad parameter mode ") + p.toString());
            }
            op.params.append(param);
        }
    }
    if (!field(row, 4).isEmpty()) {
        op.hasResult = true;
        resolveKind(row, field(row, 4), &op.resultKind, &op.resultType);
    }
    return op;
}

void ServiceUnit::describe(const Row &row)
{
    switch (kShapes[row.shape].kind) {
    case RowKind::Operation:
        interfaceNamed(row, field(row, 1)).operations.append(parseOperation(row));
        break;
    case RowKind::Class:
        // The base may be declared anywhere in the unit, but must be in this unit, as only its own
        // names are searched.
        if (!field(row, 4).isEmpty())
            typeNamed(row, field(row, 1)).base = &typeNamed(row, field(row, 4));
        break;
    case RowKind::Member: {
        TypeInfo &owner = typeNamed(row, field(row, 1));
        // The base is set when the class row is described, so this test sees it for members that
        // follow their class.
        if (owner.kind != TypeKind::Class || owner.base)
            fail(row, QStringLiteral("members belong to type classes"));
        soap::MemberInfo &member = owner.ownMembers.emplace_back();
        member.name = held(field(row, 2));
        resolveKind(row, field(row, 3), &member.kind, &member.type);
        member.flags = flags(row, 4);
        member.itemName = held(field(row, 5));
        break;
    }
    case RowKind::Array: {
        TypeInfo &t = typeNamed(row, field(row, 1));
        resolveKind(row, field(row, 4), &t.elementKind, &t.elementType);
        break;
    }
    case RowKind::Alias: {
        TypeInfo &t = typeNamed(row, field(row, 1));
        resolveKind(row, field(row, 3), &t.elementKind, &t.elementType);
        break;
    }
    case RowKind::Enum:
        for (QStringView v : field(row, 4).split(QLatin1Char(',')))
            typeNamed(row, field(row, 1)).values.append(held(v));
        break;
    // Nothing is stored for these rows: the interface and the flags are looked up only so that
    // errors surface during building. The flags are the last field in both, index 4 for a method
    // and 5 for a parameter.
    case RowKind::Method:
    case RowKind::Param:
        interfaceNamed(row, field(row, 1));
        flags(row, row.count - 1);
        break;
    case RowKind::ItemName:
        // The member must already have been described, so an item name row comes after the member
        // row it refers to.
        if (typeNamed(row, field(row, 1)).memberIndex(field(row, 2).toString()) < 0)
            fail(row, QStringLiteral("item name of no member"));
        break;
    default:
        break;
    }
}

// Rows are registered in the order of the text, which is the order the catalogue listing follows
// by sequence number. By now the descriptions are complete, so the registries receive pointers to
// finished ones.
void ServiceUnit::registerAll() const
{
    for (const Row &row : m_rows)
        registerRow(row);
}

void ServiceUnit::registerRow(const Row &row) const
{
    soap::TInvokableClassRegistry &inv = soap::InvRegistry();
    soap::TRemotableTypeRegistry &rem = soap::RemTypeRegistry();
    // Names are handed over as the descriptions hold them, so the registries share their text.
    switch (kShapes[row.shape].kind) {
    case RowKind::Interface: {
        const soap::InterfaceInfo *info = &interfaceNamed(row, field(row, 1));
        inv.RegisterInterface(info, ns(field(row, 3)), held(field(row, 4)), QString(), QString());
        // The default action is expanded like a namespace, so it may contain tokens too.
        inv.RegisterDefaultSOAPAction(info, ns(field(row, 5)));
        // An empty field or another word registers no option.
        if (field(row, 6) == QLatin1String("ioDocument"))
            inv.RegisterInvokeOptions(info, soap::InvokeOption::ioDocument);
        break;
    }
    case RowKind::Method:
        inv.RegisterMethodInfo(&interfaceNamed(row, field(row, 1)), held(field(row, 2)), QString(), held(field(row, 3)),
                               flags(row, 4));
        break;
    case RowKind::Param:
        inv.RegisterParamInfo(&interfaceNamed(row, field(row, 1)), held(field(row, 2)), held(field(row, 3)), QString(),
                              ns(field(row, 4)), flags(row, 5));
        break;
    case RowKind::Class: {
        const TypeInfo &t = typeNamed(row, field(row, 1));
        rem.RegisterXSClass(&t, ns(field(row, 2)), t.name, held(field(row, 3)), false, soap::MultiRefOption::ocDefault);
        break;
    }
    case RowKind::ItemName: {
        const TypeInfo &t = typeNamed(row, field(row, 1));
        // The member's own name is passed, not the row's text, so the registry shares the
        // description's string. The index cannot be negative here, because describe has already
        // refused item names of no member.
        rem.RegisterExternalPropName(&t, t.members().at(t.memberIndex(field(row, 2).toString())).name,
                                     held(field(row, 3)));
        break;
    }
    case RowKind::Array:
    case RowKind::Enum: {
        const TypeInfo &t = typeNamed(row, field(row, 1));
        rem.RegisterXSInfo(&t, ns(field(row, 2)), t.name, held(field(row, 3)));
        break;
    }
    case RowKind::Alias: {
        const TypeInfo &t = typeNamed(row, field(row, 1));
        // An alias row has no field for an external name, so an empty one is passed.
        rem.RegisterXSInfo(&t, ns(field(row, 2)), t.name, QString());
        break;
    }
    default:
        break;
    }
}

// An unknown name gives null instead of throwing. The pointer is good for as long as the unit
// lives.
const TypeInfo *ServiceUnit::findType(const QString &name) const
{
    return m_typeByName.value(name);
}

const soap::InterfaceInfo *ServiceUnit::findInterface(const QString &name) const
{
    return m_interfaceByName.value(name);
}

QList<const TypeInfo *> ServiceUnit::types() const
{
    QList<const TypeInfo *> list;
    for (const TypeInfo &t : m_types)
        list.append(&t);
    return list;
}

QList<const soap::InterfaceInfo *> ServiceUnit::interfaces() const
{
    QList<const soap::InterfaceInfo *> list;
    for (const soap::InterfaceInfo &i : m_interfaces)
        list.append(&i);
    return list;
}

} // namespace webservices
