/*
 * Walks the invokable and remotable registries and writes their entries as tab-separated text, one
 * line per fact, each opening with a word for its kind. utf8 does the work: entriesInOrder merges
 * three registry lists into one sequence, and each entry then goes to the writer for its kind. The
 * writers share one Lines object, which places the tabs and newlines in a single output buffer.
 * Each writer must finish a line with end() before the next begins, or two lines would run
 * together. text only decodes the finished bytes.
 */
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

// Lines are written as UTF-8 straight into one buffer, in registration order: the listing has
// tens of thousands of lines, and a text per entry, joined, then encoded again, touched three
// times its size in fresh memory (most of the listing's time went to page faults).
class Lines {
public:
    // The buffer is borrowed, not owned: it has to outlive this object, and writing appends after
    // whatever it already holds.
    explicit Lines(QByteArray *out) : m_out(out) {}
    // Starts the next field of the line.
    Lines &field()
    {
        // The tab goes before a field, not after it, so a line has no trailing tab of its own. An
        // empty text still gets its tab, which keeps later columns in place.
        if (!m_first)
            m_out->append('\t');
        m_first = false;
        return *this;
    }
    Lines &operator<<(QStringView text) { return field().put(text); }
    Lines &operator<<(QLatin1StringView text) { return field().put(text); }
    Lines &operator<<(int number)
    {
        field();
        m_out->append(QByteArray::number(number));
        return *this;
    }
    // Adds to the current field.
    Lines &put(QLatin1StringView text)
    {
        m_out->append(text.data(), text.size());
        return *this;
    }
    Lines &put(QStringView text)
    {
        // The catalogue's words are ASCII but for a few enumeration values: those go through
        // the encoder, the rest byte by byte into space already there.
        const qsizetype at = m_out->size();
        // Space is made for one byte per character, which holds only while the text is ASCII. For
        // "Ação" at offset 10 the buffer grows to 14, the A is written, then ç is met: the buffer
        // is cut back to 10 and the six UTF-8 bytes are appended, ending at 16.
        m_out->resize(at + text.size());
        char *to = m_out->data() + at;
        for (const QChar c : text) {
            if (c.unicode() >= 0x80) {
                m_out->truncate(at);
                m_out->append(text.toUtf8());
                return *this;
            }
            *to++ = char(c.unicode());
        }
        return *this;
    }
    void end()
    {
        m_out->append('\n');
        m_first = true;
    }

private:
    QByteArray *m_out;
    bool m_first = true;
};

// A described type is written by its own name, and the kind's word serves only when the pointer is
// null. ServiceUnit::resolveKind reads the same two forms.
QString typeWord(ValueKind kind, const TypeInfo *type)
{
    return type ? type->name : valueKindWord(kind);
}

void paramsField(const OperationInfo &op, Lines &out)
{
    // The field is opened even for an operation without parameters, so the result stays in the
    // next column. Two parameters, the second an out one, give a:T,b:U:out within this single
    // field.
    out.field();
    bool first = true;
    for (const ParamInfo &p : op.params) {
        if (!first)
            out.put(QLatin1String(","));
        first = false;
        out.put(p.name).put(QLatin1String(":")).put(typeWord(p.kind, p.type));
        if (p.mode == ParamMode::Var)
            out.put(QLatin1String(":var"));
        else if (p.mode == ParamMode::Out)
            out.put(QLatin1String(":out"));
    }
}

