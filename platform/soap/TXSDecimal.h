#pragma once

#include "platform/soap/TRemotable.h"

#include <QString>

namespace soap {

// An exact decimal as the schema writes it ("-12.50"); kept as text so no digit is lost.
class TXSDecimal final : public TRemotable {
public:
    TXSDecimal() = default;
    explicit TXSDecimal(const QString &xsValue);

    QString DecimalString() const;
    // Throws std::invalid_argument for text that is no schema decimal.
    void setDecimalString(const QString &xsValue);

    static bool isValid(const QString &xsValue);

private:
    QString m_value = QStringLiteral("0");
};

} // namespace soap
