#include "webservices/CatalogueListing.h"

#include "platform/soap/SoapRegistries.h"
#include "platform/soap/TInvokableClassRegistry.h"
#include "platform/soap/TRemotableTypeRegistry.h"

#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace webservices {

namespace {

using namespace soap;

// A block is one registry entry's lines; the blocks are put back in registration order.
// Lines are appended in place to one text: the listing has tens of thousands of them, and a
// list of fields per line, joined, was most of its time.
struct Block {
    quint64 sequence;
    QString lines;
};

class Lines {
public:
    explicit Lines(QString *out) : m_out(out) {}
    Lines &operator<<(QStringView field)
    {
        separate();
        *m_out += field;
        return *this;
    }
    Lines &operator<<(QLatin1StringView field)
    {
        separate();
        *m_out += field;
        return *this;
    }
    Lines &operator<<(int number)
    {
        separate();
        *m_out += QString::number(number);
        return *this;
    }
    void end()
    {
        *m_out += QLatin1Char('\n');
        m_first = true;
    }

private:
    void separate()
    {
        if (!m_first)
            *m_out += QLatin1Char('\t');
        m_first = false;
    }

    QString *m_out;
    bool m_first = true;
};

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

QString paramsText(const OperationInfo &op)
{
    QString text;
    for (const ParamInfo &p : op.params) {
        if (!text.isEmpty())
            text += QLatin1Char(',');
        text += paramText(p);
    }
    return text;
}

void operationLines(const InvokableInterfaceEntry &e, const OperationInfo &op, Lines &out)
{
    const InterfaceInfo &info = *e.info;
    out << QLatin1String("operation") << info.unit << info.name << op.name << paramsText(op)
        << (op.hasResult ? typeWord(op.resultKind, op.resultType) : QString());
    out.end();
    for (const MethodInfoEntry &m : e.methods) {
        if (m.internalName == op.name) {
            out << QLatin1String("method") << info.unit << info.name << m.internalName << m.returnName << m.xmlOptions;
            out.end();
        }
    }
    for (const ParamInfoEntry &p : e.params) {
        if (p.methodName == op.name) {
            out << QLatin1String("param") << info.unit << info.name << p.methodName << p.internalParamName
                << p.nameSpace << p.xmlOptions;
            out.end();
        }
    }
}

QString interfaceLines(const InvokableInterfaceEntry &e)
{
    const InterfaceInfo &info = *e.info;
    QString text;
    Lines out(&text);
    out << QLatin1String("interface") << info.unit << info.name << info.guid << e.nameSpace << e.wsdlEncoding
        << e.defaultSoapAction
        << (e.hasInvokeOption && e.invokeOption == InvokeOption::ioDocument ? QLatin1String("ioDocument")
                                                                            : QLatin1String(""));
    out.end();
    for (const OperationInfo &op : info.operations)
        operationLines(e, op, out);
    return text;
}

void classLines(const RemotableTypeEntry &e, Lines &out)
{
    const TypeInfo &t = *e.type;
    out << QLatin1String("class") << t.unit << e.name << e.uri << e.extName << (t.base ? t.base->name : QString());
    out.end();
    if (t.base)
        return;
    for (const MemberInfo &m : t.ownMembers) {
        out << QLatin1String("member") << t.unit << e.name << m.name << typeWord(m.kind, m.type) << m.flags
            << m.itemName;
        out.end();
    }
}

QString typeLines(const RemotableTypeEntry &e)
{
    const TypeInfo &t = *e.type;
    QString text;
    Lines out(&text);
    switch (t.kind) {
    case TypeKind::Class:
        classLines(e, out);
        return text;
    case TypeKind::Array:
        out << QLatin1String("array") << t.unit << e.name << e.uri << e.extName
            << typeWord(t.elementKind, t.elementType);
        break;
    case TypeKind::Enumeration:
        out << QLatin1String("enum") << t.unit << e.name << e.uri << e.extName << t.values.join(QLatin1Char(','));
        break;
    case TypeKind::Alias:
        out << QLatin1String("alias") << t.unit << e.name << e.uri;
        break;
    case TypeKind::Scalar:
        return text;
    }
    out.end();
    return text;
}

QString itemNameLine(const ExternalPropNameEntry &e)
{
    QString text;
    Lines out(&text);
    out << QLatin1String("itemname") << e.type->unit << e.type->name << e.internalName << e.externalName;
    out.end();
    return text;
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
        blocks.push_back({e.sequence, itemNameLine(e)});
    std::sort(blocks.begin(), blocks.end(), [](const Block &a, const Block &b) { return a.sequence < b.sequence; });
    qsizetype size = 0;
    for (const Block &b : blocks)
        size += b.lines.size();
    QString out;
    out.reserve(size);
    for (const Block &b : blocks)
        out += b.lines;
    return out;
}

} // namespace webservices
