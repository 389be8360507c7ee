/*
 * Supplies the shared XML namespaces and puts them in place of {token} marks in catalogue text.
 * expand scans from left to right, copying the plain text between tokens and asking the unit's own
 * table before the shared names. It keeps no state between calls.
 */
#include "webservices/CatalogueNamespaces.h"

#include <stdexcept>

namespace webservices {

QString CatalogueNamespaces::defaultService()
{
    return QStringLiteral("http://tempuri.org/");
}

QString CatalogueNamespaces::dataContractRoot()
{
    // The closing slash lets a namespace follow the token directly: {dc}Shop.Orders becomes this
    // root with Shop.Orders after it.
    return QStringLiteral("http://schemas.datacontract.org/2004/07/");
}

QString CatalogueNamespaces::serializationArrays()
{
    return QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays");
}

QString CatalogueNamespaces::message()
{
    return QStringLiteral("http://schemas.microsoft.com/Message");
}

QString CatalogueNamespaces::expand(const QString &text, const QHash<QString, QString> &unitNamespaces)
{
    QString out;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = text.indexOf(QLatin1Char('{'), from);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('}'), open);
        const QString token = close < 0 ? QString() : text.mid(open + 1, close - open - 1);
        QString value;
        // The unit's table is asked first, so a unit can override a shared name such as default.
        if (unitNamespaces.contains(token))
            value = unitNamespaces.value(token);
        else if (token == QLatin1String("default"))
            value = defaultService();
        else if (token == QLatin1String("dc"))
            value = dataContractRoot();
        else if (token == QLatin1String("arrays"))
            value = serializationArrays();
        else if (token == QLatin1String("message"))
            value = message();
        else
            throw std::runtime_error("unknown namespace token {" + token.toStdString() + "}");
        out += QStringView(text).mid(from, open - from);
        out += value;
        // The scan resumes in the source text after the brace, so braces inside a substituted
        // value are not expanded again.
        from = close + 1;
    }
    if (from == 0)
        return text;
    out += QStringView(text).mid(from);
    return out;
}

} // namespace webservices
