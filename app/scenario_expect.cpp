// The "expect" step: a preference value, a label's text, an object's activity, a log line, a file
// or where an object stands, or an operation's stored result.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>

#include "app/prefs_json.h"
#include "app/scenario_session.h"
#include "app/scenario_steps.h"
#include "platform/engine.h"
#include "platform/rich_text.h"
#include "platform/storage.h"
#include "platform/ui.h"

namespace farm {

namespace {

enum class Kind { Pref, Label, Active, Log, File, Position, Result };

// One row per kind: `key` is the member that selects it, `fields` are the others it may carry. The
// array has three slots, so kinds with fewer fields repeat a name, which changes nothing in the
// search.
struct KindDef {
    Kind kind;
    std::string_view key;
    std::array<std::string_view, 3> fields;
};

constexpr KindDef kKinds[] = {
    {Kind::Pref, "pref", {"equals", "exists", "exists"}},
    {Kind::Label, "label", {"text", "shown", "shown"}},
    {Kind::Active, "active", {"equals", "equals", "equals"}},
    {Kind::Log, "log", {"level", "exists", "since"}},
    {Kind::File, "file", {"size", "exists", "exists"}},
    {Kind::Position, "position", {"near", "within", "within"}},
    {Kind::Result, "result", {"equals", "equals", "equals"}},
};

// Finds the one row whose key the expectation contains, then refuses fields that row does not
// list. CheckExpect calls it to validate and RunExpect calls it again to dispatch, so both agree
// on the kind. Returns nullptr with `error` set when no key, two keys or an unknown field is
// present.
const KindDef* KindOf(const Json& e, std::string& error) {
    const KindDef* found = nullptr;
    for (const KindDef& k : kKinds) {
        if (!e.contains(std::string(k.key))) continue;
        // A second key would make the kind ambiguous: {"pref": "A", "label": "B"} stops here and
        // does not silently take the first row.
        if (found) {
            error =
                "an expectation checks one of \"pref\", \"label\", \"active\", \"log\", "
                "\"file\", \"position\", \"result\"";
            return nullptr;
        }
        found = &k;
    }
    if (!found) {
        error =
            "an expectation wants \"pref\", \"label\", \"active\", \"log\", \"file\", "
            "\"position\" or \"result\"";
        return nullptr;
    }
    // A misspelt field such as "equal" is reported here; otherwise it would be ignored and the
    // expectation would check less than its text says.
    for (const auto& [field, value] : e.items())
        if (field != found->key && field != kCommentField &&
            std::find(found->fields.begin(), found->fields.end(), field) == found->fields.end()) {
            error = "\"" + std::string(found->key) + "\" expectation has an unknown field \"" +
                    field + "\"";
            return nullptr;
        }
    return found;
}

/// An expected preference value: a plain number or string, or the typed form {"int": 5}.
bool CheckPrefValue(const Json& v, std::string& error) {
    if (v.is_number() || v.is_string()) return true;
    if (v.is_object()) {
        // The typed form goes through the seeding checker under a made-up key, so both accept the
        // same types and ranges. {"delete": true} passes that checker but is no value to compare
        // with, hence the extra test. The message below replaces the checker's own, which would
        // name the made-up key.
        Json probe = Json::object();
        probe["value"] = v;
        if (CheckPrefsJson(probe, error) && !v.contains("delete")) return true;
    }
    error = R"("equals" wants a number, a string, or {"int": n} / {"float": x} / {"string": s})";
    return false;
}

// Validates the shape of a step without looking at the game. The Expect functions below use
// get_ref and get with no type tests of their own, so whatever they read has to be covered here.
bool CheckExpect(const Json& step, std::string& error) {
    const Json& e = step["expect"];
    if (!e.is_object()) {
        error = "\"expect\" wants an object";
        return false;
    }
    const KindDef* k = KindOf(e, error);
    if (!k) return false;
    switch (k->kind) {
        case Kind::Pref:
            if (!CheckString(e, "pref", error)) return false;
            // Equal answers mean both fields are present or both are missing; either way the step
            // is refused, so exactly one remains.
            if (e.contains("equals") == e.contains("exists")) {
                error = "a \"pref\" expectation wants \"equals\" or \"exists\"";
                return false;
            }
            return e.contains("equals") ? CheckPrefValue(e["equals"], error)
                                        : CheckBool(e, "exists", error);
        case Kind::Label:
            if (!CheckString(e, "label", error)) return false;
            // At least one is needed, and both may be given; ExpectLabel then requires both to
            // hold.
            if (!e.contains("text") && !e.contains("shown")) {
                error = "a \"label\" expectation wants \"text\" or \"shown\"";
                return false;
            }
            return (!e.contains("text") || CheckString(e, "text", error)) &&
                   (!e.contains("shown") || CheckString(e, "shown", error));
        case Kind::Active:
            return CheckString(e, "active", error) && CheckBool(e, "equals", error);
        case Kind::Log:
            if (!CheckString(e, "log", error)) return false;
            if (e.contains("exists") && !CheckBool(e, "exists", error)) return false;
            // Comparing JSON with a string literal is false for any other JSON type, so "since": 5
            // is refused without a separate type test. "level" below works the same way.
            if (e.contains("since") && e["since"] != "start" && e["since"] != "expectation") {
                error = "\"since\" wants \"start\" or \"expectation\"";
                return false;
            }
            if (!e.contains("level")) return true;
            if (e["level"] == "info" || e["level"] == "warning" || e["level"] == "error")
                return true;
            error = "\"level\" wants \"info\", \"warning\" or \"error\"";
            return false;
        case Kind::File:
            if (!CheckString(e, "file", error)) return false;
            if (e.contains("exists") && !CheckBool(e, "exists", error)) return false;
            // The JSON parser stores whole numbers without a minus sign as unsigned, so -1 and
            // 10.0 are both refused while 0 passes.
            if (e.contains("size") && !(e["size"].is_number_unsigned())) {
                error = "\"size\" wants a whole number of bytes";
                return false;
            }
            return true;
        case Kind::Position:
            return CheckString(e, "position", error) && CheckPoint(e, "near", error) &&
                   CheckNumber(e, "within", 0, 1e6, error);
        case Kind::Result:
            if (!CheckString(e, "result", error)) return false;
            // Any JSON value may be expected, null included, so presence is the whole test.
            if (!e.contains("equals")) {
                error = "a \"result\" expectation wants \"equals\"";
                return false;
            }
            return true;
    }
    return false;
}

/// {"int": 5}, {"float": 1.5} or {"string": "x"} (checked) as a stored value.
PreferenceStore::Value TypedValue(const Json& typed) {
    // Taking the first member is enough, because the check let through just objects with exactly
    // one.
    const std::string type = typed.begin().key();
    const Json& v = typed.begin().value();
    if (type == "int") return v.get<int>();
    if (type == "float") return v.get<float>();
    return v.get<std::string>();
}

/// A stored value against the expectation. A plain number matches an int or a float of that
/// value; the typed form also checks the type.
bool PrefMatches(const PreferenceStore::Value& actual, const Json& expected) {
    // Comparing variants compares the held type as well as the value, so {"int": 5} does not match
    // a stored float 5.0, whereas a plain 5 does.
    if (expected.is_object()) return actual == TypedValue(expected);
    if (expected.is_string()) {
        const auto* s = std::get_if<std::string>(&actual);
        return s && *s == expected.get_ref<const std::string&>();
    }
    // A whole number is compared as an integer, any other as a double: 5 and 5.0 both match a
    // stored 5, and 5.5 matches no int.
    if (const int* i = std::get_if<int>(&actual))
        return expected.is_number_integer() ? expected.get<int64_t>() == *i
                                            : expected.get<double>() == *i;
    // The expected number is narrowed to float first. A stored 0.1f widened to double is about
    // 0.100000001, so comparing as doubles would reject "equals": 0.1.
    if (const float* f = std::get_if<float>(&actual))
        return static_cast<float>(expected.get<double>()) == *f;
    return false;
}

// Looks the key up once and answers either form of the expectation from that iterator. There is no
// running() test, unlike in the kinds that look at the scene.
StepResult ExpectPref(ScenarioSession& s, const Json& e) {
    const std::string& key = e["pref"].get_ref<const std::string&>();
    const auto& entries = s.engine()->prefs().Entries();
    auto it = entries.find(key);
    if (e.contains("exists")) {
        bool want = e["exists"].get<bool>();
        // Presence has to equal the wanted flag, so "exists": false passes on a missing key. When
        // it fails with `want` false the key is present, which is what makes reading it->second
        // valid in the message.
        if ((it != entries.end()) == want) return StepResult::Pass();
        return StepResult::Fail(want ? JsonQuoted(key) + " is not stored"
                                     : JsonQuoted(key) + " is stored: actual " +
                                           PrefValueToJson(it->second).dump());
    }
    // A missing key fails outright, and the test has to come before the iterator is dereferenced
    // below.
    if (it == entries.end()) return StepResult::Fail(JsonQuoted(key) + " is not stored");
    if (PrefMatches(it->second, e["equals"])) return StepResult::Pass();
    return StepResult::Fail(JsonQuoted(key) + ": actual " + PrefValueToJson(it->second).dump() +
                            ", expected " + e["equals"].dump());
}

// Finds the Text for a path and compares it in up to two ways: "text" against the raw string,
// markup included, and "shown" against what is left after parsing and cutting. With "Hello" and
// three visible characters, "text": "Hello" and "shown": "Hel" can both hold in one step.
StepResult ExpectLabel(ScenarioSession& s, const Json& e) {
    const std::string& path = e["label"].get_ref<const std::string&>();
    if (!s.running()) return StepResult::Fail("the game has quit; no scene to look at");
    GameObject* o = s.engine()->Find(path);
    if (!o) return StepResult::Fail("no object at " + JsonQuoted(path));
    // A button's caption usually sits on a child: the object itself first, then below it.
    Text* text = o->GetComponent<Text>();
    if (!text) text = o->GetComponentInChildren<Text>(true);
    if (!text) return StepResult::Fail("no Text on " + JsonQuoted(path) + " or below it");
    // The failure message gives the path of the object that carries the Text, which may be a child
    // of the one the step named.
    if (e.contains("text")) {
        const std::string& want = e["text"].get_ref<const std::string&>();
        if (text->text != want)
            return StepResult::Fail(JsonQuoted(text->gameObject().Path()) + " shows " +
                                    JsonQuoted(text->text) + ", expected " + JsonQuoted(want));
    }
    if (e.contains("shown")) {
        // What is drawn: the visible characters of a label part way through a typing effect.
        std::vector<TextRun> runs;
        // Parsing comes before cutting, so the limit counts characters of the parsed runs and not
        // those of the markup. The runs are joined again because the expectation is one plain
        // string.
        ParseRichText(text->text, text->fontSize, runs);
        CutRuns(runs, text->maxVisibleCharacters);
        std::string shown;
        for (const TextRun& run : runs) shown += run.text;
        const std::string& want = e["shown"].get_ref<const std::string&>();
        if (shown != want)
            return StepResult::Fail(JsonQuoted(text->gameObject().Path()) + " draws " +
                                    JsonQuoted(shown) + ", expected " + JsonQuoted(want));
    }
    return StepResult::Pass();
}

// Tests the effective state: an object whose own flag is on still counts as inactive under an
// inactive parent.
StepResult ExpectActive(ScenarioSession& s, const Json& e) {
    const std::string& path = e["active"].get_ref<const std::string&>();
    if (!s.running()) return StepResult::Fail("the game has quit; no scene to look at");
    GameObject* o = s.engine()->Find(path);
    if (!o) return StepResult::Fail("no object at " + JsonQuoted(path));
    bool want = e["equals"].get<bool>();
    if (o->activeInHierarchy() == want) return StepResult::Pass();
    // The "(itself inactive)" note separates an object switched off by its own flag from one that
    // an ancestor hides.
    return StepResult::Fail(JsonQuoted(path) + " is " +
                            (o->activeInHierarchy() ? "active" : "inactive") + " in the hierarchy" +
                            (o->activeSelf() ? "" : " (itself inactive)") + ", expected " +
                            (want ? "active" : "inactive"));
}

// Looks for the first line in the window that contains the text and has the wanted level, then
// compares having found one with "exists", true by default. The match is a case-sensitive
// substring, so "log": "saved" also finds "game saved to disk".
StepResult ExpectLog(ScenarioSession& s, const Json& e) {
    const std::string& text = e["log"].get_ref<const std::string&>();
    std::string level = e.value("level", std::string());
    bool want = e.value("exists", true);
    // Lines since the previous expectations, unless the whole session is asked for.
    const auto& lines = s.logLines();
    // The clamp keeps `from` at or below the line count, so the subtraction in the last message
    // cannot wrap around. With the window starting at 40 and 55 lines logged, 15 are searched;
    // "since": "start" searches all 55.
    const size_t from =
        e.value("since", std::string()) == "start" ? 0 : std::min(s.logWindowStart(), lines.size());
    const LogLine* hit = nullptr;
    for (size_t i = from; i < lines.size(); ++i)
        if ((level.empty() || LogLevelName(lines[i].level) == level) &&
            lines[i].text.find(text) != std::string::npos) {
            hit = &lines[i];
            break;
        }
    if ((hit != nullptr) == want) return StepResult::Pass();
    std::string what =
        "line" + (level.empty() ? "" : " at level " + level) + " containing " + JsonQuoted(text);
    // A hit at this point means the line was expected to be absent, so the message quotes the line
    // that broke the expectation.
    if (hit)
        return StepResult::Fail("found a " + what + ": [" + std::string(LogLevelName(hit->level)) +
                                "] " + hit->text);
    // From here on a wanted line was not found, and the search loosens to explain why. Neither
    // loop can turn the failure into a pass; they just add a hint to the message.
    std::string near;
    // Same window, level ignored. Without a "level" this finds nothing, as the first search had
    // already accepted every level.
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].text.find(text) != std::string::npos) {
            near = "; at another level: [" + std::string(LogLevelName(lines[i].level)) + "] " +
                   lines[i].text;
            break;
        }
    // Then the lines before the window, again at any level. This catches a line that came too
    // early, before the previous expectation moved the window past it.
    if (near.empty() && from > 0)
        for (size_t i = 0; i < from; ++i)
            if (lines[i].text.find(text) != std::string::npos) {
                near = "; logged before the previous expectation: [" +
                       std::string(LogLevelName(lines[i].level)) + "] " + lines[i].text;
                break;
            }
    return StepResult::Fail("no " + what + " among " + std::to_string(lines.size() - from) +
                            " log lines since the previous expectation" + near);
}

