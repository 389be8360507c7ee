// Display formats with arbitrary pictures: null prints nothing, and a number prints the same
// whether the database handed it over as a double or as text.
#include "FuzzCheck.h"
#include "platform/report/DisplayFormat.h"

#include <QDate>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const report::DisplayFormat format(fuzzText(data, size), QLocale(QLocale::Portuguese, QLocale::Brazil));
    FUZZ_CHECK(format.format(QVariant()).isEmpty(), format.picture());
    for (const double value : {0.0, -0.5, 2.675, 1234567.891, -1e21, 1e-7}) {
        const QString asDouble = format.format(value);
        if (format.kind() == report::DisplayFormat::Kind::Number) {
            const QString asText = format.format(QString::number(value, 'g', 17));
            FUZZ_CHECK(asDouble == asText, QStringLiteral("\"%1\": %2 vs %3").arg(format.picture(), asDouble, asText));
        }
    }
    if (format.kind() == report::DisplayFormat::Kind::Date) {
        const QDate day(2024, 2, 29);
        FUZZ_CHECK(format.format(day) == format.format(QStringLiteral("2024-02-29")), format.picture());
    }
    return 0;
}
