/*
 * Converts a column's variant to the type the caller asks for. Each conversion deals with null
 * first, then with the types it can take directly, and otherwise parses. The numeric and date
 * conversions throw a DatabaseError naming the field when the value cannot be read, so a bad value
 * never passes as zero or as an empty date.
 */
#include "Field.h"

#include "DatabaseError.h"

namespace db {

QString Field::asString() const
{
    if (m_value.isNull())
        return {};
    if (m_value.typeId() == QMetaType::Double) {
        // Whole numbers print without a fractional part, as the server's text conversion does.
        const double d = m_value.toDouble();
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0.3 and 5.0 as 5. From
        // 1e15 up the result is in exponent form, such as 1e+15.
        return QString::number(d, 'g', 15);
    }
    return m_value.toString();
}

double Field::asFloat() const
{
    if (m_value.isNull())
        return 0.0;
    bool ok = false;
    const double d = m_value.toDouble(&ok);
    if (!ok)
        throw DatabaseError(
            QStringLiteral("'%1' não é um valor numérico válido para o campo %2").arg(m_value.toString(), m_name));
    return d;
}

qint64 Field::asInteger() const
{
    if (m_value.isNull())
        return 0;
    bool ok = false;
    const qint64 i = m_value.toLongLong(&ok);
    if (ok)
        return i;
    // Text with a fraction fails as an integer and comes through here; the cast drops the
    // fraction, so "12.7" gives 12 and "-12.7" gives -12.
    const double d = m_value.toDouble(&ok);
    if (!ok)
        throw DatabaseError(
            QStringLiteral("'%1' não é um valor inteiro válido para o campo %2").arg(m_value.toString(), m_name));
    return qint64(d);
}

QDate Field::asDate() const
{
    if (m_value.isNull())
        return {};
    if (m_value.typeId() == QMetaType::QDate)
        return m_value.toDate();
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime().date();
    const QString text = m_value.toString();
    // The first ten characters hold the date, so "2024-03-05 14:30:00" also reads as 2024-03-05.
    QDate d = QDate::fromString(text.left(10), Qt::ISODate);
    if (!d.isValid())
        throw DatabaseError(QStringLiteral("'%1' não é uma data válida para o campo %2").arg(text, m_name));
    return d;
}

QDateTime Field::asDateTime() const
{
    if (m_value.isNull())
        return {};
    if (m_value.typeId() == QMetaType::QDateTime)
        return m_value.toDateTime();
    if (m_value.typeId() == QMetaType::QDate)
        return m_value.toDate().startOfDay();
    QString text = m_value.toString();
    // "2024-03-05 14:30:00" becomes "2024-03-05T14:30:00", the ISO form; an error message below
    // shows this changed text.
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, Qt::ISODate);
    if (!dt.isValid())
        throw DatabaseError(QStringLiteral("'%1' não é uma data e hora válida para o campo %2").arg(text, m_name));
    return dt;
}

} // namespace db
