/*
 * Moves values between Json and plain C++ types, with failures reported by return value rather
 * than by exception in the parsing and reading calls. Each ReadValue overload checks the kind and
 * range first and leaves out untouched when it returns false; the int and float overloads go
 * through the int64_t and double ones, then narrow. In the other direction JsonFloat chooses the
 * double to store, and AppendJsonString writes a quoted string straight into text without building
 * a Json, repairing bad UTF-8 as it goes.
 */
#include "platform/json.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/float_chars.h"

namespace farm {
namespace {

// Doubles below this magnitude round to a finite float (it is the midpoint above FLT_MAX).
constexpr double kFloatOverflow = 0x1.ffffffp127;

// The upper limit is exclusive because 2^63 is exact as a double while the largest int64_t is not.
// Passing this test first is what keeps the cast to an integer defined.
bool WholeInRange(double d, double lowest, double limit) {
    return std::isfinite(d) && d == std::trunc(d) && d >= lowest && d < limit;
}

/// Length of the valid UTF-8 sequence at `i`, or 0.
size_t Utf8Length(std::string_view s, size_t i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length; ASCII and stray continuation bytes give 0. The
    // size check must come before the reads of the following bytes.
    size_t n = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    auto c1 = static_cast<unsigned char>(s[i + 1]);
    // For example C0 80 would respell NUL, E0 80 80 is overlong too, ED A0 80 is the surrogate
    // U+D800 and F4 90 80 80 is U+110000.
    if (n == 2 && b < 0xC2) return 0;
    if (n == 3 && ((b == 0xE0 && c1 < 0xA0) || (b == 0xED && c1 >= 0xA0))) return 0;
    if (n == 4 && ((b == 0xF0 && c1 < 0x90) || (b == 0xF4 && c1 >= 0x90) || b > 0xF4)) return 0;
    return n;
}

}  // namespace

// An indent of -1 keeps the text on one line. Malformed UTF-8 in strings becomes U+FFFD instead of
// throwing, and if dumping still throws the result is the valid JSON text null.
std::string ToCompactJson(const Json& value) {
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
}

// Parses into a local so that out keeps its old value on failure. A syntax error gives a discarded
// value; the catch covers what can still be thrown, such as a failed allocation.
bool TryParseJson(std::string_view text, Json& out) {
    try {
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded()) return false;
        out = std::move(parsed);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Storing 0.1f as a plain double would print 0.10000000149011612; going through the float's own
// text stores 0.1 instead. NaN and infinities have no JSON number and become null.
Json JsonFloat(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    // The double nearest to the float's shortest text prints as that text. Read back, it narrows
    // to this float for every finite float but ±0x1.5c87fap-84, where the double lands on a
    // midpoint between two floats (checked exhaustively); such a float is written exactly.
    char text[32];
    const auto written = ToChars(text, text + sizeof text, value);
    double widened = value;
    FromChars(text, written.ptr, widened);
    if (static_cast<float>(widened) != value) widened = value;
    return Json(widened);
}

Json JsonFloatArray(const std::vector<float>& values) {
    Json array = Json::array();
    for (float v : values) array.push_back(JsonFloat(v));
    return array;
}

bool ReadValue(const Json& value, bool& out) {
    if (!value.is_boolean()) return false;
    out = value.get<bool>();
    return true;
}

// The unsigned test comes first because is_number_integer is true for unsigned values as well, and
// 2^63 or more would wrap if read as int64_t.
bool ReadValue(const Json& value, int64_t& out) {
    if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (value.is_number_integer()) {
        out = value.get<int64_t>();
        return true;
    }
    // Numbers written with a point or exponent count when whole: 3.0 and 1e3 are taken, 2.5 and
    // 1e19 are refused.
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (!WholeInRange(d, -0x1p63, 0x1p63)) return false;
        out = static_cast<int64_t>(d);
        return true;
    }
    return false;
}

bool ReadValue(const Json& value, int& out) {
    int64_t wide = 0;
    if (!ReadValue(value, wide)) return false;
    if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(wide);
    return true;
}

bool ReadValue(const Json& value, double& out) {
    if (!value.is_number()) return false;
    out = value.get<double>();
    return true;
}

// A double slightly above FLT_MAX is still taken if it rounds down to it. The negated comparison
// refuses NaN along with values that are too large.
bool ReadValue(const Json& value, float& out) {
    double d = 0;
    if (!ReadValue(value, d) || !(std::fabs(d) < kFloatOverflow)) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadValue(const Json& value, std::string& out) {
    if (!value.is_string()) return false;
    out = value.get_ref<const std::string&>();
    return true;
}

void AppendJsonString(std::string& out, std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.push_back('"');
    for (size_t i = 0; i < s.size();) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        out += "\\u00";
                        out.push_back(kHex[c >> 4]);
                        out.push_back(kHex[c & 0xF]);
                    } else {
                        out.push_back(static_cast<char>(c));
                    }
            }
            ++i;
            continue;
        }
        size_t n = Utf8Length(s, i);
        if (n == 0) {
            out += "\\ufffd";
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    out.push_back('"');
}

}  // namespace farm
