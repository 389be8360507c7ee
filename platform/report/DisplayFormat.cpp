/*
 * Prints a QVariant by a picture whose kind is settled once, in the constructor: empty means text,
 * date tokens mean a date, and the rest are numbers. format() tries the short paths for numbers
 * and plain days, and formatGenerally() takes the long ones. On both, null gives an empty string
 * and a value that cannot be converted prints as its own text. formatNumber() stands apart from
 * this flow: it is static and works from the digit counts it is given.
 */
#include "DisplayFormat.h"

#include "platform/i18n/ModuleLocale.h"

#include <QDateTime>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace report {

namespace {

bool looksLikeDate(const QString &picture)
{
    // A digit placeholder outweighs the letters: "dd/mm/yyyy" is a date, but "0.00 mm" is a number
    // although it contains "mm".
    static const QRegularExpression tokens(QStringLiteral("(dd|mm|yy|hh|nn|ss)"),
                                           QRegularExpression::CaseInsensitiveOption);
    return tokens.match(picture).hasMatch() && !picture.contains(QLatin1Char('0'))
           && !picture.contains(QLatin1Char('#'));
}

// Picture tokens to Qt's: "mm" after an hour is still months in this syntax, minutes are "nn".
QString toQtDatePattern(const QString &picture)
{
    // "dd/mm/yyyy hh:nn" becomes "dd/MM/yyyy HH:mm".
    QString out;
    for (qsizetype i = 0; i < picture.size();) {
        auto starts = [&](const char *t) {
            // mid() stops at the end of the picture, so a token cut short there does not match and
            // needs no range check.
            return picture.mid(i, qsizetype(qstrlen(t))).compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
        };
        if (starts("yyyy")) {
            out += QStringLiteral("yyyy");
            i += 4;
        } else if (starts("yy")) {
            out += QStringLiteral("yy");
            i += 2;
        } else if (starts("dd")) {
            out += QStringLiteral("dd");
            i += 2;
        } else if (starts("mm")) {
            out += QStringLiteral("MM");
            i += 2;
        } else if (starts("hh")) {
            out += QStringLiteral("HH");
            i += 2;
        } else if (starts("nn")) {
            out += QStringLiteral("mm");
            i += 2;
        } else if (starts("ss")) {
            out += QStringLiteral("ss");
            i += 2;
        } else {
            const QChar c = picture[i++];
            if (c.isLetter())
                out += QLatin1Char('\'') + c + QLatin1Char('\'');
            else
                out += c;
        }
    }
    return out;
}

constexpr std::array<QLatin1String, 3> TimeTokens = {QLatin1String("hh"), QLatin1String("nn"), QLatin1String("ss")};

// A day as it comes from the database: a date, or its ISO text and nothing more. Read as a
// moment it would print the same digits, after a trip through the local clock that costs more
// than the printing.
QDate plainDate(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    // A QDateTime ends here with an invalid date, which sends format() to the general path.
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    if (text.size() != 10 || text[4] != QLatin1Char('-') || text[7] != QLatin1Char('-'))
        return {};
    // Ten characters with the dashes in place can still be no date, such as "2024-13-05". The
    // result is then invalid and the general path decides what to print.
    return QDate::fromString(text, Qt::ISODate);
}

QDateTime toDateTime(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        // startOfDay() gives the day's first moment, which is not midnight where a clock change
        // skips that hour.
        return value.toDate().startOfDay();
    case QMetaType::QDateTime:
        return value.toDateTime();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!dt.isValid())
        dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!dt.isValid()) {
        // When the time cannot be read, the first ten characters may still give the day, which
        // then prints with the time of its start.
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid())
            dt = d.startOfDay();
    }
    return dt;
}

bool toNumber(const QVariant &value, double &out)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        out = value.toDouble();
        return true;
    default: {
        // Drivers that hand NUMERIC over as text use the C notation.
        bool ok = false;
        // An empty or non-numeric text returns false, and the caller prints it unchanged.
        out = QLocale::c().toDouble(value.toString().trimmed(), &ok);
        return ok;
    }
    }
}

} // namespace

DisplayFormat::DisplayFormat(const QString &picture, const QLocale &locale) : m_picture(picture), m_locale(locale)
{
    // The empty picture is tested first because it has no date tokens and would otherwise end up
    // as a number.
    if (picture.isEmpty()) {
        m_kind = Kind::Text;
    } else if (looksLikeDate(picture)) {
        m_kind = Kind::Date;
        m_qtDatePattern = toQtDatePattern(picture);
        m_dateOnly = std::none_of(TimeTokens.begin(), TimeTokens.end(),
                                  [&](QLatin1String token) { return picture.contains(token, Qt::CaseInsensitive); });
    } else {
        m_kind = Kind::Number;
        m_number = NumberPicture(picture, locale);
    }
}

QString DisplayFormat::format(const QVariant &value) const
{
    if (value.isNull() || !value.isValid())
        return {};
    if (m_kind == Kind::Number)
        return formatNumberValue(value, true);
    // The short path is for pictures without a time. A value plainDate() does not accept falls
    // through to the general path.
    if (m_kind == Kind::Date && m_dateOnly) {
        const QDate date = plainDate(value);
        if (date.isValid())
            return date.toString(m_qtDatePattern);
    }
    return formatGenerally(value);
}

