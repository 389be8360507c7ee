#pragma once

#include <QLocale>
#include <QString>

namespace report {

// The number side of a display picture ("#,0.00;-#,0.00"), parsed once with the locale's
// separators. A report prints tens of thousands of values through a handful of pictures, and
// prints them all again each time a page is drawn: the common values are written straight into
// their text from one integer. The general path (DisplayFormat::formatNumber, on the value's
// decimal digits) stays the reference, and takes every value the short one leaves: a scaled value
// near a half, 15 digits or more, infinities, pictures with unusual widths or separators.
class NumberPicture {
public:
    NumberPicture() = default;
    NumberPicture(const QString &picture, const QLocale &locale);

    // NaN prints as "", infinity in its sign's section; a value that rounds to zero has no sign.
    QString format(double value) const;
    // The general path alone: what format() gives for every value.
    QString formatGenerally(double value) const;
    // The short path alone: false, out untouched, for a value it leaves to the general one.
    bool formatQuickly(double value, QString *out) const;

private:
    struct Section {
        QString prefix;
        QString suffix;
        int minDecimals = 0;
        int maxDecimals = 0;
        int minIntegerDigits = 0;
        bool grouping = false;
    };
    static Section parseSection(const QString &text);
    static bool fitsQuickly(const Section &section);
    QString compose(const Section &section, quint64 scaled) const;

    QLocale m_locale;
    Section m_positive;
    Section m_negative;
    QChar m_groupSeparator;
    QChar m_decimalPoint;
    bool m_quick = false;
};

} // namespace report
