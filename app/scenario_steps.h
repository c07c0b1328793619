#pragma once
// The steps of a scenario: one JSON object each, named by its one identifying field
// ({"frames": 10}, {"click": "Canvas/Button"}). Each kind checks its fields before anything runs,
// so a script with a typo fails before the game starts.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json.h"

namespace farm {

class ScenarioSession;

enum class StepStatus {
    Passed,
    Failed,   ///< an expectation did not hold; later steps still run
    Aborted,  ///< an action could not be done; the run stops here
};

struct StepResult {
    StepStatus status = StepStatus::Passed;
    std::string message;
    static StepResult Pass(std::string note = {}) { return {StepStatus::Passed, std::move(note)}; }
    static StepResult Fail(std::string why) { return {StepStatus::Failed, std::move(why)}; }
    static StepResult Abort(std::string why) { return {StepStatus::Aborted, std::move(why)}; }
};

struct StepDef {
    std::string_view key;                    ///< the field that names the step
    std::array<std::string_view, 4> fields;  ///< other fields it may carry
    /// Checks the step's fields; false with `error`.
    bool (*check)(const Json& step, std::string& error);
    StepResult (*run)(ScenarioSession& session, const Json& step);
};

/// Any step may carry a note for the reader.
inline constexpr std::string_view kCommentField = "comment";

/// Runs one checked step on the session; every caller goes through here so that log windows
/// move the same way in scripts and tests.
StepResult RunStep(ScenarioSession& session, const StepDef& def, const Json& step);

/// Every kind of step; later features add theirs in scenario_steps.cpp.
std::vector<StepDef> ScenarioStepTable();
/// The kind of `step`, or nullptr with `error` (not an object, unknown step, stray field, bad
/// value).
const StepDef* CheckStep(const std::vector<StepDef>& table, const Json& step, std::string& error);

// Each group adds its kinds to the table.
void AddSessionSteps(std::vector<StepDef>& table);  // frames, clocks, app state, prefs, mic
void AddInputSteps(std::vector<StepDef>& table);  // call, click, type, keys, joystick, pointer, pad
void AddExpectStep(std::vector<StepDef>& table);
void AddJoystickStep(std::vector<StepDef>& table);  // part of the input steps
void AddWorldSteps(std::vector<StepDef>& table);    // dump_scene
/// ads, services_fail, consent_test_device, push_inbox, expect_lines
void AddServicesSteps(std::vector<StepDef>& table);

// Shared field checks: false with `error` naming the field.
bool CheckString(const Json& step, std::string_view field, std::string& error);
bool CheckBool(const Json& step, std::string_view field, std::string& error);
/// A finite number within [lo, hi].
bool CheckNumber(const Json& step, std::string_view field, double lo, double hi,
                 std::string& error);
/// An array of two finite numbers.
bool CheckPoint(const Json& step, std::string_view field, std::string& error);
/// A hold: "seconds" or "frames" (exactly one) of a length a run can reach.
bool CheckDuration(const Json& step, std::string& error);
/// Frames that a hold's "seconds" or "frames" asks for.
int64_t DurationFrames(const Json& step);
/// Frames for `seconds` of simulated time (at least one for any positive time).
int64_t FramesForSeconds(double seconds);

/// The failure of a step that needs the game after a "quit".
StepResult GameHasQuit();
/// The failure of a step that moves what only a game the runner started has (its manual clocks,
/// its test microphone, its next start) on a game attached to its host.
StepResult NeedsOwnGame(std::string_view step);
/// `text` as a JSON string, for messages that name paths and texts exactly.
std::string JsonQuoted(const std::string& text);

inline constexpr int64_t kMaxStepFrames = 10'000'000;  ///< about 46 simulated hours

}  // namespace farm
