#include "platform/json.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace farm {
namespace {

// Doubles below this magnitude round to a finite float (it is the midpoint above FLT_MAX).
constexpr double kFloatOverflow = 0x1.ffffffp127;

bool WholeInRange(double d, double lowest, double limit) {
    return std::isfinite(d) && d == std::trunc(d) && d >= lowest && d < limit;
}

}  // namespace

std::string ToCompactJson(const Json& value) {
    try {
        return value.dump(-1, ' ', false, Json::error_handler_t::replace);
    } catch (const std::exception&) {
        return "null";
    }
}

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

Json JsonFloat(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    // The double nearest to the float's shortest text prints as that text. Read back, it narrows
    // to this float for every finite float but ±0x1.5c87fap-84, where the double lands on a
    // midpoint between two floats (checked exhaustively); such a float is written exactly.
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    double widened = value;
    std::from_chars(text, written.ptr, widened);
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

}  // namespace farm
