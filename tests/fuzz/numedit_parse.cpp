// The page box's ParseText on arbitrary text: never NaN, infinite only for digits beyond the
// largest double, and its own plain text of a value reads back as that value.
#include "FuzzCheck.h"
#include "report_framework/TNumEdit.h"

#include <QApplication>

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TNumEdit *box = [] {
        auto *edit = new TNumEdit;
        edit->setNumberLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        return edit;
    }();
    const QString text = fuzzText(data, size);
    const long double value = box->ParseText(text);
    FUZZ_CHECK(!std::isnan(value), text);
    if (std::isinf(value)) {
        // Only a number beyond the largest double: more than 308 digits before the separator.
        qsizetype digits = 0;
        for (const QChar c :
             text.left(text.indexOf(QLatin1Char(',')) < 0 ? text.size() : text.indexOf(QLatin1Char(','))))
            digits += c >= QLatin1Char('0') && c <= QLatin1Char('9');
        FUZZ_CHECK(digits > 308, text);
        return 0;
    }
    // A minus sign counts only in front, and only for a non-zero number.
    FUZZ_CHECK(value >= 0 || text.startsWith(QLatin1Char('-')), text);
    const QString plain = box->plainText(value);
    const long double again = box->ParseText(plain);
    const long double tolerance = 0.005L + std::fabs(value) * 1e-14L; // two decimals, double precision
    FUZZ_CHECK(std::fabs(again - value) <= tolerance,
               QStringLiteral("\"%1\" -> \"%2\" -> %3").arg(text, plain).arg(double(again), 0, 'g', 17));
    return 0;
}
