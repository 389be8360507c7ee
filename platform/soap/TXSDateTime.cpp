/*
 * Converts between QDateTime and ISO 8601 text for the wire.
 */
#include "platform/soap/TXSDateTime.h"

#include <stdexcept>

namespace soap {

TXSDateTime::TXSDateTime(const QDateTime &value) : m_value(value)
{}

QDateTime TXSDateTime::AsDateTime() const
{
    return m_value;
}

void TXSDateTime::setAsDateTime(const QDateTime &value)
{
    m_value = value;
}

QString TXSDateTime::NativeToXS() const
{
    return m_value.toString(Qt::ISODateWithMs);
}

void TXSDateTime::XSToNative(const QString &xsValue)
{
    // Tries the form with milliseconds, then plain ISO. m_value is assigned only after a parse
    // succeeds, so a throw leaves the old value in place.
    QDateTime parsed = QDateTime::fromString(xsValue.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(xsValue.trimmed(), Qt::ISODate);
    if (!parsed.isValid())
        throw std::invalid_argument("not a schema dateTime: " + xsValue.toStdString());
    m_value = parsed;
}

} // namespace soap