/// A file in the game's private data folder (path relative to it): present, absent, or its size.
StepResult ExpectFile(ScenarioSession& s, const Json& e) {
    const std::string& name = e["file"].get_ref<const std::string&>();
    std::filesystem::path path = s.dataDir() / name;
    std::error_code ec;
    // The error_code overload reports failure as false and does not throw. A directory of that
    // name also counts as absent, since it is not a regular file.
    bool present = std::filesystem::is_regular_file(path, ec);
    bool want = e.value("exists", true);
    if (present != want)
        return StepResult::Fail(JsonQuoted(name) + (present ? " exists" : " does not exist") +
                                " in the data folder");
    // With "exists": false and the file absent the step passes here, and a "size" given beside it
    // is not looked at.
    if (!present || !e.contains("size")) return StepResult::Pass();
    // The file can vanish between the two calls, so `ec` is tested along with the size and an
    // error fails the step.
    auto size = std::filesystem::file_size(path, ec);
    if (!ec && size == e["size"].get<uint64_t>()) return StepResult::Pass();
    return StepResult::Fail(JsonQuoted(name) + " holds " + std::to_string(size) +
                            " bytes, expected " + e["size"].dump());
}

/// An object's world position (as drawn) within `within` world units of `near`.
StepResult ExpectPosition(ScenarioSession& s, const Json& e) {
    const std::string& path = e["position"].get_ref<const std::string&>();
    if (!s.running()) return StepResult::Fail("the game has quit; no scene to look at");
    GameObject* o = s.engine()->Find(path);
    if (!o) return StepResult::Fail("no object at " + JsonQuoted(path));
    // Depth is dropped: the distance is measured in x and y, so two objects stacked at different z
    // stand at the same place here.
    Vec2 at = o->position().xy();
    Vec2 want{e["near"][0].get<float>(), e["near"][1].get<float>()};
    double within = e["within"].get<double>();
    double off = (at - want).Length();
    // The limit is inclusive. An object at [3, 4] is 5 from [0, 0] and passes with "within": 5;
    // "within": 0 asks for the exact point.
    if (off <= within) return StepResult::Pass();
    char text[160];
    // snprintf cuts the text at the buffer's size and still terminates it. The path is joined on
    // afterwards as a string, so its length does not matter here.
    std::snprintf(text, sizeof text,
                  " stands at [%.3f, %.3f], %.3f from [%.3f, %.3f] (within %.3f)", at.x, at.y, off,
                  want.x, want.y, within);
    return StepResult::Fail(JsonQuoted(path) + text);
}

