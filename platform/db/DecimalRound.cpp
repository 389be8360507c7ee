#include "DecimalRound.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace db {

namespace {

using u128 = unsigned __int128;

constexpr int kMaxPlaces = 22;                // 10^22 is the largest power of ten a double holds exactly
constexpr int kMaxScale = 27;                 // 5^27 is the largest power of five below 2^64
constexpr uint64_t kLow = 100000000000000ULL; // 10^14: the smallest 15-digit integer
constexpr uint64_t kHigh = 10 * kLow;         // 10^15

constexpr uint64_t power(uint64_t base, int n)
{
    uint64_t result = 1;
    for (int i = 0; i < n; ++i)
        result *= base;
    return result;
}

template <uint64_t Base, int Count>
struct Powers {
    uint64_t value[Count];
    constexpr Powers() : value()
    {
        for (int i = 0; i < Count; ++i)
            value[i] = power(Base, i);
    }
};

constexpr Powers<5, kMaxScale + 1> kFives;
constexpr Powers<10, 20> kTens;

constexpr double exactTen(int n)
{
    double result = 1.0;
    for (int i = 0; i < n; ++i)
        result *= 10.0;
    return result;
}

template <int Count>
struct DoubleTens {
    double value[Count];
    constexpr DoubleTens() : value()
    {
        for (int i = 0; i < Count; ++i)
            value[i] = exactTen(i);
    }
};

constexpr DoubleTens<kMaxPlaces + 1> kDoubleTens;

// m * 2^binary * 10^scale as its integer part and whether rounding it to the nearest integer,
// ties to even (what printf does with the exact value of a double), goes up; false when that
// does not fit the integer arithmetic.
bool scaledInteger(uint64_t m, int binary, int scale, uint64_t &whole, bool &up)
{
    if (scale < 0 || scale > kMaxScale)
        return false;
    const u128 product = u128(m) * kFives.value[scale]; // below 2^116
    const int shift = binary + scale;
    up = false;
    if (shift >= 0) {
        if (shift > 10)
            return false; // far above 10^16: a wrong first guess of the exponent
        const u128 shifted = product << shift;
        if (shifted >> 64)
            return false;
        whole = uint64_t(shifted);
        return true;
    }
    const int cut = -shift;
    if (cut >= 127)
        return false;
    const u128 quotient = product >> cut;
    const u128 remainder = product & ((u128(1) << cut) - 1);
    const u128 half = u128(1) << (cut - 1);
    if (quotient >> 64)
        return false;
    whole = uint64_t(quotient);
    up = remainder > half || (remainder == half && (quotient & 1));
    return true;
}

// The 15 significant digits of a (a > 0) as printf's %.14e gives them: digits * 10^(exponent-14).
bool fifteenDigits(double a, uint64_t &digits, int &exponent)
{
    int binary = 0;
    const double fraction = std::frexp(a, &binary);
    const auto m = uint64_t(std::ldexp(fraction, 53));
    binary -= 53;
    exponent = int(std::floor(std::log10(a)));
    for (int attempt = 0; attempt < 3; ++attempt) {
        bool up = false;
        if (!scaledInteger(m, binary, 14 - exponent, digits, up))
            return false;
        // The decade is chosen on the exact value; only then is it rounded, and a rounding
        // that reaches 10^15 (9.99...95) carries into the next decade, as printf does.
        if (digits < kLow) {
            --exponent;
        } else if (digits >= kHigh) {
            ++exponent;
        } else {
            if (up && ++digits == kHigh) {
                digits = kLow;
                ++exponent;
            }
            return true;
        }
    }
    return false;
}

bool roundByIntegers(double x, int decimals, double &result)
{
    const double a = std::fabs(x);
    if (decimals > kMaxPlaces || !(a >= 1e-13 && a < 1e15))
        return false;
    uint64_t digits = 0;
    int exponent = 0;
    if (!fifteenDigits(a, digits, exponent) || exponent < -13 || exponent > 14)
        return false;
    const bool negative = std::signbit(x);
    const int keep = exponent + 1 + decimals; // digits left of the cut
    if (keep >= 15) {
        // Nothing to cut: the 15-digit decimal itself, which the division rounds correctly.
        const int scale = 14 - exponent;
        if (scale > kMaxPlaces)
            return false;
        const double value = double(digits) / kDoubleTens.value[scale];
        result = negative ? -value : value;
        return true;
    }
    if (keep < 0) {
        result = negative ? -0.0 : 0.0;
        return true;
    }
    const uint64_t unit = kTens.value[15 - keep];
    uint64_t kept = digits / unit;
    if ((digits % unit) / (unit / 10) >= 5)
        ++kept;
    const double value = double(kept) / kDoubleTens.value[decimals];
    result = negative ? -value : value;
    return true;
}

} // namespace

double DecimalRound::round(double x, int decimals)
{
    if (!std::isfinite(x) || x == 0.0)
        return x;
    double result = 0.0;
    return roundByIntegers(x, decimals, result) ? result : roundByText(x, decimals);
}

double DecimalRound::roundByText(double x, int decimals)
{
    if (!std::isfinite(x) || x == 0.0)
        return x;
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", x); // d.dddddddddddddde[+-]XX
    const bool negative = text[0] == '-';
    const char *p = text + (negative ? 1 : 0);
    std::string digits;
    digits += p[0];
    digits.append(p + 2, 14);
    const int exponent = std::atoi(p + 17);
    const int keep = exponent + 1 + decimals; // digits left of the cut
    if (keep >= int(digits.size()))
        return std::strtod(text, nullptr);
    if (keep < 0)
        return negative ? -0.0 : 0.0;
    long long kept = keep == 0 ? 0 : std::stoll(digits.substr(0, size_t(keep)));
    if (digits[size_t(keep)] >= '5')
        ++kept;
    char rebuilt[64];
    std::snprintf(rebuilt, sizeof rebuilt, "%s%llde-%d", negative ? "-" : "", kept, decimals);
    return std::strtod(rebuilt, nullptr);
}

} // namespace db
