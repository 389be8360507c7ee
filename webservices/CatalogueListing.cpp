#include "webservices/CatalogueListing.h"

#include "platform/soap/SoapRegistries.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace webservices {

namespace {

using namespace soap;

struct Block {
    quint64 sequence;
    QStringList lines;
};

QString line(const QStringList &fields)
{
    return fields.join(QLatin1Char('\t'));
}

QString typeWord(ValueKind kind, const TypeInfo *type)
{
    return type ? type->name : valueKindWord(kind);
}

QString paramText(const ParamInfo &p)
{
    QString text = p.name + QLatin1Char(':') + typeWord(p.kind, p.type);
    if (p.mode == ParamMode::Var)
        text += QLatin1String(":var");
    else if (p.mode == ParamMode::Out)
        text += QLatin1String(":out");
    return text;
}

QStringList interfaceLines(const InvokableInterfaceEntry &e)
{
    const InterfaceInfo &info = *e.info;
    QStringList out;
    out << line(
        {QStringLiteral("interface"), info.unit, info.name, info.guid, e.nameSpace, e.wsdlEncoding, e.defaultSoapAction,
         e.hasInvokeOption && e.invokeOption == InvokeOption::ioDocument ? QStringLiteral("ioDocument") : QString()});
    for (const OperationInfo &op : info.operations) {
        QStringList params;
        for (const ParamInfo &p : op.params)
            params << paramText(p);
        out << line({QStringLiteral("operation"), info.unit, info.name, op.name, params.join(QLatin1Char(',')),
                     op.hasResult ? typeWord(op.resultKind, op.resultType) : QString()});
        for (const MethodInfoEntry &m : e.methods) {
            if (m.internalName == op.name)
                out << line({QStringLiteral("method"), info.unit, info.name, m.internalName, m.returnName,
                             QString::number(m.xmlOptions)});
        }
        for (const ParamInfoEntry &p : e.params) {
            if (p.methodName == op.name)
                out << line({QStringLiteral("param"), info.unit, info.name, p.methodName, p.internalParamName,
                             p.nameSpace, QString::number(p.xmlOptions)});
        }
    }
    return out;
}

QStringList typeLines(const RemotableTypeEntry &e)
{
    const TypeInfo &t = *e.type;
    QStringList out;
    switch (t.kind) {
    case TypeKind::Class:
        out << line({QStringLiteral("class"), t.unit, e.name, e.uri, e.extName, t.base ? t.base->name : QString()});
        if (!t.base) {
            for (const MemberInfo &m : t.ownMembers)
                out << line({QStringLiteral("member"), t.unit, e.name, m.name, typeWord(m.kind, m.type),
                             QString::number(m.flags), m.itemName});
        }
        break;
    case TypeKind::Array:
        out << line(
            {QStringLiteral("array"), t.unit, e.name, e.uri, e.extName, typeWord(t.elementKind, t.elementType)});
        break;
    case TypeKind::Enumeration:
        out << line({QStringLiteral("enum"), t.unit, e.name, e.uri, e.extName, t.values.join(QLatin1Char(','))});
        break;
    case TypeKind::Alias:
        out << line({QStringLiteral("alias"), t.unit, e.name, e.uri});
        break;
    case TypeKind::Scalar:
        break;
    }
    return out;
}

} // namespace

QString CatalogueListing::text()
{
    if (!SoapRegistriesExist())
        return {};
    std::vector<Block> blocks;
    for (const InvokableInterfaceEntry &e : InvRegistry().interfaces())
        blocks.push_back({e.sequence, interfaceLines(e)});
    for (const RemotableTypeEntry &e : RemTypeRegistry().entries()) {
        if (!e.type->unit.isEmpty())
            blocks.push_back({e.sequence, typeLines(e)});
    }
    for (const ExternalPropNameEntry &e : RemTypeRegistry().externalPropNames())
        blocks.push_back(
            {e.sequence,
             {line({QStringLiteral("itemname"), e.type->unit, e.type->name, e.internalName, e.externalName})}});
    std::sort(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.sequence < b.sequence; });
    QString out;
    for (const Block &b : blocks) {
        for (const QString &l : b.lines) {
            out += l;
            out += QLatin1Char('\n');
        }
    }
    return out;
}

} // namespace webservices
