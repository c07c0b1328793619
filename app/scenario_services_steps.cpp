// Steps for the service SDKs of the desktop build: rewarded-video switches, a failing services
// start-up, the consent test device, messages dropped into the push inbox, and expectations on
// the JSON lines files.
#include <fstream>
#include <sstream>

#include "app/scenario_session.h"
#include "app/scenario_steps.h"
#include "backends/local/local_messaging.h"
#include "backends/local/local_services.h"
#include "platform/engine.h"

namespace farm {

namespace {

// A name added here is accepted by CheckAds but has no effect until ApplyAds reads it as well.
constexpr std::string_view kAdsFields[] = {"available", "show_fails", "close_early"};

bool CheckAds(const Json& step, std::string& error) {
    const Json& ads = step["ads"];
    // An empty object is refused, so an accepted step sets at least one switch.
    if (!ads.is_object() || ads.empty()) {
        error = R"("ads" wants an object of "available", "show_fails", "close_early")";
        return false;
    }
    for (const auto& [field, value] : ads.items()) {
        bool known = false;
        for (std::string_view f : kAdsFields) known |= field == f;
        if (!known || !value.is_boolean()) {
            error = "\"ads\" has \"" + field + "\"; it takes booleans \"available\", " +
                    "\"show_fails\" and \"close_early\"";
            return false;
        }
    }
    return true;
}

// A field left out keeps its present value: {"close_early": true} changes one switch and leaves
// the other two. The reads rely on CheckAds having allowed booleans only.
void ApplyAds(LocalAdsOptions& ads, const Json& j) {
    if (j.contains("available")) ads.available = j["available"].get<bool>();
    if (j.contains("show_fails")) ads.showFails = j["show_fails"].get<bool>();
    if (j.contains("close_early")) ads.closeEarly = j["close_early"].get<bool>();
}

StepResult RunAds(ScenarioSession& s, const Json& step) {
    ApplyAds(s.services().ads, step["ads"]);  // for later starts
    // A running game got its options when its host was built, so the change above does not reach
    // it; its own LocalServices is updated as well. The step passes even when there is no engine
    // or no such service.
    if (Engine* engine = s.engine())
        if (LocalServices* local = engine->registry().Find<LocalServices>())
            ApplyAds(local->options().ads, step["ads"]);
    return StepResult::Pass();
}

/// A plain file name: letters, digits, '.', '_' and '-', not starting with '.'.
bool PlainName(const std::string& name) {
    // Separators are not among the allowed characters, so the name cannot lead out of the inbox.
    // The leading dot is kept for the temporary names RunPushInbox writes, and refusing it also
    // rules out "..".
    if (name.empty() || name.size() > 100 || name[0] == '.') return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

/// A path inside the data folder: relative, without "..".
bool InsideDataFolder(const std::string& path) {
    // Compared part by part, so "logs/a..b" is accepted while "logs/../b" is refused.
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// Only "name" is checked: the message itself may be any JSON value, including a string that is
// deliberately not a message.
bool CheckPushInbox(const Json& step, std::string& error) {
    if (!step.contains("name") || !step["name"].is_string() ||
        !PlainName(step["name"].get<std::string>())) {
        error = R"("push_inbox" wants a plain file "name" such as "m1.json")";
        return false;
    }
    return true;
}

StepResult RunPushInbox(ScenarioSession& s, const Json& step) {
    std::filesystem::path inbox = s.dataDir() / "push" / "inbox";
    std::error_code ec;
    // An error here is not tested on its own: without the folder the file below cannot be opened,
    // and the step aborts there.
    std::filesystem::create_directories(inbox, ec);
    const Json& message = step["push_inbox"];
    // A string is written as it stands (a file that is not a message); anything else as JSON.
    std::string text = message.is_string() ? message.get<std::string>() : message.dump();
    // Written under a dot name first: the inbox never sees half a file.
    std::filesystem::path target = inbox / step["name"].get<std::string>();
    // For "m1.json" this is ".m1.json" in the same folder, so the rename stays within one
    // directory.
    std::filesystem::path tmp = inbox / ("." + step["name"].get<std::string>());
    {
        // The inner block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing brings buffered write errors to light while the target name is still untouched;
        // a failed open ends here too.
        if (!out.flush()) return StepResult::Abort("cannot write " + tmp.string());
    }
    // An earlier file of the same name is replaced, so a script that wants two messages waiting
    // together needs two names.
    std::filesystem::rename(tmp, target, ec);
    if (ec) return StepResult::Abort("cannot write " + target.string() + ": " + ec.message());
    // The watcher looks now rather than after a stretch of real time: the next frame delivers.
    if (Engine* engine = s.engine(); engine && s.running())
        if (LocalServices* local = engine->registry().Find<LocalServices>())
            local->messaging().ScanNow();
    return StepResult::Pass();
}

bool CheckExpectLines(const Json& step, std::string& error) {
    if (!CheckString(step, "expect_lines", error)) return false;
    if (!InsideDataFolder(step["expect_lines"].get<std::string>())) {
        error = R"("expect_lines" names a file inside the data folder)";
        return false;
    }
    if (!step.contains("match") || !step["match"].is_object()) {
        error = R"("expect_lines" wants a "match" object)";
        return false;
    }
    // Only JSON integers count, so 2.0 is refused. Zero is valid and asserts that no line matches.
    if (!step.contains("count") || !step["count"].is_number_integer() ||
        step["count"].get<int64_t>() < 0) {
        error = R"("expect_lines" wants a "count" of matching lines (0 or more))";
        return false;
    }
    return true;
}

/// Every field of `want` is in `have` with the same value (objects compared the same way).
bool Matches(const Json& have, const Json& want) {
    // Anything but an object, arrays included, must be equal as a whole: {"a": 1} matches {"a": 1,
    // "b": 2}, but {"a": [1]} does not match {"a": [1, 2]}. An empty `want` object matches every
    // object.
    if (!want.is_object()) return have == want;
    if (!have.is_object()) return false;
    for (const auto& [key, value] : want.items())
        if (!have.contains(key) || !Matches(have[key], value)) return false;
    return true;
}

StepResult RunExpectLines(ScenarioSession& s, const Json& step) {
    // Every accepted line is in the file before it is read.
    if (Engine* engine = s.engine())
        if (LocalServices* local = engine->registry().Find<LocalServices>()) local->FlushFiles();
    const std::string name = step["expect_lines"].get<std::string>();
    // A file that cannot be opened reads as having no lines: a "count" of 0 then passes, and any
    // other fails with "0 of 0 lines".
    std::ifstream in(s.dataDir() / name);
    int64_t count = 0, lines = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++lines;
        Json j;
        // A line that is not valid JSON adds to the total in the message but never to the matches.
        if (TryParseJson(line, j) && Matches(j, step["match"])) ++count;
    }
    const int64_t want = step["count"].get<int64_t>();
    // The count must be exact, not a minimum. A mismatch is a Fail and not an Abort, so RunSteps
    // goes on to the following steps.
    if (count == want) return StepResult::Pass();
    return StepResult::Fail(std::to_string(count) + " of " + std::to_string(lines) + " lines of " +
                            JsonQuoted(name) + " match " + step["match"].dump() + ", expected " +
                            std::to_string(want));
}

}  // namespace

// The braces in each row list the extra fields a step has beside the one that names it.
void AddServicesSteps(std::vector<StepDef>& table) {
    table.push_back({"ads", {}, CheckAds, RunAds});
    // The game is already started when a step runs, so the value is only stored in the session and
    // is taken up when Start builds the next host. An attached game is refused because Start
    // builds none for it.
    table.push_back({"services_fail",
                     {},
                     [](const Json& step, std::string& error) {
                         return CheckBool(step, "services_fail", error);
                     },
                     [](ScenarioSession& s, const Json& step) {
                         if (!s.ownsGame()) return NeedsOwnGame("services_fail");
                         s.services().failStartUp = step["services_fail"].get<bool>();
                         return StepResult::Pass("applies from the next start");
                     }});
    table.push_back({"consent_test_device",
                     {},
                     [](const Json& step, std::string& error) {
                         return CheckBool(step, "consent_test_device", error);
                     },
                     [](ScenarioSession& s, const Json& step) {
                         // Refused for an attached game for the same reason as "services_fail".
                         if (!s.ownsGame()) return NeedsOwnGame("consent_test_device");
                         s.services().consentTestDevice = step["consent_test_device"].get<bool>();
                         return StepResult::Pass("applies from the next start");
                     }});
    // This step and the next also work on an attached game: they need only the data folder, and
    // use LocalServices when the engine has it.
    table.push_back({"push_inbox", {"name"}, CheckPushInbox, RunPushInbox});
    table.push_back({"expect_lines", {"match", "count"}, CheckExpectLines, RunExpectLines});
}

}  // namespace farm
