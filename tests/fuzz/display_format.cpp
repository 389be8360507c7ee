// Display formats, the report's pictures against any double: what is printed reads back as
// the value, to the picture's decimals, in every locale the module meets.
#include "FuzzCheck.h"
#include "platform/report/DisplayFormat.h"

#include <cmath>
#include <cstring>

namespace {

struct Picture {
    const char *text;
    int decimals;
};

const Picture kPictures[] = {
    {"#,0.00;-#,0.00", 2}, {"#,0;-#,0", 0}, {"#,0.000;-#,0.000", 3}, {"0.00", 2}, {"#,0.####", 4}, {"0", 0},
};

// The printed text back to a number: separators of the locale out, its decimal point to '.'.
double readBack(QString text, const QLocale &locale, bool *ok)
{
    text.remove(locale.groupSeparator());
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    return QLocale::c().toDouble(text, ok);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < sizeof(double) + 2)
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const Picture &picture = kPictures[data[8] % std::size(kPictures)];
    const QLocale locales[] = {QLocale(QLocale::Portuguese, QLocale::Brazil),
                               QLocale(QLocale::English, QLocale::UnitedStates), QLocale::c()};
    const QLocale &locale = locales[data[9] % std::size(locales)];
    const QString text = report::DisplayFormat(QString::fromLatin1(picture.text), locale).format(value);
    if (std::isnan(value)) {
        FUZZ_CHECK(text.isEmpty(), text);
        return 0;
    }
    if (std::isinf(value)) {
        FUZZ_CHECK(text == (value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf")), text);
        return 0;
    }
    bool ok = false;
    const double back = readBack(text, locale, &ok);
    FUZZ_CHECK(ok, QStringLiteral("%1 printed as \"%2\"").arg(value, 0, 'g', 17).arg(text));
    // Half a unit of the last decimal, plus the 15 significant digits a double carries.
    const double tolerance = 0.5 * std::pow(10.0, -picture.decimals) + std::fabs(value) * 1e-14;
    FUZZ_CHECK(std::fabs(back - value) <= tolerance,
               QStringLiteral("%1 printed as \"%2\" reads %3").arg(value, 0, 'g', 17).arg(text).arg(back, 0, 'g', 17));
    return 0;
}
