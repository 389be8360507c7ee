/*
 * Checks that a display picture plus a locale turns a value into the expected text. The formats
 * table fixes exact output for numbers, dates, nulls and non-finite values, and
 * kindFollowsThePicture checks which kind a picture selects. datesPrintAsTheGeneralPath has no
 * expected texts of its own: it takes formatGenerally as the reference and compares format with it
 * day by day. Qt Test pairs each slot with the _data slot of the same name and runs it once per
 * row, so a new case is usually just a new row.
 */
#include "platform/report/DisplayFormat.h"

#include <QDate>
#include <QTest>

#include <limits>

using report::DisplayFormat;

class DisplayFormatTest : public QObject {
    Q_OBJECT
private slots:
    void formats_data();
    void formats();
    void kindFollowsThePicture_data();
    void kindFollowsThePicture();
    void datesPrintAsTheGeneralPath_data();
    void datesPrintAsTheGeneralPath();
};

namespace {
// The locales are named explicitly so that the expected separators do not depend on the machine
// running the test.
const QLocale Brazil(QLocale::Portuguese, QLocale::Brazil);
const QLocale UnitedStates(QLocale::English, QLocale::UnitedStates);
} // namespace

void DisplayFormatTest::formats_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");

    // The section after the semicolon is for negative values and writes its own minus, so the
    // formatter must not add a second one.
    const QString money = "#,0.00;-#,0.00";
    const QString heads = "#,0;-#,0";
    const QString weight = "#,0.000;-#,0.000";
    QTest::newRow("money 1234.5") << money << Brazil << QVariant(1234.5) << "1.234,50";
    QTest::newRow("money -0.5") << money << Brazil << QVariant(-0.5) << "-0,50";
    // A null value prints as nothing, while the real zero in the next row prints as 0,00; the two
    // must stay distinguishable.
    QTest::newRow("money null") << money << Brazil << QVariant() << "";
    QTest::newRow("money zero") << money << Brazil << QVariant(0.0) << "0,00";
    QTest::newRow("money integer from SQLite") << money << Brazil << QVariant(qint64(1500)) << "1.500,00";
    // Numeric text is read with a period as the decimal point even though the output locale uses a
    // comma: 98765.432 becomes 98.765,43.
    QTest::newRow("money numeric as text") << money << Brazil << QVariant("98765.432") << "98.765,43";
    QTest::newRow("money millions negative") << money << Brazil << QVariant(-1234567.891) << "-1.234.567,89";
    // The double nearest 2.675 lies slightly below it, so rounding the exact binary value would
    // give 2,67. Expecting 2,68 demands rounding of the decimal number as written.
    QTest::newRow("money half away from zero") << money << Brazil << QVariant(2.675) << "2,68";
    QTest::newRow("money negative half away") << money << Brazil << QVariant(-2.675) << "-2,68";
    // The sign has to be decided after rounding: -0.001 rounds to zero at two decimals and must
    // not print as -0,00.
    QTest::newRow("money tiny negative is zero") << money << Brazil << QVariant(-0.001) << "0,00";
    QTest::newRow("money period separators") << money << UnitedStates << QVariant(1234.5) << "1,234.50";
    QTest::newRow("money period negative") << money << UnitedStates << QVariant(-0.5) << "-0.50";
    QTest::newRow("heads") << heads << Brazil << QVariant(qint64(12345)) << "12.345";
    // Half to even would give 2 here; the expected 3 fixes rounding away from zero.
    QTest::newRow("heads rounds") << heads << Brazil << QVariant(2.5) << "3";
    QTest::newRow("heads negative") << heads << Brazil << QVariant(-1000) << "-1.000";
    QTest::newRow("weight three decimals") << weight << Brazil << QVariant(48210.5) << "48.210,500";
    QTest::newRow("weight small") << weight << Brazil << QVariant(0.0005) << "0,001";
    QTest::newRow("weight negative") << weight << Brazil << QVariant(-12.3456) << "-12,346";
    QTest::newRow("weight period") << weight << UnitedStates << QVariant(48210.5) << "48,210.500";
    // This null carries the type Double, and converting it to a number would give 0, so null has
    // to be tested before conversion.
    QTest::newRow("weight null") << weight << Brazil << QVariant(QMetaType(QMetaType::Double)) << "";
    // With no second section to supply a sign, the formatter itself puts the minus in front.
    QTest::newRow("one section negative gets a minus") << "#,0.00" << Brazil << QVariant(-3.1) << "-3,10";
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("negative infinity keeps its sign") << money << Brazil << QVariant(-inf) << "-inf";
    QTest::newRow("negative infinity, one section") << "#,0.00" << Brazil << QVariant(-inf) << "-inf";
    // A negative section of its own keeps its literal characters around the word, so the
    // parentheses stand for the sign and no minus is added.
    QTest::newRow("negative infinity, own section") << "#,0.00;(#,0.00)" << Brazil << QVariant(-inf) << "(inf)";
    QTest::newRow("positive infinity") << money << Brazil << QVariant(inf) << "inf";
    QTest::newRow("NaN is an empty box") << money << Brazil << QVariant(std::numeric_limits<double>::quiet_NaN()) << "";
    QTest::newRow("NaN as text is an empty box") << heads << Brazil << QVariant("nan") << "";
    QTest::newRow("no grouping") << "0.00" << Brazil << QVariant(1234.5) << "1234,50";
    QTest::newRow("date from ISO text") << "dd/mm/yyyy" << Brazil << QVariant("2023-03-01") << "01/03/2023";
    QTest::newRow("date from QDate") << "dd/mm/yyyy" << Brazil << QVariant(QDate(2023, 12, 31)) << "31/12/2023";
    QTest::newRow("date null") << "dd/mm/yyyy" << Brazil << QVariant(QMetaType(QMetaType::QDate)) << "";
    // Both mm and nn occur in one picture: mm is the month (03) and nn the minutes (05), so
    // swapping them would show.
    QTest::newRow("date time, nn is minutes")
        << "dd/mm/yyyy hh:nn:ss" << Brazil << QVariant(QDateTime(QDate(2023, 3, 1), QTime(14, 5, 9)))
        << "01/03/2023 14:05:09";
    QTest::newRow("text") << "" << Brazil << QVariant("MACHO") << "MACHO";
}

