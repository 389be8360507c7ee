/*
 * Holds a decimal as checked, trimmed text.
 */
#include "platform/soap/TXSDecimal.h"

#include <QRegularExpression>

#include <stdexcept>

namespace soap {

TXSDecimal::TXSDecimal(const QString &xsValue)
{
    setDecimalString(xsValue);
}

QString TXSDecimal::DecimalString() const
{
    return m_value;
}

void TXSDecimal::setDecimalString(const QString &xsValue)
{
    if (!isValid(xsValue))
        throw std::invalid_argument("not a schema decimal: " + xsValue.toStdString());
    m_value = xsValue.trimmed();
}

bool TXSDecimal::isValid(const QString &xsValue)
{
    // Accepts "+.5" and "5." but not "." or "1e3": a digit is required and exponents are refused.
    // Stored text is not normalised, so "007.50" keeps its zeros.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return pattern.match(xsValue.trimmed()).hasMatch();
}

} // namespace soap