QString DisplayFormat::formatGenerally(const QVariant &value) const
{
    // Tested again because this method is public and is also called without going through
    // format().
    if (value.isNull() || !value.isValid())
        return {};
    switch (m_kind) {
    case Kind::Number:
        return formatNumberValue(value, false);
    case Kind::Date:
        return formatDateValue(value);
    case Kind::Text:
        break;
    }
    if (value.typeId() == QMetaType::QDate)
        return value.toDate().toString(i18n::ModuleLocale::shortDateFormat());
    return value.toString();
}

QString DisplayFormat::formatNumberValue(const QVariant &value, bool quickly) const
{
    double number = 0;
    if (!toNumber(value, number))
        return value.toString();
    // Both calls get the same double; quickly only chooses which of NumberPicture's two paths
    // prints it.
    return quickly ? m_number.format(number) : m_number.formatGenerally(number);
}

QString DisplayFormat::formatDateValue(const QVariant &value) const
{
    const QDateTime dt = toDateTime(value);
    if (!dt.isValid())
        return value.toString();
    return dt.toString(m_qtDatePattern);
}

QString DisplayFormat::formatNumber(double value, int minDecimals, int maxDecimals, bool grouping, int minIntegerDigits,
                                    const QLocale &locale)
{
    // Infinity and NaN have no decimal digits to round, and the conversion to qint64 below needs a
    // finite value. Finite values come out without their sign, as only their absolute value is
    // used.
    if (!std::isfinite(value))
        return locale.toString(value);
    // The 15 significant digits a double carries, as decimal digits: rounding them (not the
    // binary value) keeps 2.675 at 2.68 as the database rounded it.
    QString digits;
    int pointAt = 0;
    const double scaled = std::fabs(value) * std::pow(10.0, maxDecimals);
    const double nearest = std::round(scaled);
    // Below 1e15 a double holds whole numbers exactly. 2.675 with two decimals scales to about
    // 267.5, too close to a tie, so it takes the other branch.
    if (scaled < 1e15 && std::fabs(scaled - nearest) < 0.4999) {
        // Far from a tie: the nearest integer of the scaled value is exact and cheap.
        digits = QString::number(qint64(nearest));
        // Leading zeros leave at least one digit before the point: 0.05 with two decimals gives
        // "5", then "005", with the point after the first digit.
        if (digits.size() <= maxDecimals)
            digits.prepend(QString(maxDecimals - digits.size() + 1, QLatin1Char('0')));
        pointAt = int(digits.size()) - maxDecimals;
    } else {
        // 2.675 gives "2.67500000000000e+00": the digits are 267500000000000 and the exponent,
        // read from position 17, is 0.
        const QString sci = QString::number(std::fabs(value), 'e', 14); // d.dddddddddddddde[+-]xx
        digits = sci.left(1) + sci.mid(2, 14);
        const int exponent = sci.mid(17).toInt();
        // Position of the decimal point within digits.
        pointAt = exponent + 1;
    }
    // 0.00125 has exponent -3, so pointAt is -2. Three zeros go in front, giving "000125...", and
    // the point then sits after the first.
    if (pointAt <= 0) {
        digits = QString(-pointAt + 1, QLatin1Char('0')) + digits;
        pointAt = 1;
    }
    // Large values can have fewer digits than this: 1e15 with two decimals needs 18 and has 15, so
    // three zeros are added.
    const int keep = pointAt + maxDecimals;
    if (digits.size() < keep)
        digits += QString(keep - digits.size(), QLatin1Char('0'));
    if (digits.size() > keep) {
        // For 2.675, keep is 3 and the digit there is 5, so "267" becomes "268" and prints as
        // 2.68.
        const bool up = digits[keep].unicode() >= '5';
        digits.truncate(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == QLatin1Char('9')) {
                    digits[i] = QLatin1Char('0');
                } else {
                    digits[i] = QChar(digits[i].unicode() + 1);
                    break;
                }
            }
            // The carry ran past the first digit: 9.995 with two decimals goes from "999" to
            // "000", then to "1000" with the point one place further on, which is 10.00.
            if (i < 0) {
                digits.prepend(QLatin1Char('1'));
                ++pointAt;
            }
        }
    }
    QString integral = digits.left(pointAt);
    QString fraction = digits.mid(pointAt);
    while (integral.size() > 1 && integral[0] == QLatin1Char('0'))
        integral.remove(0, 1);
    // 0.5 prints as ".50" when no integer digit is required. This comes before the fraction is
    // trimmed, so a zero that requires no digits on either side, but allows decimals, gives an
    // empty string.
    if (integral == QLatin1String("0") && minIntegerDigits == 0 && !fraction.isEmpty())
        integral.clear();
    if (integral.size() < minIntegerDigits)
        integral.prepend(QString(minIntegerDigits - integral.size(), QLatin1Char('0')));
    while (fraction.size() > minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (grouping && integral.size() > 3) {
        const QString sep = locale.groupSeparator();
        QString grouped;
        // The first group takes the remainder: 1234567 starts with one digit and 123456 with
        // three, so no separator is put in front.
        const qsizetype lead = integral.size() % 3 == 0 ? 3 : integral.size() % 3;
        grouped = integral.left(lead);
        for (qsizetype i = lead; i < integral.size(); i += 3)
            grouped += sep + integral.mid(i, 3);
        integral = grouped;
    }
    return fraction.isEmpty() ? integral : integral + locale.decimalPoint() + fraction;
}

} // namespace report