void DisplayFormatTest::formats()
{
    QFETCH(QString, picture);
    QFETCH(QLocale, locale);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(DisplayFormat(picture, locale).format(value), expected);
}

void DisplayFormatTest::kindFollowsThePicture_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("kind");
    QTest::newRow("money") << "#,0.00;-#,0.00" << int(DisplayFormat::Kind::Number);
    QTest::newRow("date") << "dd/mm/yyyy" << int(DisplayFormat::Kind::Date);
    QTest::newRow("date time") << "dd/mm/yyyy hh:nn:ss" << int(DisplayFormat::Kind::Date);
    QTest::newRow("none") << "" << int(DisplayFormat::Kind::Text);
}

void DisplayFormatTest::kindFollowsThePicture()
{
    QFETCH(QString, picture);
    QFETCH(int, kind);
    // The locale is left out because the kind is expected to depend on the picture alone.
    QCOMPARE(int(DisplayFormat(picture).kind()), kind);
}

void DisplayFormatTest::datesPrintAsTheGeneralPath_data()
{
    QTest::addColumn<QString>("picture");
    QTest::newRow("day") << "dd/mm/yyyy";
    QTest::newRow("short year") << "dd-mm-yy";
    QTest::newRow("month and words") << "mm/yyyy 'de' dd";
    QTest::newRow("with the time") << "dd/mm/yyyy hh:nn:ss";
}

// Days print the same whether read straight as days or as moments on the local clock, under a
// zone whose summer time began at midnight (a day without 00:00) as well as the process's own.
void DisplayFormatTest::datesPrintAsTheGeneralPath()
{
    QFETCH(QString, picture);
    // Kept so that the zone can be put back after the loops. A null array means the variable was
    // not set at all, which differs from being set to nothing.
    const QByteArray zone = qgetenv("TZ");
    for (const char *tz : {"", "America/Sao_Paulo"}) {
        if (*tz)
            qputenv("TZ", tz);
        // Built inside the loop, after TZ is set, so that construction as well as formatting runs
        // under the zone being tested.
        const DisplayFormat format(picture, Brazil);
        // Runs through every day from 1950 to the end of 2050, so all clock changes of the zone in
        // those years are crossed.
        for (QDate day(1950, 1, 1); day.year() < 2051; day = day.addDays(1)) {
            for (const QVariant &value : {QVariant(day), QVariant(day.toString(Qt::ISODate))}) {
                const QString printed = format.format(value);
                // Equality alone would also hold if both paths printed nothing. Each picture has a
                // year in it, so the two-digit year, 23 for 2023, must appear as well.
                QVERIFY2(printed == format.formatGenerally(value) && printed.contains(day.toString("yy")),
                         qPrintable(QStringLiteral("%1 in %2: %3").arg(value.toString(), tz, printed)));
            }
        }
    }
    if (zone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
}

QTEST_GUILESS_MAIN(DisplayFormatTest)
#include "DisplayFormatTest.moc"
