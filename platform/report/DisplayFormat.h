#pragma once

#include "NumberPicture.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace report {

// A display format in the picture syntax the report layouts are written in: "#,0.00;-#,0.00" for
// numbers (positive;negative sections, ',' groups thousands, '.' places the decimal
// separator), "dd/mm/yyyy hh:nn:ss" for dates ("nn" is minutes). The separators printed are
// the locale's, never the characters of the picture. A value is converted by the format's
// kind, not by its stored type: a date that arrives as ISO text prints as a date, a whole
// number that arrives as an integer prints with the picture's decimals. Null and NaN print as
// ""; infinity prints in its sign's section ("-inf").
class DisplayFormat {
public:
    enum class Kind { Text, Number, Date };

    DisplayFormat() = default;
    explicit DisplayFormat(const QString &picture, const QLocale &locale = QLocale());

    QString format(const QVariant &value) const;
    // The same value by the general paths alone, without the short ones format() takes: what
    // format() must give for every value.
    QString formatGenerally(const QVariant &value) const;
    Kind kind() const { return m_kind; }
    QString picture() const { return m_picture; }

    // Half away from zero, on the decimal digits of the value as the database gave it.
    static QString formatNumber(double value, int minDecimals, int maxDecimals, bool grouping, int minIntegerDigits,
                                const QLocale &locale);

private:
    QString formatNumberValue(const QVariant &value, bool quickly) const;
    QString formatDateValue(const QVariant &value) const;

    QString m_picture;
    Kind m_kind = Kind::Text;
    QLocale m_locale;
    NumberPicture m_number;
    QString m_qtDatePattern;
    bool m_dateOnly = false; // no hours, minutes or seconds in the picture
};

} // namespace report
