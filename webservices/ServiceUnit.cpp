#include "webservices/ServiceUnit.h"

#include "platform/soap/SoapRegistries.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"
#include "webservices/CatalogueNamespaces.h"

#include <QFile>

#include <stdexcept>

namespace webservices {

using soap::TypeInfo;
using soap::TypeKind;
using soap::ValueKind;

namespace {

// Fields each row kind carries after its kind word.
int fieldCount(const QString &kind)
{
    static const QHash<QString, int> counts{
        {QStringLiteral("interface"), 6}, {QStringLiteral("operation"), 4}, {QStringLiteral("method"), 4},
        {QStringLiteral("param"), 5},     {QStringLiteral("class"), 4},     {QStringLiteral("member"), 5},
        {QStringLiteral("itemname"), 3},  {QStringLiteral("array"), 4},     {QStringLiteral("enum"), 4},
        {QStringLiteral("alias"), 3},
    };
    return counts.value(kind, -1);
}

int flagsOf(const QString &text, bool *ok)
{
    const int v = text.toInt(ok);
    *ok = *ok && v >= 0;
    return v;
}

}

ServiceUnit::ServiceUnit(const ServiceUnitSource &source)
    : m_source(source)
{
    readRows();
    for (const Row &row : std::as_const(m_rows))
        declare(row);
    for (const Row &row : std::as_const(m_rows))
        describe(row);
}

QString ServiceUnit::name() const
{
    return m_source.name;
}

void ServiceUnit::fail(const Row &row, const QString &why) const
{
    throw std::runtime_error(QStringLiteral("%1.tsv line %2: %3").arg(m_source.name).arg(row.line).arg(why).toStdString());
}

void ServiceUnit::readRows()
{
    QFile file(m_source.dataResource());
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("catalogue data missing: " + m_source.dataResource().toStdString());
    const QString text = QString::fromUtf8(file.readAll());
    int line = 0;
    for (QStringView l : QStringView(text).split(QLatin1Char('\n'))) {
        ++line;
        if (l.isEmpty() || l.startsWith(QLatin1Char('#')))
            continue;
        Row row{line, l.toString().split(QLatin1Char('\t'))};
        if (fieldCount(row.fields.first()) != row.fields.size() - 1)
            fail(row, QStringLiteral("unexpected row"));
        m_rows.append(row);
    }
}

QString ServiceUnit::ns(const QString &text) const
{
    return CatalogueNamespaces::expand(text, m_source.namespaces);
}

void ServiceUnit::declare(const Row &row)
{
    const QString &kind = row.fields.at(0);
    const QString &name = row.fields.at(1);
    if (kind == QLatin1String("interface")) {
        if (m_interfaceByName.contains(name))
            fail(row, QStringLiteral("interface declared twice"));
        soap::InterfaceInfo &info = m_interfaces.emplace_back();
        info.unit = m_source.name;
        info.name = name;
        info.guid = row.fields.at(2);
        m_interfaceByName.insert(name, &info);
        return;
    }
    static const QHash<QString, TypeKind> typeKinds{{QStringLiteral("class"), TypeKind::Class},
                                                    {QStringLiteral("array"), TypeKind::Array},
                                                    {QStringLiteral("enum"), TypeKind::Enumeration},
                                                    {QStringLiteral("alias"), TypeKind::Alias}};
    if (!typeKinds.contains(kind))
        return;
    if (m_typeByName.contains(name))
        fail(row, QStringLiteral("type declared twice: ") + name);
    TypeInfo &type = m_types.emplace_back();
    type.unit = m_source.name;
    type.name = name;
    type.kind = typeKinds.value(kind);
    m_typeByName.insert(name, &type);
}

TypeInfo &ServiceUnit::typeNamed(const Row &row, const QString &name)
{
    TypeInfo *t = m_typeByName.value(name);
    if (!t)
        fail(row, QStringLiteral("unknown type ") + name);
    return *t;
}

soap::InterfaceInfo &ServiceUnit::interfaceNamed(const Row &row, const QString &name)
{
    soap::InterfaceInfo *i = m_interfaceByName.value(name);
    if (!i)
        fail(row, QStringLiteral("unknown interface ") + name);
    return *i;
}

void ServiceUnit::resolveKind(const Row &row, const QString &word, ValueKind *kind, const TypeInfo **type) const
{
    *type = nullptr;
    if (soap::valueKindFromWord(word, kind))
        return;
    const TypeInfo *t = m_typeByName.value(word);
    if (!t)
        fail(row, QStringLiteral("unknown type ") + word);
    *type = t;
    switch (t->kind) {
    case TypeKind::Class:
        *kind = ValueKind::Object;
        break;
    case TypeKind::Array:
        *kind = ValueKind::Array;
        break;
    case TypeKind::Enumeration:
        *kind = ValueKind::Enumeration;
        break;
    case TypeKind::Alias:
    case TypeKind::Scalar:
        *kind = t->elementKind;
        break;
    }
}

soap::OperationInfo ServiceUnit::parseOperation(const Row &row) const
{
    soap::OperationInfo op;
    op.name = row.fields.at(2);
    const QString &params = row.fields.at(3);
    if (!params.isEmpty()) {
        for (const QString &p : params.split(QLatin1Char(','))) {
            const QStringList parts = p.split(QLatin1Char(':'));
            if (parts.size() < 2 || parts.size() > 3)
                fail(row, QStringLiteral("bad parameter ") + p);
            soap::ParamInfo param;
            param.name = parts.at(0);
            resolveKind(row, parts.at(1), &param.kind, &param.type);
            if (parts.size() == 3) {
                if (parts.at(2) == QLatin1String("var"))
                    param.mode = soap::ParamMode::Var;
                else if (parts.at(2) == QLatin1String("out"))
                    param.mode = soap::ParamMode::Out;
                else
                    fail(row, QStringLiteral("bad parameter mode ") + p);
            }
            op.params.append(param);
        }
    }
    if (!row.fields.at(4).isEmpty()) {
        op.hasResult = true;
        resolveKind(row, row.fields.at(4), &op.resultKind, &op.resultType);
    }
    return op;
}

void ServiceUnit::describe(const Row &row)
{
    const QString &kind = row.fields.at(0);
    if (kind == QLatin1String("operation")) {
        interfaceNamed(row, row.fields.at(1)).operations.append(parseOperation(row));
    } else if (kind == QLatin1String("class")) {
        if (!row.fields.at(4).isEmpty())
            typeNamed(row, row.fields.at(1)).base = &typeNamed(row, row.fields.at(4));
    } else if (kind == QLatin1String("member")) {
        TypeInfo &owner = typeNamed(row, row.fields.at(1));
        if (owner.kind != TypeKind::Class || owner.base)
            fail(row, QStringLiteral("members belong to type classes"));
        soap::MemberInfo member;
        member.name = row.fields.at(2);
        resolveKind(row, row.fields.at(3), &member.kind, &member.type);
        bool ok = false;
        member.flags = flagsOf(row.fields.at(4), &ok);
        if (!ok)
            fail(row, QStringLiteral("bad flags"));
        member.itemName = row.fields.at(5);
        owner.ownMembers.append(member);
    } else if (kind == QLatin1String("array") || kind == QLatin1String("alias")) {
        TypeInfo &t = typeNamed(row, row.fields.at(1));
        resolveKind(row, row.fields.at(kind == QLatin1String("array") ? 4 : 3), &t.elementKind, &t.elementType);
    } else if (kind == QLatin1String("enum")) {
        typeNamed(row, row.fields.at(1)).values = row.fields.at(4).split(QLatin1Char(','));
    }
}

void ServiceUnit::registerAll() const
{
    for (const Row &row : m_rows)
        registerRow(row);
}

void ServiceUnit::registerRow(const Row &row) const
{
    soap::TInvokableClassRegistry &inv = soap::InvRegistry();
    soap::TRemotableTypeRegistry &rem = soap::RemTypeRegistry();
    const QStringList &f = row.fields;
    const QString &kind = f.at(0);
    bool ok = true;
    if (kind == QLatin1String("interface")) {
        const soap::InterfaceInfo *info = m_interfaceByName.value(f.at(1));
        inv.RegisterInterface(info, ns(f.at(3)), f.at(4), QString(), QString());
        inv.RegisterDefaultSOAPAction(info, ns(f.at(5)));
        if (f.at(6) == QLatin1String("ioDocument"))
            inv.RegisterInvokeOptions(info, soap::InvokeOption::ioDocument);
    } else if (kind == QLatin1String("method")) {
        inv.RegisterMethodInfo(m_interfaceByName.value(f.at(1)), f.at(2), QString(), f.at(3), flagsOf(f.at(4), &ok));
    } else if (kind == QLatin1String("param")) {
        inv.RegisterParamInfo(m_interfaceByName.value(f.at(1)), f.at(2), f.at(3), QString(), ns(f.at(4)),
                              flagsOf(f.at(5), &ok));
    } else if (kind == QLatin1String("class")) {
        rem.RegisterXSClass(m_typeByName.value(f.at(1)), ns(f.at(2)), f.at(1), f.at(3), false,
                            soap::MultiRefOption::ocDefault);
    } else if (kind == QLatin1String("itemname")) {
        rem.RegisterExternalPropName(m_typeByName.value(f.at(1)), f.at(2), f.at(3));
    } else if (kind == QLatin1String("array") || kind == QLatin1String("enum")) {
        rem.RegisterXSInfo(m_typeByName.value(f.at(1)), ns(f.at(2)), f.at(1), f.at(3));
    } else if (kind == QLatin1String("alias")) {
        rem.RegisterXSInfo(m_typeByName.value(f.at(1)), ns(f.at(2)), f.at(1), QString());
    }
    if (!ok)
        fail(row, QStringLiteral("bad flags"));
}

const TypeInfo *ServiceUnit::findType(const QString &name) const
{
    return m_typeByName.value(name);
}

const soap::InterfaceInfo *ServiceUnit::findInterface(const QString &name) const
{
    return m_interfaceByName.value(name);
}

QList<const soap::InterfaceInfo *> ServiceUnit::interfaces() const
{
    QList<const soap::InterfaceInfo *> list;
    for (const soap::InterfaceInfo &i : m_interfaces)
        list.append(&i);
    return list;
}

}
