// Steps that drive the session itself: frames and clocks, app state, the store, the microphone.
#include <fstream>
#include <system_error>
#include <utility>

#include "app/prefs_json.h"
#include "app/scenario_display.h"
#include "app/scenario_session.h"
#include "app/scenario_steps.h"
#include "backends/headless/test_microphone.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace farm {

namespace {

// The leading 100.0 makes the whole product a double. In 32-bit int arithmetic 3,162,240,000 would
// overflow.
constexpr double kMaxUtcSeconds = 100.0 * 366 * 24 * 3600;  // a century either way

bool CheckFrames(const Json& step, std::string& error) {
    const Json& v = step["frames"];
    if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() <= kMaxStepFrames)
        return true;
    error = "\"frames\" wants a whole number from 0 to " + std::to_string(kMaxStepFrames);
    return false;
}

// Shared by "frames" and "seconds", so both abort in the same way after a quit. A count of 0
// passes without advancing anything, but still needs a running game.
StepResult RunFrames(ScenarioSession& s, int64_t frames) {
    if (!s.running()) return GameHasQuit();
    s.RunFrames(frames);
    return StepResult::Pass();
}

// For steps that are pure commands. The comparison is between JSON values, so 1 and "true" do not
// match, and {"quit": false} is refused up front instead of being accepted as a step that does
// nothing.
bool CheckTrue(const Json& step, std::string_view field, std::string& error) {
    if (step[std::string(field)] == true) return true;
    error = "\"" + std::string(field) + "\" wants true";
    return false;
}

// Accepts one to eight ASCII letters in either case: "es" passes, while "pt-BR" fails on its
// hyphen and "" on its length. CheckString has to come first, because get_ref throws when the
// value is not a string.
bool CheckLanguage(const Json& step, std::string& error) {
    if (!CheckString(step, "language", error)) return false;
    const std::string& code = step["language"].get_ref<const std::string&>();
    bool letters = !code.empty() && code.size() <= 8;
    for (char c : code) letters = letters && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    if (letters) return true;
    error = "\"language\" wants a language code such as \"es\"";
    return false;
}

// "none" and "silence" are reserved words, and any other text is taken as the name of a WAV file
// resolved against the scenario's folder. The file is first opened here, so a wrong name passes
// the check and aborts the run when this step is reached.
StepResult RunMic(ScenarioSession& s, const Json& step) {
    if (!s.ownsGame()) return NeedsOwnGame("mic");
    const std::string& what = step["mic"].get_ref<const std::string&>();
    if (what == "none") {
        s.microphone().SetNone();
    } else if (what == "silence") {
        s.microphone().FeedSilence();
    } else {
        std::string error;
        if (!s.microphone().FeedWav(s.Resolve(what).string(), error))
            return StepResult::Abort("cannot feed the microphone: " + error);
    }
    return StepResult::Pass();
}

// What the player answers when the microphone is asked for, as a browser reports it.
constexpr std::pair<const char*, MicrophonePermission> kPermissions[] = {
    {"not asked", MicrophonePermission::NotAsked},
    {"pending", MicrophonePermission::Pending},
    {"granted", MicrophonePermission::Granted},
    {"denied", MicrophonePermission::Denied},
};

// Matches the exact spelling in kPermissions, including case and the space in "not asked". A value
// that is not a string also ends at the message below, which replaces the one CheckString wrote. A
// new entry in the table is accepted at once but has to be added to that message by hand.
bool CheckMicPermission(const Json& step, std::string& error) {
    if (CheckString(step, "mic_permission", error))
        for (const auto& [name, value] : kPermissions)
            if (step["mic_permission"] == name) return true;
    error = "\"mic_permission\" wants \"not asked\", \"pending\", \"granted\" or \"denied\"";
    return false;
}

StepResult RunMicPermission(ScenarioSession& s, const Json& step) {
    for (const auto& [name, value] : kPermissions)
        if (step["mic_permission"] == name) s.microphone().SetPermission(value);
    return StepResult::Pass();
}

// There is no running() test because the store stays readable after Quit until the next start, so
// a script can quit first and then dump what the game left behind.
StepResult RunDumpPrefs(ScenarioSession& s, const Json& step) {
    std::filesystem::path file = s.Resolve(step["dump_prefs"].get<std::string>());
    std::error_code ec;
    // The error code is ignored on purpose: if the folder cannot be made, opening the file fails
    // too and the stream test below reports it. Passing ec also keeps create_directories from
    // throwing on a file system error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << PrefsDumpText(s.engine()->prefs());
    // Closing flushes the buffer, so a write that fails late, for instance on a full disk, is
    // already recorded in the stream state when it is tested.
    out.close();
    if (!out) return StepResult::Abort("cannot write " + file.string());
    return StepResult::Pass();
}

// Changes the store of the current engine in the middle of a run, whereas ScenarioOptions::prefs
// is written before the first start. The value had its form checked by CheckPrefsJson, but
// applying it can still fail and then aborts the run.
StepResult RunSetPref(ScenarioSession& s, const Json& step) {
    std::string error;
    if (!ApplyPrefsJson(s.engine()->prefs(), step["set_pref"], error))
        return StepResult::Abort(error);
    return StepResult::Pass();
}

// The display test comes before the running() test, so a headless run skips the step even after a
// quit, while a run with a display aborts there.
StepResult RunScreenshot(ScenarioSession& s, const Json& step) {
    // A headless run goes on without pictures, so one script serves both modes.
    if (!s.display()) return StepResult::Pass("skipped: screenshots need --offscreen");
    if (!s.running()) return GameHasQuit();
    std::filesystem::path file = s.Resolve(step["screenshot"].get<std::string>());
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string error;
    if (!s.display()->Screenshot(*s.engine(), file, error))
        return StepResult::Abort("no screenshot: " + error);
    return StepResult::Pass();
}

}  // namespace

