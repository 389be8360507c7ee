#pragma once

#include "platform/soap/TRemotable.h"

#include <QDateTime>
#include <QString>

namespace soap {

// A schema dateTime; the wire text keeps its time zone (or the lack of one).
class TXSDateTime final : public TRemotable {
public:
    TXSDateTime() = default;
    explicit TXSDateTime(const QDateTime &value);

    QDateTime AsDateTime() const;
    void setAsDateTime(const QDateTime &value);
    QString NativeToXS() const;
    // Throws std::invalid_argument for text that is no schema dateTime.
    void XSToNative(const QString &xsValue);

private:
    QDateTime m_value;
};

} // namespace soap
