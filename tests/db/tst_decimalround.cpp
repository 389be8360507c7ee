// dround's integer route against its definition through the 15-digit text: the same double for
// the hard cases and for a million values drawn at random, under whatever locale runs the test.
#include "platform/db/DecimalRound.h"

#include <QTest>

#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

using db::DecimalRound;

namespace {

bool sameDouble(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0; // also tells -0.0 from 0.0
}

QByteArray shown(double x, int decimals)
{
    return QByteArray::number(x, 'g', 17) + " to " + QByteArray::number(decimals) + " places";
}

} // namespace

class TestDecimalRound : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void hardCases_data();
    void hardCases();
    void millionRandomValuesAgree();
};

void TestDecimalRound::initTestCase()
{
    // The text route goes through printf and strtod, which follow LC_NUMERIC ("2,675" in pt_BR).
    std::setlocale(LC_ALL, "");
}

void TestDecimalRound::hardCases_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<double>("expected");
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double denormal = std::numeric_limits<double>::denorm_min();
    const struct {
        const char *name;
        double x;
        int decimals;
        double expected;
    } cases[] = {
        {"10.70/4 is 2.675", 10.70 / 4, 2, 2.68},
        {"negative half away from zero", -10.70 / 4, 2, -2.68},
        {"1.005", 1.005, 2, 1.01},
        {"half to no places", 0.5, 0, 1.0},
        {"negative half to no places", -0.5, 0, -1.0},
        {"2.5 is not banker's", 2.5, 0, 3.0},
        {"below a half", 0.49999999999999, 0, 0.0},
        {"sum of binary fractions", 0.1 + 0.2 + 0.145, 2, 0.45},
        {"negative small rounds to negative zero", -0.004, 2, -0.0},
        {"far below the cut", 1e-9, 2, 0.0},
        {"a weight to 3 places", 2000.001 / 2, 3, 1000.001},
        {"arroba price to 4 places", 3456.78 / 15, 4, 230.452},
        {"carry into the next decade", 9.9999999999999995, 2, 10.0},
        {"15 digits carried at the top", 99999999999999.95, 2, 1e14},
        {"1e15", 1e15, 2, 1e15},
        {"-1e15", -1e15, 2, -1e15},
        {"above 15 digits", 123456789012345678.0, 2, 123456789012346000.0},
        {"half at the 16th digit", 123456789012345.5, 0, 123456789012346.0},
        {"smallest denormal", denormal, 2, 0.0},
        {"denormal kept whole at many places", 5e-320, 400, 5e-320},
        {"smallest normal", std::numeric_limits<double>::min(), 2, 0.0},
        {"largest double: its 15 digits overflow", std::numeric_limits<double>::max(), 2, inf},
        {"infinity", inf, 2, inf},
        {"minus infinity", -inf, 2, -inf},
        {"nan", nan, 2, nan},
        {"zero", 0.0, 2, 0.0},
        {"negative zero", -0.0, 2, -0.0},
        {"more places than a double holds exactly", 1.23456789, 30, 1.23456789},
    };
    for (const auto &c : cases)
        QTest::newRow(c.name) << c.x << c.decimals << c.expected;
}

void TestDecimalRound::hardCases()
{
    QFETCH(double, x);
    QFETCH(int, decimals);
    QFETCH(double, expected);
    const double integer = DecimalRound::round(x, decimals);
    const double text = DecimalRound::roundByText(x, decimals);
    QVERIFY2(sameDouble(text, expected), shown(text, decimals).constData());
    QVERIFY2(sameDouble(integer, expected), shown(integer, decimals).constData());
}

void TestDecimalRound::millionRandomValuesAgree()
{
    std::mt19937_64 random(20240917);
    std::uniform_int_distribution<int> places(0, 6);
    std::uniform_int_distribution<long long> cents(-100000000000LL, 100000000000LL);
    std::uniform_int_distribution<int> divisor(1, 400);
    int checked = 0;
    const auto check = [&](double x, int decimals) {
        ++checked;
        const double integer = DecimalRound::round(x, decimals);
        const double text = DecimalRound::roundByText(x, decimals);
        if (!sameDouble(integer, text))
            QFAIL((shown(x, decimals) + ": " + shown(integer, decimals) + " against " + shown(text, decimals))
                      .constData());
    };
    for (int i = 0; i < 250000; ++i) {
        // What the statements round: amounts in cents over heads, kilograms and arrobas...
        const double amount = double(cents(random)) / 100.0;
        check(amount / divisor(random), places(random));
        check(amount * 0.15, places(random));
        // ...and any bit pattern at all, at any number of places up to past the exact powers.
        const std::uint64_t bits = random();
        double any = 0;
        std::memcpy(&any, &bits, sizeof any);
        check(any, int(random() % 25));
        check(std::ldexp(double(random() >> 11), int(random() % 80) - 90), places(random));
    }
    QCOMPARE(checked, 1000000);
}

QTEST_APPLESS_MAIN(TestDecimalRound)
#include "tst_decimalround.moc"
