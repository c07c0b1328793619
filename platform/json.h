#pragma once
// JSON records: a record is a small struct with ToJson/FromJson next to it. Fields are written by
// name in declaration order (ordered_json) as one compact object; reading is tolerant: a missing
// field or one of the wrong type leaves the member as it was, and arrays may have any length.
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace farm {

using Json = nlohmann::ordered_json;

/// One-line JSON text. Never throws: bytes that are not UTF-8 are written as U+FFFD.
std::string ToCompactJson(const Json& value);
/// Appends `s` to `out` as a JSON string literal, without a JSON tree (for writers that keep
/// their buffer between calls); bytes that are not UTF-8 become U+FFFD.
void AppendJsonString(std::string& out, std::string_view s);
/// Parses `text`; false (and `out` unchanged) when it is not one complete JSON value.
bool TryParseJson(std::string_view text, Json& out);

/// A float field that writes as the float's shortest text (0.1f writes 0.1, not
/// 0.10000000149011612) and reads back as the same float. NaN and infinities write as null.
Json JsonFloat(float value);
/// An array of JsonFloat values.
Json JsonFloatArray(const std::vector<float>& values);

/// Reads one JSON value into a member when the type fits; false (member unchanged) otherwise.
/// Integers accept whole-numbered floats in range; floats accept any number the float can hold.
bool ReadValue(const Json& value, bool& out);
bool ReadValue(const Json& value, int& out);
bool ReadValue(const Json& value, int64_t& out);
bool ReadValue(const Json& value, float& out);
bool ReadValue(const Json& value, double& out);
bool ReadValue(const Json& value, std::string& out);

/// A nested record: any type with a `void FromJson(const Json&, T&)` found by lookup.
template <class T>
requires requires(const Json& j, T& t) {
    FromJson(j, t);
}
bool ReadValue(const Json& value, T& out) {
    if (!value.is_object()) return false;
    FromJson(value, out);
    return true;
}

/// An array of any length; an element of the wrong type reads as T{} so that indices stay put.
template <class T>
bool ReadValue(const Json& value, std::vector<T>& out) {
    if (!value.is_array()) return false;
    out.clear();
    out.reserve(value.size());
    for (const Json& element : value) {
        T item{};
        ReadValue(element, item);
        out.push_back(std::move(item));
    }
    return true;
}

/// Reads field `name` of `obj` (see ReadValue); false when `obj` is no object or lacks it.
template <class T>
bool ReadField(const Json& obj, const char* name, T& out) {
    if (!obj.is_object()) return false;
    const auto it = obj.find(name);
    if (it == obj.end()) return false;
    return ReadValue(*it, out);
}

}  // namespace farm
