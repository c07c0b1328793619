/*
 * Converts between numbers and text by .NET's rules, and rounds doubles to int with saturation.
 * Formatting first gets scientific text, splits it into a Decimal of digits and scale, and lays
 * the digits out from there, so rounding and zero padding work on characters rather than on binary
 * values. Parsing checks the grammar itself, allowing blanks around the number and NULs after it.
 * The TryParse functions set out to 0 before anything else, so it is 0 whenever they return false.
 */
#include "platform/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <system_error>

#include "engine/float_chars.h"

namespace farm {
namespace {

// Converting an out-of-range double to int is undefined, so the limits are tested on the double
// before the cast. NaN gives 0.
int Saturate(double whole) {
    if (std::isnan(whole)) return 0;
    if (whole >= 2147483647.0) return std::numeric_limits<int>::max();
    if (whole <= -2147483648.0) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

// Significant digits and the decimal point position: value = 0.DIGITS × 10^scale.
struct Decimal {
    // Not terminated; only the first count characters are set.
    char digits[24];
    int count = 0;
    int scale = 0;
};

// Splits ToCharsScientific's text ("1.2345e+07") into digits and scale.
Decimal SplitScientific(const char* begin, const char* end) {
    // "1.2345e+07" gives the digits 12345 and scale 8, since 0.12345 × 10^8 is the same value.
    Decimal d;
    const char* p = begin;
    for (; p != end && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && d.count < static_cast<int>(sizeof d.digits)) {
            d.digits[d.count++] = *p;
        }
    }
    int exponent = 0;
    if (p != end) {
        ++p;
        // from_chars accepts a minus sign but not a plus, so the plus is skipped by hand.
        if (p != end && *p == '+') ++p;
        std::from_chars(p, end, exponent);
    }
    d.scale = exponent + 1;
    return d;
}

std::string_view NonFiniteText(double value) {
    if (std::isnan(value)) return "NaN";
    return value > 0 ? "Infinity" : "-Infinity";
}

// Custom format "0.##" on `significant` digits, as .NET's NumberToStringFormat does it.
std::string FormatTwoDecimals(double value, int significant) {
    if (!std::isfinite(value)) return std::string(NonFiniteText(value));
    if (value == 0) return "0";
    char text[48];
    const auto written =
        ToCharsScientific(text, text + sizeof text, std::fabs(value), significant - 1);
    Decimal d = SplitScientific(text, written.ptr);

    // Round at the second decimal; a digit of 5 rounds up because the text is already rounded.
    const int pos = d.scale + 2;
    // pos is how many digits lie before the cut at the second decimal. It is negative for values
    // like 0.0001, where kept becomes 0, differs from pos and so rules out rounding up.
    int kept = std::clamp(pos, 0, d.count);
    // 1234.567 has scale 4, so pos is 6; the seventh digit, 7, raises the 6 before it and gives
    // 1234.57. Trailing nines are dropped because the carry passes through them.
    if (kept == pos && kept < d.count && d.digits[kept] >= '5') {
        while (kept > 0 && d.digits[kept - 1] == '9') --kept;
        if (kept > 0) {
            ++d.digits[kept - 1];
        } else {
            // The carry ran past the first digit, so a single 1 one place higher replaces them
            // all: 0.996 becomes 1, and 0.005 becomes 0.01.
            ++d.scale;
            d.digits[0] = '1';
            kept = 1;
        }
    } else {
        while (kept > 0 && d.digits[kept - 1] == '0') --kept;
    }
    // Returning before the sign is written makes -0.001 print as "0", not "-0".
    if (kept == 0) return "0";

    std::string out;
    if (value < 0) out += '-';
    if (d.scale > 0) {
        for (int i = 0; i < d.scale; ++i) out += i < kept ? d.digits[i] : '0';
    } else {
        out += '0';
    }
    if (kept > d.scale) {
        out += '.';
        // A negative index stands for a zero between the point and the first digit: 0.05 has scale
        // -1, so one 0 comes before the 5.
        for (int i = d.scale; i < kept; ++i) out += i < 0 ? '0' : d.digits[i];
    }
    return out;
}

// .NET's number styles take only the ASCII blanks around a number, unlike its string trimming.
bool IsNumberBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// What may follow the number: blanks, then (as .NET allows) only NUL characters.
bool OnlyTrailer(std::string_view text, size_t i) {
    while (i < text.size() && IsNumberBlank(text[i])) ++i;
    while (i < text.size() && text[i] == '\0') ++i;
    return i == text.size();
}

// Takes blanks, an optional sign, at least one digit and the permitted trailer. Overflow is a
// failure here, unlike in TryParseFloat, which goes to infinity.
template <class Int>
bool ParseInteger(std::string_view text, Int& out) {
    out = 0;
    size_t i = 0;
    while (i < text.size() && IsNumberBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const size_t firstDigit = i;
    using Wide = std::make_unsigned_t<Int>;
    // The negative range reaches one further, so the magnitude is built in the unsigned type,
    // which can hold it.
    const Wide limit = negative ? Wide(std::numeric_limits<Int>::max()) + 1
                                : Wide(std::numeric_limits<Int>::max());
    Wide magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const Wide digit = Wide(text[i] - '0');
        // Tests before multiplying, so nothing wraps. For int, with 214748364 read and an 8 to
        // come, (2147483647 - 8) / 10 is 214748363 and the text is refused; after a minus sign the
        // limit is one higher, the quotient is 214748364 and it passes.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    if (i == firstDigit || !OnlyTrailer(text, i)) return false;
    // Negating in the unsigned type reaches the lowest Int without signed overflow.
    out = negative ? Int(Wide(0) - magnitude) : Int(magnitude);
    return true;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The symbols .NET accepts when the text is not a number.
bool ParseFloatSymbol(std::string_view text, float& out) {
    // Trailing NULs go first, since blanks may stand before them but not after. A sign is accepted
    // before either word, though it makes no difference to NaN.
    size_t begin = 0;
    size_t end = text.size();
    while (end > begin && (text[end - 1] == '\0')) --end;
    while (begin < end && IsNumberBlank(text[begin])) ++begin;
    while (end > begin && IsNumberBlank(text[end - 1])) --end;
    std::string_view t = text.substr(begin, end - begin);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (EqualsIgnoreCase(t, "NaN")) {
        out = std::numeric_limits<float>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(t, "Infinity")) {
        out = negative ? -std::numeric_limits<float>::infinity()
                       : std::numeric_limits<float>::infinity();
        return true;
    }
    return false;
}

}  // namespace

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Taking the floor
// first keeps the fraction non-negative, so one test serves both signs.
int RoundToInt(double value) {
    if (std::isnan(value)) return 0;
    double whole = std::floor(value);
    const double fraction = value - whole;  // exact: both share the binade or whole is smaller
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0)) whole += 1;
    return Saturate(whole);
}

int CeilToInt(double value) {
    return Saturate(std::ceil(value));
}

std::string FormatFloat(float value) {
    if (!std::isfinite(value)) return std::string(NonFiniteText(value));
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    char text[32];
    const auto written = ToCharsScientific(text, text + sizeof text, std::fabs(value));
    const Decimal d = SplitScientific(text, written.ptr);

    // .NET's general format with the float's 9 round-trip digits as the fixed-notation width.
    constexpr int kFixedWidth = 9;
    // The digit 1 at scale 10 prints as 1E+09, at scale -3 as 0.0001 and at scale -4 as 1E-05.
    const bool scientific = d.scale > std::max(d.count, kFixedWidth) || d.scale < -3;
    std::string out;
    if (value < 0) out += '-';
    // point counts the digits before the decimal point. Zeros fill in when the digits run out, so
    // 12345679 at scale 9 prints as 123456790; a negative point counts zeros after the decimal
    // point instead.
    int point = scientific ? 1 : d.scale;
    int next = 0;
    if (point > 0) {
        for (int i = 0; i < point; ++i) out += next < d.count ? d.digits[next++] : '0';
    } else {
        out += '0';
    }
    if (next < d.count || point < 0) {
        out += '.';
        for (; point < 0; ++point) out += '0';
        while (next < d.count) out += d.digits[next++];
    }
    if (scientific) {
        const int exponent = d.scale - 1;
        out += exponent < 0 ? "E-" : "E+";
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) out += '0';
        out += std::to_string(magnitude);
    }
    return out;
}