void operationLines(const InvokableInterfaceEntry &e, const OperationInfo &op, Lines &out)
{
    const InterfaceInfo &info = *e.info;
    out << QLatin1String("operation") << info.unit << info.name << op.name;
    paramsField(op, out);
    // An operation without a result still writes an empty last field.
    out << (op.hasResult ? typeWord(op.resultKind, op.resultType) : QString());
    out.end();
    // Registered method details are found by name under their operation, so an entry matching no
    // operation name is not listed. Operations sharing a name would each repeat the matching
    // lines.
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

void interfaceLines(const InvokableInterfaceEntry &e, Lines &out)
{
    const InterfaceInfo &info = *e.info;
    out << QLatin1String("interface") << info.unit << info.name << info.guid << e.nameSpace << e.wsdlEncoding
        << e.defaultSoapAction
        << (e.hasInvokeOption && e.invokeOption == InvokeOption::ioDocument ? QLatin1String("ioDocument")
                                                                            : QLatin1String(""));
    out.end();
    for (const OperationInfo &op : info.operations)
        operationLines(e, op, out);
}

void classLines(const RemotableTypeEntry &e, Lines &out)
{
    const TypeInfo &t = *e.type;
    out << QLatin1String("class") << t.unit << e.name << e.uri << e.extName << (t.base ? t.base->name : QString());
    out.end();
    // A class with a base gets just its own line, which names that base. ServiceUnit likewise
    // refuses member rows for such a class.
    if (t.base)
        return;
    for (const MemberInfo &m : t.ownMembers) {
        out << QLatin1String("member") << t.unit << e.name << m.name << typeWord(m.kind, m.type) << m.flags
            << m.itemName;
        out.end();
    }
}

void valuesField(const TypeInfo &t, Lines &out)
{
    out.field();
    for (qsizetype i = 0; i < t.values.size(); ++i) {
        if (i > 0)
            out.put(QLatin1String(","));
        out.put(t.values.at(i));
    }
}

void typeLines(const RemotableTypeEntry &e, Lines &out)
{
    const TypeInfo &t = *e.type;
    // Class lines are ended inside classLines and a scalar writes nothing, so both return early.
    // The other kinds leave their line open and break to the shared end() below.
    switch (t.kind) {
    case TypeKind::Class:
        classLines(e, out);
        return;
    case TypeKind::Array:
        out << QLatin1String("array") << t.unit << e.name << e.uri << e.extName
            << typeWord(t.elementKind, t.elementType);
        break;
    case TypeKind::Enumeration:
        out << QLatin1String("enum") << t.unit << e.name << e.uri << e.extName;
        valuesField(t, out);
        break;
    case TypeKind::Alias:
        out << QLatin1String("alias") << t.unit << e.name << e.uri;
        break;
    case TypeKind::Scalar:
        return;
    }
    out.end();
}

void itemNameLine(const ExternalPropNameEntry &e, Lines &out)
{
    out << QLatin1String("itemname") << e.type->unit << e.type->name << e.internalName << e.externalName;
    out.end();
}

// One registry entry, to be written in registration order.
struct Entry {
    // Exactly one of the three pointers is set, and utf8 picks the writer by testing which.
    quint64 sequence;
    const InvokableInterfaceEntry *interface;
    const RemotableTypeEntry *type;
    const ExternalPropNameEntry *itemName;
};

std::vector<Entry> entriesInOrder()
{
    std::vector<Entry> entries;
    const auto &interfaces = InvRegistry().interfaces();
    const auto &types = RemTypeRegistry().entries();
    const auto &itemNames = RemTypeRegistry().externalPropNames();
    // This is an upper bound, since types without a unit are skipped below.
    entries.reserve(std::size_t(interfaces.size() + types.size() + itemNames.size()));
    for (const InvokableInterfaceEntry &e : interfaces)
        entries.push_back({e.sequence, &e, nullptr, nullptr});
    for (const RemotableTypeEntry &e : types) {
        if (!e.type->unit.isEmpty())
            entries.push_back({e.sequence, nullptr, &e, nullptr});
    }
    for (const ExternalPropNameEntry &e : itemNames)
        entries.push_back({e.sequence, nullptr, nullptr, &e});
    // The lists were appended one after another, so only the sequence numbers restore the order
    // across kinds: interfaces 1 and 4 with types 2 and 3 come out as 1, 2, 3, 4.
    std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.sequence < b.sequence; });
    return entries;
}

} // namespace

QByteArray CatalogueListing::utf8()
{
    // With no registries the result is empty, and neither registry accessor is called.
    if (!SoapRegistriesExist())
        return {};
    QByteArray out;
    // Room for the whole catalogue's listing (about 600 KB) at once: the pages it does not
    // fill are never touched.
    out.reserve(qsizetype(1) << 20);
    Lines lines(&out);
    for (const Entry &e : entriesInOrder()) {
        if (e.interface)
            interfaceLines(*e.interface, lines);
        else if (e.type)
            typeLines(*e.type, lines);
        else
            itemNameLine(*e.itemName, lines);
    }
    return out;
}

QString CatalogueListing::text()
{
    return QString::fromUtf8(utf8());
}

} // namespace webservices