/// Numbers compare by value (an int result equals 2.0); anything else as JSON.
bool SameResult(const Json& actual, const Json& expected) {
    if (actual.is_number() && expected.is_number())
        return actual.get<double>() == expected.get<double>();
    return actual == expected;
}

StepResult ExpectResult(ScenarioSession& s, const Json& e) {
    const std::string& name = e["result"].get_ref<const std::string&>();
    // Results are stored under a name by "call" steps through SetResult, so a null here means that
    // no earlier step stored this name.
    const Json* actual = s.FindResult(name);
    if (!actual)
        return StepResult::Fail("no result " + JsonQuoted(name) +
                                "; a \"call\" step with \"result\" stores one");
    if (SameResult(*actual, e["equals"])) return StepResult::Pass();
    return StepResult::Fail("result " + JsonQuoted(name) + ": actual " + actual->dump() +
                            ", expected " + e["equals"].dump());
}

// Dispatches a step to the function for its kind. KindOf's pointer is used without a null test, so
// the step must have passed CheckExpect first.
StepResult RunExpect(ScenarioSession& s, const Json& step) {
    const Json& e = step["expect"];
    std::string error;
    switch (KindOf(e, error)->kind) {
        case Kind::Pref:
            return ExpectPref(s, e);
        case Kind::Label:
            return ExpectLabel(s, e);
        case Kind::Active:
            return ExpectActive(s, e);
        case Kind::Log:
            return ExpectLog(s, e);
        case Kind::File:
            return ExpectFile(s, e);
        case Kind::Position:
            return ExpectPosition(s, e);
        case Kind::Result:
            return ExpectResult(s, e);
    }
    // Reached when a Kind has no case above; a new kind needs a table row, a case in CheckExpect
    // and one here.
    return StepResult::Abort("unknown expectation");
}

}  // namespace

// The list of further step fields is empty because an expectation's fields sit inside the "expect"
// object, where KindOf checks them.
void AddExpectStep(std::vector<StepDef>& table) {
    table.push_back({"expect", {}, CheckExpect, RunExpect});
}

}  // namespace farm