// Each entry gives the key, the extra fields (none for these kinds), the check and the run
// function. The lambdas must stay free of captures, because StepDef stores plain function
// pointers. Whatever a step needs has to come from the session or from its JSON.
void AddSessionSteps(std::vector<StepDef>& table) {
    // A step of its own that only says what follows.
    table.push_back({kCommentField,
                     {},
                     [](const Json& step, std::string& error) {
                         // Chosen when the note stands alone. For {"comment": "x", "frames": 10}
                         // this kind leaves "frames" uncovered while the "frames" kind covers both
                         // fields, so CheckStep picks the latter.
                         return CheckString(step, kCommentField, error);
                     },
                     [](ScenarioSession&, const Json&) { return StepResult::Pass(); }});
    table.push_back({"frames", {}, CheckFrames, [](ScenarioSession& s, const Json& step) {
                         return RunFrames(s, step["frames"].get<int64_t>());
                     }});
    // The upper limit is the frame limit expressed in time: 10,000,000 frames at 60 per second are
    // about 166,667 seconds. Partial frames round up, so 0.01 seconds, or 0.6 of a frame, runs one
    // frame.
    table.push_back({"seconds",
                     {},
                     [](const Json& step, std::string& error) {
                         return CheckNumber(step, "seconds", 0,
                                            kMaxStepFrames * ScenarioSession::kFrameSeconds, error);
                     },
                     [](ScenarioSession& s, const Json& step) {
                         return RunFrames(s, FramesForSeconds(step["seconds"].get<double>()));
                     }});
    // Shifts the UTC clock without running a frame, and a negative value moves it back. The step
    // does not ask for a running game, so it can stand between "quit" and "restart" to let time
    // pass while the game is closed.
    table.push_back({"utc_advance",
                     {},
                     [](const Json& step, std::string& error) {
                         return CheckNumber(step, "utc_advance", -kMaxUtcSeconds, kMaxUtcSeconds,
                                            error);
                     },
                     [](ScenarioSession& s, const Json& step) {
                         if (!s.ownsGame()) return NeedsOwnGame("utc_advance");
                         s.clock().AdvanceUtc(step["utc_advance"].get<double>());
                         return StepResult::Pass();
                     }});
    // Only sets the state and runs no frame itself; a following "frames" or "seconds" step is what
    // lets the game go on in that state.
    table.push_back(
        {"pause",
         {},
         [](const Json& step, std::string& error) { return CheckBool(step, "pause", error); },
         [](ScenarioSession& s, const Json& step) {
             if (!s.running()) return GameHasQuit();
             s.engine()->SetPaused(step["pause"].get<bool>());
             return StepResult::Pass();
         }});
    // Separate from "pause": this step calls SetFocus alone, so a script that wants both changes
    // has to carry both steps, in the order it wants them to happen.
    table.push_back(
        {"focus",
         {},
         [](const Json& step, std::string& error) { return CheckBool(step, "focus", error); },
         [](ScenarioSession& s, const Json& step) {
             if (!s.running()) return GameHasQuit();
             s.engine()->SetFocus(step["focus"].get<bool>());
             return StepResult::Pass();
         }});
    // Neither running() nor ownsGame() is tested here. Restarting after a quit is the expected way
    // to go on, and Restart itself returns false with an error for an attached game.
    table.push_back(
        {"restart",
         {},
         [](const Json& step, std::string& error) { return CheckTrue(step, "restart", error); },
         [](ScenarioSession& s, const Json&) {
             std::string error;
             if (!s.Restart(error)) return StepResult::Abort(error);
             return StepResult::Pass();
         }});
    // Without the ownership test the step would pass on an attached game that simply goes on
    // playing. After a quit, steps that test running() abort until a "restart".
    table.push_back(
        {"quit",
         {},
         [](const Json& step, std::string& error) { return CheckTrue(step, "quit", error); },
         [](ScenarioSession& s, const Json&) {
             if (!s.ownsGame()) return NeedsOwnGame("quit");
             s.Quit();
             return StepResult::Pass();
         }});
    // Takes effect at the next start only, so a script switches language with {"language": "es"}
    // followed by {"restart": true}. It may also come after a quit.
    table.push_back({"language", {}, CheckLanguage, [](ScenarioSession& s, const Json& step) {
                         if (!s.ownsGame()) return NeedsOwnGame("language");
                         s.SetLanguage(step["language"].get<std::string>());
                         return StepResult::Pass();
                     }});
    table.push_back(
        {"mic",
         {},
         [](const Json& step, std::string& error) { return CheckString(step, "mic", error); },
         RunMic});
    table.push_back({"mic_permission", {}, CheckMicPermission, RunMicPermission});
    table.push_back({"dump_prefs",
                     {},
                     [](const Json& step, std::string& error) {
                         return CheckString(step, "dump_prefs", error);
                     },
                     RunDumpPrefs});
    // The check receives the value under the key, not the whole step, so malformed preferences are
    // found before the step runs.
    table.push_back({"set_pref",
                     {},
                     [](const Json& step, std::string& error) {
                         return CheckPrefsJson(step["set_pref"], error);
                     },
                     RunSetPref});
    table.push_back({"screenshot",
                     {},
                     [](const Json& step, std::string& error) {
                         return CheckString(step, "screenshot", error);
                     },
                     RunScreenshot});
}

}  // namespace farm
