#include "engine/float_chars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

namespace farm::portable {

namespace {

template <class T>
T Parse(const char* text, char** end);
template <>
float Parse<float>(const char* text, char** end) {
    return std::strtof(text, end);
}
template <>
double Parse<double>(const char* text, char** end) {
    return std::strtod(text, end);
}

/// value = digits[0].digits[1..] × 10^exponent, the digits as few as read back as the value.
struct Decimal {
    char digits[24];
    int count = 0;
    int exponent = 0;
};

/// printf's "%.*e" of a positive number ("1.25e+07") into digits and exponent.
Decimal SplitExponential(const char* text) {
    Decimal d;
    const char* p = text;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && d.count < static_cast<int>(sizeof d.digits))
            d.digits[d.count++] = *p;
    if (*p == 'e') d.exponent = static_cast<int>(std::strtol(p + 1, nullptr, 10));
    return d;
}

void WriteExponential(const Decimal& d, char* text, size_t size) {
    std::snprintf(text, size, "%c.%.*se%d", d.digits[0], d.count - 1, d.digits + 1, d.exponent);
}

template <class T>
bool ReadsBackAs(const char* text, T value) {
    return Parse<T>(text, nullptr) == value;
}

/// The shortest digits that read back as `value` (positive, finite), nearest to it among those.
/// printf rounds correctly, so the nearest n digits read back whenever any n digits do, except
/// at a power of two: the values below it lie half as far apart as those above, so the nearest
/// digits may fall just outside below while the next ones up are inside.
template <class T>
Decimal ShortestDigits(T value) {
    constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;
    char text[48];
    Decimal d;
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(value));
        d = SplitExponential(text);
        if (ReadsBackAs(text, value)) return d;
        Decimal up = d;
        int i = up.count - 1;
        while (i >= 0 && up.digits[i] == '9') up.digits[i--] = '0';
        if (i >= 0) {
            ++up.digits[i];
        } else {
            up.digits[0] = '1';
            ++up.exponent;
        }
        WriteExponential(up, text, sizeof text);
        if (ReadsBackAs(text, value)) return up;
    }
    return d;  // max_digits10 always reads back
}

/// Copies `text` to [first, last), or says it does not fit.
std::to_chars_result Put(char* first, char* last, const std::string_view text) {
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

std::string_view NonFinite(bool negative, bool nan) {
    if (nan) return negative ? "-nan" : "nan";
    return negative ? "-inf" : "inf";
}

/// A number's text, built on the stack: a flush of many floats must not touch the heap.
struct Text {
    char chars[400];  // the longest whole double, DBL_MAX, has 309 digits
    size_t length = 0;
    void Add(char c) { chars[length++] = c; }
    void Add(const char* s, size_t n) {
        std::memcpy(chars + length, s, n);
        length += n;
    }
    std::string_view view() const { return {chars, length}; }
};

void AddScientific(Text& out, const Decimal& d) {
    out.Add(d.digits[0]);
    if (d.count > 1) {
        out.Add('.');
        out.Add(d.digits + 1, static_cast<size_t>(d.count - 1));
    }
    char exponent[8];
    const int n = std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+',
                                std::abs(d.exponent));
    out.Add(exponent, static_cast<size_t>(n));
}