// Fifteen significant digits are kept for a double before the cut to two decimals.
std::string FormatFixed2(double value) {
    return FormatTwoDecimals(value, 15);
}

// Only seven significant digits survive for a float, so 12345678 prints as 12345680 where the
// double overload keeps the 8.
std::string FormatFixed2(float value) {
    return FormatTwoDecimals(value, 7);
}

bool TryParseInt(std::string_view text, int& out) {
    return ParseInteger(text, out);
}

bool TryParseInt64(std::string_view text, int64_t& out) {
    return ParseInteger(text, out);
}

// Reads the sign apart and parses only the magnitude, so -0 and negative overflow get their sign
// at the end. Text with no digits is tried as a symbol from the beginning.
bool TryParseFloat(std::string_view text, float& out) {
    out = 0;
    size_t i = 0;
    while (i < text.size() && IsNumberBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // Validate the grammar here: from_chars would also take "inf", "nan" and a bare "1e".
    const size_t start = i;
    // Counts digits on both sides of the point, so "5." and ".5" pass the grammar while "." does
    // not.
    size_t digits = 0;
    size_t leadingIntegerDigits = 0;  // significant digits before the point
    size_t zerosAfterPoint = 0;       // zeros between the point and the first significant digit
    bool seenSignificant = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        if (text[i] != '0') seenSignificant = true;
        if (seenSignificant) ++leadingIntegerDigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
            if (text[i] != '0') seenSignificant = true;
            if (!seenSignificant) ++zerosAfterPoint;
        }
    }
    if (digits == 0) return ParseFloatSymbol(text, out);
    long long exponent = 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            negativeExponent = text[j++] == '-';
        const size_t exponentStart = j;
        for (; j < text.size() && text[j] >= '0' && text[j] <= '9'; ++j) {
            // Capped so that a long run of exponent digits cannot overflow; a value this large is
            // far outside a float's range anyway.
            exponent = std::min<long long>(exponent * 10 + (text[j] - '0'), 1'000'000'000);
        }
        if (j == exponentStart) return false;
        if (negativeExponent) exponent = -exponent;
        i = j;
    }
    if (!OnlyTrailer(text, i)) return false;

    const std::string_view number = text.substr(start, i - start);
    float magnitude = 0;
    const auto parsed = FromChars(number.data(), number.data() + number.size(), magnitude);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading significant digit decides between overflow and underflow.
        const long long lead = leadingIntegerDigits > 0
                                   ? exponent + static_cast<long long>(leadingIntegerDigits)
                                   : exponent - static_cast<long long>(zerosAfterPoint);
        // The error code alone doesn't tell too large from too small. "1e50" has lead 51 and
        // becomes infinity; "0.0001e-50" has lead -53 and becomes 0. Both count as success.
        magnitude = lead > 0 ? std::numeric_limits<float>::infinity() : 0.0f;
    } else if (parsed.ec != std::errc() || parsed.ptr != number.data() + number.size()) {
        return false;
    }
    out = negative ? -magnitude : magnitude;
    return true;
}

// Matches the three spellings that FormatFloat writes, exactly and without blanks or case folding.
// Other text leaves out untouched, where TryParseFloat would set it to 0.
bool ParseNonFiniteFloat(std::string_view text, float& out) {
    if (text == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
    else if (text == "Infinity")
        out = std::numeric_limits<float>::infinity();
    else if (text == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
    else
        return false;
    return true;
}

}  // namespace farm
