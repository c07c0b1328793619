/*
 * Turns stored preferences into JSON and seeds a store from JSON. Dumping wraps each value in a
 * one-member object whose key names its type, so an int 1 and a float 1.0 stay distinct. Seeding
 * checks the whole object before the first write, then sets or deletes entry by entry and flushes
 * last. The write pass leans on that check: it reads types and values without testing them again.
 */
#include "app/prefs_json.h"

#include <cmath>
#include <limits>

#include "platform/numbers.h"

namespace farm {

namespace {

// JSON has no NaN or infinity; a float the store holds as one reads and writes as the .NET text,
// as in the store's own file, so that a dump says what is there and a script can put it back.
bool NonFiniteFromText(const Json& value, float& out) {
    if (!value.is_string()) return false;
    return ParseNonFiniteFloat(value.get_ref<const std::string&>(), out);
}

// The non-finite branch yields a JSON string, which is the form NonFiniteFromText accepts on the
// way back in.
Json FloatToJson(float f) {
    if (!std::isfinite(f)) return FormatFloat(f);
    return JsonFloat(f);
}

}  // namespace

Json PrefValueToJson(const PreferenceStore::Value& value) {
    Json out = Json::object();
    if (const int* i = std::get_if<int>(&value))
        out["int"] = *i;
    else if (const float* f = std::get_if<float>(&value))
        out["float"] = FloatToJson(*f);
    else
        out["string"] = std::get<std::string>(value);
    return out;
}

Json PrefsToJson(const PreferenceStore& store) {
    Json out = Json::object();
    for (const auto& [key, value] : store.Entries()) out[key] = PrefValueToJson(value);
    return out;
}

std::string PrefsDumpText(const PreferenceStore& store) {
    // Invalid UTF-8 in a key or string becomes the replacement character; the default error
    // handler would throw and lose the dump.
    auto compact = [](const Json& j) {
        return j.dump(-1, ' ', false, Json::error_handler_t::replace);
    };
    std::string text = "{";
    // The separator goes before each entry and changes after the first, so no comma trails the
    // last one. An empty store gives "{}" and a newline.
    const char* sep = "\n  ";
    for (const auto& [key, value] : store.Entries()) {
        text += sep + compact(Json(key)) + ": " + compact(PrefValueToJson(value));
        sep = ",\n  ";
    }
    text += store.Entries().empty() ? "}\n" : "\n}\n";
    return text;
}

namespace {

bool CheckEntry(const std::string& key, const Json& v, std::string& error) {
    auto fail = [&](const std::string& why) {
        error = "\"" + key + "\": " + why;
        return false;
    };
    // Exactly one member makes begin() below valid and leaves one possible type: {"int": 1,
    // "float": 2} is refused.
    if (!v.is_object() || v.size() != 1)
        return fail(R"(wants one of {"int": n}, {"float": x}, {"string": s}, {"delete": true})");
    const std::string type = v.begin().key();
    const Json& value = v.begin().value();
    if (type == "int") {
        if (!value.is_number_integer()) return fail("\"int\" wants a whole number");
        // Signed and unsigned numbers are tested apart because 18446744073709551615 read as
        // int64_t would turn into -1 and pass. 3000000000 fails against 2147483647.
        if (value.is_number_unsigned()
                ? value.get<uint64_t>() > uint64_t(INT32_MAX)
                : (value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX))
            return fail("\"int\" is outside the 32-bit range");
    } else if (type == "float") {
        float nonFinite = 0;
        if (NonFiniteFromText(value, nonFinite)) return true;
        if (!value.is_number())
            return fail(R"("float" wants a number, "NaN", "Infinity" or "-Infinity")");
        // The range is tested as a double, before any narrowing: 1e39 is finite here but has no
        // finite float.
        double d = value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return fail("\"float\" is outside the range of a float");
    } else if (type == "string") {
        if (!value.is_string()) return fail("\"string\" wants a string");
    } else if (type == "delete") {
        if (value != true) return fail("\"delete\" wants true");
    } else {
        return fail("unknown value type \"" + type + "\"");
    }
    return true;
}

}  // namespace

bool CheckPrefsJson(const Json& entries, std::string& error) {
    if (!entries.is_object()) {
        error = "wants an object of keys";
        return false;
    }
    for (const auto& [key, value] : entries.items())
        if (!CheckEntry(key, value, error)) return false;
    return true;
}

bool ApplyPrefsJson(PreferenceStore& store, const Json& entries, std::string& error) {
    if (!CheckPrefsJson(entries, error)) return false;
    for (const auto& [key, v] : entries.items()) {
        const std::string type = v.begin().key();
        const Json& value = v.begin().value();
        // The text form of a float has to be tried before the numeric one, since get<float>()
        // throws on a JSON string.
        if (type == "int")
            store.SetInt(key, value.get<int>());
        else if (float f = 0; type == "float" && NonFiniteFromText(value, f))
            store.SetFloat(key, f);
        else if (type == "float")
            store.SetFloat(key, value.get<float>());
        else if (type == "string")
            store.SetString(key, value.get<std::string>());
        else
            store.DeleteKey(key);
    }
    // By now every entry has been set or deleted, so a false from here, unlike one from the check,
    // comes with a changed store.
    if (!store.FlushAndWait()) {
        error = "the preference store could not be flushed";
        return false;
    }
    return true;
}

}  // namespace farm
