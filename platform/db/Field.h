#pragma once

#include "platform/db/DbExport.h"
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace db {

// One column of the current row. Conversions follow what the caller asks for, not what
// the driver happened to return: SQLite gives dates as text and whole numbers as integers.
class COMPRAS_DB_EXPORT Field {
public:
    Field() = default;
    Field(const QString &name, const QVariant &value) : m_name(name), m_value(value) {}

    QString name() const { return m_name; }
    QVariant value() const { return m_value; }
    bool isNull() const { return m_value.isNull(); }

    QString asString() const;     // empty for null
    double asFloat() const;       // 0 for null
    qint64 asInteger() const;     // 0 for null; throws on text that is not a number
    QDate asDate() const;         // invalid for null
    QDateTime asDateTime() const; // invalid for null

private:
    QString m_name;
    QVariant m_value;
};

} // namespace db