template <class T>
std::to_chars_result Shortest(char* first, char* last, T value, bool scientificOnly) {
    const bool negative = std::signbit(value);
    if (!std::isfinite(value)) return Put(first, last, NonFinite(negative, std::isnan(value)));
    Text out;
    if (negative) out.Add('-');
    if (value == 0) {
        if (scientificOnly)
            out.Add("0e+00", 5);
        else
            out.Add('0');
        return Put(first, last, out.view());
    }
    const T magnitude = std::fabs(value);
    const Decimal d = ShortestDigits(magnitude);
    const int exponentDigits = std::abs(d.exponent) >= 100 ? 3 : 2;
    const int scientificLength = d.count + (d.count > 1 ? 1 : 0) + 2 + exponentDigits;
    const int fixedLength = d.exponent >= 0
                                ? std::max(d.count, d.exponent + 1) + (d.count > d.exponent + 1)
                                : 2 + (-d.exponent - 1) + d.count;
    if (scientificOnly || scientificLength < fixedLength) {
        AddScientific(out, d);
    } else if (d.exponent + 1 >= d.count) {
        // A whole number: its exact digits, as printf's "%.0f" writes them.
        const int n = std::snprintf(out.chars + out.length, sizeof out.chars - out.length, "%.0f",
                                    static_cast<double>(magnitude));
        out.length += static_cast<size_t>(n);
    } else if (d.exponent >= 0) {
        out.Add(d.digits, static_cast<size_t>(d.exponent + 1));
        out.Add('.');
        out.Add(d.digits + d.exponent + 1, static_cast<size_t>(d.count - d.exponent - 1));
    } else {
        out.Add("0.", 2);
        for (int i = 0; i < -d.exponent - 1; ++i) out.Add('0');
        out.Add(d.digits, static_cast<size_t>(d.count));
    }
    return Put(first, last, out.view());
}

bool Matches(const char* p, const char* last, const char* word) {
    for (; *word; ++p, ++word) {
        if (p == last) return false;
        const char c = *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (c != *word) return false;
    }
    return true;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

template <class T>
std::from_chars_result Read(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (Matches(p, last, "inf")) {
        p += Matches(p, last, "infinity") ? 8 : 3;
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc()};
    }
    if (Matches(p, last, "nan")) {
        p += 3;
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (IsDigit(*q) || *q == '_' || (*q >= 'a' && *q <= 'z') ||
                                 (*q >= 'A' && *q <= 'Z')))
                ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        value = std::copysign(std::numeric_limits<T>::quiet_NaN(), negative ? T(-1) : T(1));
        return {p, std::errc()};
    }
    bool nonZero = false;
    size_t digits = 0;
    for (; p != last && IsDigit(*p); ++p, ++digits) nonZero |= *p != '0';
    if (p != last && *p == '.') {
        ++p;
        for (; p != last && IsDigit(*p); ++p, ++digits) nonZero |= *p != '0';
    }
    if (digits == 0) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && IsDigit(*q)) {
            while (q != last && IsDigit(*q)) ++q;
            p = q;  // an exponent without digits is not part of the number
        }
    }
    // strtod wants a terminated string; the number is copied (to the heap only when long).
    const size_t length = static_cast<size_t>(p - first);
    char small[64];
    std::string large;
    const char* text = small;
    if (length < sizeof small) {
        std::memcpy(small, first, length);
        small[length] = '\0';
    } else {
        large.assign(first, length);
        text = large.c_str();
    }
    const T parsed = Parse<T>(text, nullptr);
    if (std::isinf(parsed) || (parsed == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc()};
}

}  // namespace

std::to_chars_result ToChars(char* first, char* last, float value) {
    return Shortest(first, last, value, false);
}

std::to_chars_result ToChars(char* first, char* last, double value) {
    return Shortest(first, last, value, false);
}

std::to_chars_result ToCharsScientific(char* first, char* last, float value) {
    return Shortest(first, last, value, true);
}

std::to_chars_result ToCharsScientific(char* first, char* last, double value, int precision) {
    if (!std::isfinite(value))
        return Put(first, last, NonFinite(std::signbit(value), std::isnan(value)));
    char text[400];
    const int n = std::snprintf(text, sizeof text, "%.*e", std::max(precision, 0), value);
    if (n < 0 || static_cast<size_t>(n) >= sizeof text) return {last, std::errc::value_too_large};
    return Put(first, last, std::string_view(text, static_cast<size_t>(n)));
}

std::from_chars_result FromChars(const char* first, const char* last, float& value) {
    return Read(first, last, value);
}

std::from_chars_result FromChars(const char* first, const char* last, double& value) {
    return Read(first, last, value);
}

}  // namespace farm::portable
