// The short path of a number picture prints every value exactly as the general path does: the
// values where rounding is decided by a hair, and a large sample of ordinary and odd ones.
#include "platform/report/DisplayFormat.h"
#include "platform/report/NumberPicture.h"

#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using report::DisplayFormat;
using report::NumberPicture;

// The first two tests compare the short path with the general one, which serves as the reference.
// They would also pass if the short path declined every value, so the last test requires it to
// accept a set of common ones.
class NumberPictureTest : public QObject {
    Q_OBJECT
private slots:
    void hardValuesPrintAsTheGeneralPath_data();
    void hardValuesPrintAsTheGeneralPath();
    void sampledValuesPrintAsTheGeneralPath_data();
    void sampledValuesPrintAsTheGeneralPath();
    void commonValuesTakeTheShortPath();
};

namespace {

// Chosen to vary one feature or another: grouping, optional digits (#), forced leading zeros,
// literal text around the number, a negative section with parentheses, and long runs of decimals.
// The sampled test walks this list by index.
const QStringList Pictures = {
    "#,0.00;-#,0.00", "#,0;-#,0",   "#,0.000;-#,0.000",   "#,##0.00",
    "#,##0.000",      "0",          "#,0.0;(#,0.0)",      "0.##",
    "#.##",           "000.00",     "#,0.00 kg",          "R$ #,0.00;R$ -#,0.00",
    "0,000.0",        "#,0.000000", "#,0.##############", "0.0000000000000000",
};

// Gathers both zeros, values at or next to a rounding tie, integers near the limit of exact
// doubles, the extremes of the type and the non-finite values.
QVector<double> hardValues()
{
    QVector<double> values = {
        0.0,
        -0.0,
        0.001,
        -0.001,
        0.004999,
        -0.004999,
        0.005,
        -0.005,
        -0.0049999999,
        2.675,
        -2.675,
        1.005,
        0.125,
        0.0005,
        0.045,
        1.115,
        2.345,
        1.0000005,
        99.995,
        999.995,
        -999.995,
        9999.9995,
        999999.995,
        999999.9999,
        0.9999,
        0.99999999,
        123456789.125,
        9007199254740993.0,
        1e15,
        1e15 - 1,
        -1e15,
        999999999999999.9,
        99999999999999.99,
        9999999999999.999,
        1e16,
        1e20,
        -1e20,
        1e300,
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    // A half at every count of decimals, and the values that carry across a separator.
    for (int decimals = 0; decimals <= 16; ++decimals) {
        // The value of the last printed decimal place. With two decimals it is 0.01, so the factor
        // 2.5 gives 0.025, a tie between 0.02 and 0.03.
        const double unit = std::pow(10.0, -decimals);
        for (const double half : {0.5, 1.5, 2.5, 9.5, 99.5, 999.5, 12345.5})
            values << half * unit << -half * unit;
        // Half a unit below a power of ten: with two decimals 999.995 has to carry through every
        // digit to 1000.00 and gain a separator. At 16 decimals the half is too small to change
        // 1000, and the value is 1000 itself.
        values << 1000 - unit / 2 << -(1000 - unit / 2) << 999999 + 1 - unit / 2;
    }
    return values;
}

void addPictureRows()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QLocale>("locale");
    // The last entry is the default locale of the process, so what it covers depends on where the
    // test runs.
    const QVector<QPair<const char *, QLocale>> locales = {
        {"pt_BR", QLocale(QLocale::Portuguese, QLocale::Brazil)},
        {"C", QLocale::c()},
        {"process", QLocale()},
    };
    // Crosses 16 pictures with three locales, 48 rows. addRow formats the row name at once, so the
    // temporary text from qPrintable need not outlive the statement.
    for (const QString &picture : Pictures)
        for (const auto &[name, locale] : locales)
            QTest::addRow("%s, %s", qPrintable(picture), name) << picture << locale;
}

// The same value by the short path where it applies, the general path, and through the
// display format as the layout calls it.
QString mismatch(const QString &picture, const QLocale &locale, double value)
{
    const NumberPicture number(picture, locale);
    const QString general = number.formatGenerally(value);
    const QString printed = number.format(value);
    const DisplayFormat display(picture, locale);
    const QString displayed = display.format(QVariant(value));
    const QString displayedGenerally = display.formatGenerally(QVariant(value));
    // Everything is measured against the general path of NumberPicture, so a difference introduced
    // by DisplayFormat itself is caught too.
    if (printed == general && displayed == general && displayedGenerally == general)
        return {};
    // The value is given with 17 significant digits, from which the exact double can be rebuilt
    // when a failure is looked into.
    return QStringLiteral("%1 as %2: short \"%3\", display \"%4\", general \"%5\"")
        .arg(QString::number(value, 'g', 17), picture, printed, displayed, general);
}

// Ordinary amounts as the database gives them, mixed with halves, magnitudes near a
// separator or past 15 digits, and raw bit patterns (NaN, infinities, denormals).
double sampled(std::mt19937_64 &random)
{
    std::uniform_int_distribution<qint64> wide(-1'000'000'000'000, 1'000'000'000'000);
    std::uniform_int_distribution<int> decimals(0, 6);
    std::uniform_int_distribution<int> exponent(-10, 18);
    std::uniform_real_distribution<double> mantissa(1, 10);
    // Six shapes of number and, as the default, raw bits, each drawn about equally often.
    switch (random() % 7) {
    case 0:
        // The integer division comes first and leaves at most a billion, so dividing by 100.0
        // gives amounts with two decimals up to ten million either way.
        return double(wide(random) / 1000) / 100.0;
    case 1:
        return double(wide(random) / 100) / 1000.0;
    case 2:
        return double(wide(random));
    case 3:
        // Any sign, with magnitudes from 1e-10 to just under 1e19, which passes well beyond the 15
        // digits a double holds reliably.
        return (random() % 2 ? -1 : 1) * mantissa(random) * std::pow(10.0, exponent(random));
    case 4:
        // An integer plus a half, moved right by up to six places: 12345.5 over 100 gives 123.455,
        // a tie at two decimals.
        return (double(wide(random) / 10'000'000) + 0.5) / std::pow(10.0, decimals(random));
    case 5:
        // Just below a power of ten: exponent 3 and two decimals give 999.995, which carries to
        // 1000.00 when rounded.
        return std::pow(10.0, exponent(random)) - 0.5 / std::pow(10.0, decimals(random));
    default: {
        const quint64 bits = random();
        double value = 0;
        // Copying the bytes is the defined way to reinterpret the bits as a double; a pointer cast
        // would break the aliasing rules.
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

} // namespace

void NumberPictureTest::hardValuesPrintAsTheGeneralPath_data()
{
    addPictureRows();
}

void NumberPictureTest::hardValuesPrintAsTheGeneralPath()
{
    QFETCH(QString, picture);
    QFETCH(QLocale, locale);
    for (const double value : hardValues()) {
        const QString failure = mismatch(picture, locale, value);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
}

void NumberPictureTest::sampledValuesPrintAsTheGeneralPath_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("pt_BR") << QLocale(QLocale::Portuguese, QLocale::Brazil);
    QTest::newRow("C") << QLocale::c();
}

void NumberPictureTest::sampledValuesPrintAsTheGeneralPath()
{
    QFETCH(QLocale, locale);
    // The pictures are parsed once here, not once for each of the 200,000 values below.
    QVector<NumberPicture> numbers;
    for (const QString &picture : Pictures)
        numbers.append(NumberPicture(picture, locale));
    // A fixed seed makes a failure repeatable with the same build. The distributions are the
    // standard library's own, so another library may draw other values.
    std::mt19937_64 random(20261218);
    for (int i = 0; i < 200'000; ++i) {
        const double value = sampled(random);
        // The pictures take turns, so each of the 16 meets 12,500 of the values.
        const qsizetype which = i % Pictures.size();
        const NumberPicture &number = numbers.at(which);
        QString quick;
        // formatQuickly returns false for a value it does not handle, and then there is nothing to
        // compare. Only values it accepts must match the general path.
        if (number.formatQuickly(value, &quick) && quick != number.formatGenerally(value))
            QFAIL(qPrintable(
                QStringLiteral("%1 as %2: short \"%3\", general \"%4\"")
                    .arg(QString::number(value, 'g', 17), Pictures.at(which), quick, number.formatGenerally(value))));
    }
}

// The short path is not a path nobody takes: the report's own values go through it.
void NumberPictureTest::commonValuesTakeTheShortPath()
{
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    struct Case {
        const char *picture;
        double value;
        const char *printed;
    };
    // The expected texts are written out here, so this test does not lean on the general path.
    // They include a carry-free rounding (999.994 to 999,99), a fraction without a leading zero
    // and a forced pair of them.
    const Case cases[] = {
        {"#,0.00;-#,0.00", 1234567.891, "1.234.567,89"},
        {"#,0.00;-#,0.00", -0.5, "-0,50"},
        {"#,0.00;-#,0.00", -0.001, "0,00"},
        {"#,0;-#,0", 12345, "12.345"},
        {"#,0.000;-#,0.000", 48210.5, "48.210,500"},
        {"#,0.00;(#,0.00)", -999.994, "(999,99)"},
        {"#.##", 0.5, ",5"},
        {"000.00", 7.25, "007,25"},
    };
    for (const Case &c : cases) {
        QString quick;
        // The return value matters as much as the text: false would mean that the value went to
        // the general path.
        QVERIFY2(NumberPicture(c.picture, brazil).formatQuickly(c.value, &quick), c.picture);
        QCOMPARE(quick, QString::fromUtf8(c.printed));
    }
}

QTEST_GUILESS_MAIN(NumberPictureTest)
#include "NumberPictureTest.moc"
