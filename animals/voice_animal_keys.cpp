#include "animals/voice_animal_keys.h"

#include <cmath>

#include "platform/numbers.h"

namespace farm::animal_keys {

namespace {

/// Splits at every ';' (empty parts kept) and parses each part; false unless there are exactly
/// `count` parts and all parse.
bool ParseParts(std::string_view text, size_t count, float* out) {
    size_t parts = 0;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find(';', begin);
        const std::string_view part = text.substr(
            begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
        if (parts == count || !TryParseFloat(part, out[parts])) return false;
        ++parts;
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    return parts == count;
}

}  // namespace

std::string FormatPosition(Vec3 v) {
    return FormatFloat(v.x) + ";" + FormatFloat(v.y) + ";" + FormatFloat(v.z);
}

std::string FormatRotation(Quat q) {
    return FormatFloat(q.x) + ";" + FormatFloat(q.y) + ";" + FormatFloat(q.z) + ";" +
           FormatFloat(q.w);
}

bool TryParsePosition(std::string_view text, Vec3& out) {
    float v[3] = {};
    if (!ParseParts(text, 3, v)) return false;
    for (float f : v)
        if (!std::isfinite(f)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool TryParseRotation(std::string_view text, Quat& out) {
    float v[4] = {};
    if (!ParseParts(text, 4, v)) return false;
    for (float f : v)
        if (!std::isfinite(f)) return false;
    // A zero quaternion is no rotation at all; anything else is taken at unit length.
    const float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2] + v[3] * v[3]);
    if (length < 1e-6f) return false;
    for (float& f : v) f /= length;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

}  // namespace farm::animal_keys
