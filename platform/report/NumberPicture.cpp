#include "NumberPicture.h"

#include "DisplayFormat.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace report {

namespace {

// Beyond these a picture is unusual enough to be left to the general path whole.
constexpr int MostQuickDecimals = 15;
constexpr int MostQuickIntegerDigits = 20;

// The very factors the general path scales by (std::pow), so both see the same scaled double.
const std::array<double, MostQuickDecimals + 1> &decimalScales()
{
    static const std::array<double, MostQuickDecimals + 1> scales = [] {
        std::array<double, MostQuickDecimals + 1> s{};
        for (int i = 0; i <= MostQuickDecimals; ++i)
            s[size_t(i)] = std::pow(10.0, i);
        return s;
    }();
    return scales;
}

quint64 powerOfTen(int exponent)
{
    quint64 p = 1;
    for (int i = 0; i < exponent; ++i)
        p *= 10;
    return p;
}

// |value| * 10^decimals to the nearest integer, when the general path rounds it that way too:
// below 1e15 and clear of a half, where that integer is exact.
bool scaledInteger(double value, int decimals, quint64 *out)
{
    const double scaled = std::fabs(value) * decimalScales()[size_t(decimals)];
    const double nearest = std::round(scaled);
    if (!(scaled < 1e15 && std::fabs(scaled - nearest) < 0.4999))
        return false;
    *out = quint64(nearest);
    return true;
}

} // namespace

NumberPicture::NumberPicture(const QString &picture, const QLocale &locale) : m_locale(locale)
{
    const QStringList sections = picture.split(QLatin1Char(';'));
    m_positive = parseSection(sections.value(0));
    const bool hasNegative = sections.size() > 1;
    m_negative = hasNegative ? parseSection(sections.value(1)) : m_positive;
    if (!hasNegative)
        m_negative.prefix = QStringLiteral("-") + m_negative.prefix;
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    m_quick = group.size() == 1 && point.size() == 1 && fitsQuickly(m_positive) && fitsQuickly(m_negative);
    if (m_quick) {
        m_groupSeparator = group.front();
        m_decimalPoint = point.front();
    }
}

NumberPicture::Section NumberPicture::parseSection(const QString &text)
{
    Section s;
    const qsizetype firstDigit = text.indexOf(QRegularExpression(QStringLiteral("[#0,.]")));
    if (firstDigit < 0) {
        s.prefix = text;
        return s;
    }
    qsizetype end = firstDigit;
    while (end < text.size() && QStringLiteral("#0,.").contains(text[end]))
        ++end;
    s.prefix = text.left(firstDigit);
    s.suffix = text.mid(end);
    const QString body = text.mid(firstDigit, end - firstDigit);
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString integral = dot < 0 ? body : body.left(dot);
    const QString fraction = dot < 0 ? QString() : body.mid(dot + 1);
    s.grouping = integral.contains(QLatin1Char(','));
    s.minIntegerDigits = int(integral.count(QLatin1Char('0')));
    s.minDecimals = int(fraction.count(QLatin1Char('0')));
    s.maxDecimals = s.minDecimals + int(fraction.count(QLatin1Char('#')));
    return s;
}

bool NumberPicture::fitsQuickly(const Section &section)
{
    return section.maxDecimals <= MostQuickDecimals && section.minIntegerDigits <= MostQuickIntegerDigits;
}

QString NumberPicture::format(double value) const
{
    QString quick;
    if (formatQuickly(value, &quick))
        return quick;
    return formatGenerally(value);
}

QString NumberPicture::formatGenerally(double value) const
{
    // Not a number has no digits to show: the box stays empty. Infinity keeps its section,
    // so negative infinity is not mistaken for a positive value.
    if (std::isnan(value))
        return {};
    if (std::isinf(value)) {
        const Section &section = value < 0 ? m_negative : m_positive;
        return section.prefix + m_locale.toString(std::numeric_limits<double>::infinity()) + section.suffix;
    }
    const QString positive
        = DisplayFormat::formatNumber(std::fabs(value), m_positive.minDecimals, m_positive.maxDecimals,
                                      m_positive.grouping, m_positive.minIntegerDigits, m_locale);
    // A value that rounds to zero prints without a sign.
    const bool roundsToZero = std::none_of(positive.begin(), positive.end(),
                                           [](QChar c) { return c >= QLatin1Char('1') && c <= QLatin1Char('9'); });
    if (value >= 0 || roundsToZero)
        return m_positive.prefix + positive + m_positive.suffix;
    const QString negative
        = DisplayFormat::formatNumber(std::fabs(value), m_negative.minDecimals, m_negative.maxDecimals,
                                      m_negative.grouping, m_negative.minIntegerDigits, m_locale);
    return m_negative.prefix + negative + m_negative.suffix;
}

bool NumberPicture::formatQuickly(double value, QString *out) const
{
    if (!m_quick || !std::isfinite(value))
        return false;
    quint64 positive = 0;
    if (!scaledInteger(value, m_positive.maxDecimals, &positive))
        return false;
    // Zero in the positive section is the "rounds to zero" of the general path: no sign.
    if (value >= 0 || positive == 0) {
        *out = compose(m_positive, positive);
        return true;
    }
    quint64 negative = 0;
    if (!scaledInteger(value, m_negative.maxDecimals, &negative))
        return false;
    *out = compose(m_negative, negative);
    return true;
}

// The general path's digit rules on one integer: the whole part keeps at least one digit unless
// the picture asks for none and has decimals, pads to the picture's zeros, groups by three; the
// decimals drop trailing zeros down to the picture's zeros.
QString NumberPicture::compose(const Section &section, quint64 scaled) const
{
    const quint64 unit = powerOfTen(section.maxDecimals);
    quint64 whole = scaled / unit;
    quint64 fraction = scaled % unit;

    std::array<char16_t, MostQuickDecimals> decimals{};
    for (int i = section.maxDecimals - 1; i >= 0; --i, fraction /= 10)
        decimals[size_t(i)] = char16_t(u'0' + fraction % 10);
    int decimalCount = section.maxDecimals;
    while (decimalCount > section.minDecimals && decimals[size_t(decimalCount - 1)] == u'0')
        --decimalCount;

    std::array<char16_t, MostQuickIntegerDigits> digits{}; // right to left
    int digitCount = 0;
    for (; whole > 0; whole /= 10)
        digits[size_t(digitCount++)] = char16_t(u'0' + whole % 10);
    if (digitCount == 0 && (section.minIntegerDigits > 0 || section.maxDecimals == 0))
        digits[size_t(digitCount++)] = u'0';
    while (digitCount < section.minIntegerDigits)
        digits[size_t(digitCount++)] = u'0';

    const bool grouped = section.grouping && digitCount > 3;
    const qsizetype separators = grouped ? (digitCount - 1) / 3 : 0;
    QString text(section.prefix.size() + digitCount + separators + (decimalCount > 0 ? decimalCount + 1 : 0)
                     + section.suffix.size(),
                 Qt::Uninitialized);
    QChar *out = std::copy(section.prefix.cbegin(), section.prefix.cend(), text.data());
    for (int i = digitCount - 1; i >= 0; --i) {
        *out++ = QChar(digits[size_t(i)]);
        if (grouped && i > 0 && i % 3 == 0)
            *out++ = m_groupSeparator;
    }
    if (decimalCount > 0) {
        *out++ = m_decimalPoint;
        out = std::copy_n(decimals.cbegin(), decimalCount, out);
    }
    std::copy(section.suffix.cbegin(), section.suffix.cend(), out);
    return text;
}

} // namespace report
