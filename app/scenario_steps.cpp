/*
 * Turns the JSON objects of a scenario into checked, runnable steps. ScenarioStepTable collects
 * the kinds from each group, CheckStep matches an object to one kind and validates it, and RunStep
 * executes that kind on a session after updating the log window. CheckStep has to succeed before
 * RunStep, because run functions such as those for frames or prefs read their fields without
 * testing them again. The remaining functions are field checks, time conversions and failure
 * results shared by the groups, which keeps limits and wording alike.
 */
#include "app/scenario_steps.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/scenario_session.h"

namespace farm {

// The order of the groups matters only for ties: when two kinds cover a step equally well,
// CheckStep keeps the one added first.
std::vector<StepDef> ScenarioStepTable() {
    std::vector<StepDef> table;
    AddSessionSteps(table);
    AddInputSteps(table);
    AddExpectStep(table);
    AddWorldSteps(table);
    AddServicesSteps(table);
    return table;
}

namespace {

bool FieldOf(const StepDef& def, std::string_view field) {
    return field == def.key || field == kCommentField ||
           std::find(def.fields.begin(), def.fields.end(), field) != def.fields.end();
}

}  // namespace

// A step may contain the keys of several kinds, so the first key found does not decide. Each kind
// whose key is present is scored by the fields it does not know, and the lowest score wins. The
// winner may still leave a field uncovered, which is then reported against that kind, so a
// misspelled extra field is named instead of the whole step being called unknown. The returned
// pointer refers into the table, which must outlive it and not grow meanwhile.
const StepDef* CheckStep(const std::vector<StepDef>& table, const Json& step, std::string& error) {
    if (!step.is_object()) {
        error = "a step is a JSON object";
        return nullptr;
    }
    // The kind whose fields cover the most of the step; a perfect cover is the step.
    const StepDef* best = nullptr;
    size_t bestStray = 0;
    for (const StepDef& def : table) {
        if (!step.contains(std::string(def.key))) continue;
        size_t stray = 0;
        // Adds 1 for each field the kind does not know, and 0 otherwise.
        for (const auto& [field, value] : step.items()) stray += !FieldOf(def, field);
        if (!best || stray < bestStray) {
            best = &def;
            bestStray = stray;
        }
    }
    if (!best) {
        error = "unknown step";
        return nullptr;
    }
    for (const auto& [field, value] : step.items())
        if (!FieldOf(*best, field)) {
            error =
                "\"" + std::string(best->key) + "\" step has an unknown field \"" + field + "\"";
            return nullptr;
        }
    return best->check(step, error) ? best : nullptr;
}

// Expects a def that CheckStep returned for this same step. The window is moved before run, so an
// expectation already sees the right range of log lines.
StepResult RunStep(ScenarioSession& session, const StepDef& def, const Json& step) {
    // A note between expectations neither opens nor closes a log window.
    if (def.key != kCommentField) session.BeforeStep(def.key == "expect");
    return def.run(session, step);
}

StepResult GameHasQuit() {
    return StepResult::Abort("the game has quit; a \"restart\" step starts it again");
}

StepResult NeedsOwnGame(std::string_view step) {
    return StepResult::Abort("\"" + std::string(step) +
                             "\" needs a game the scenario runner started; this one plays on its "
                             "host's clocks and microphone and is not started again");
}

// Bytes that are not valid UTF-8 become replacement characters; with the default handler dump
// would throw while a message is being built.
std::string JsonQuoted(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool CheckString(const Json& step, std::string_view field, std::string& error) {
    auto it = step.find(std::string(field));
    if (it != step.end() && it->is_string()) return true;
    error = "\"" + std::string(field) + "\" wants a string";
    return false;
}

bool CheckBool(const Json& step, std::string_view field, std::string& error) {
    auto it = step.find(std::string(field));
    if (it != step.end() && it->is_boolean()) return true;
    error = "\"" + std::string(field) + "\" wants true or false";
    return false;
}

// Both bounds are inclusive. The message prints them with %g, thus with six significant digits: a
// limit of 166666.67 appears as 166667.
bool CheckNumber(const Json& step, std::string_view field, double lo, double hi,
                 std::string& error) {
    auto it = step.find(std::string(field));
    if (it != step.end() && it->is_number()) {
        double v = it->get<double>();
        if (std::isfinite(v) && v >= lo && v <= hi) return true;
    }
    char range[96];
    std::snprintf(range, sizeof range, "a number from %g to %g", lo, hi);
    error = "\"" + std::string(field) + "\" wants " + range;
    return false;
}

bool CheckPoint(const Json& step, std::string_view field, std::string& error) {
    auto it = step.find(std::string(field));
    if (it != step.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
        (*it)[1].is_number() && std::isfinite((*it)[0].get<double>()) &&
        std::isfinite((*it)[1].get<double>()))
        return true;
    error = "\"" + std::string(field) + "\" wants [x, y]";
    return false;
}

// The result is rounded up after subtracting a millionth of a frame, which absorbs floating-point
// error in the division. For a tiny time such as 1e-9 seconds that subtraction goes below zero and
// ceil gives 0, so max lifts it to one frame.
int64_t FramesForSeconds(double seconds) {
    if (seconds <= 0) return 0;
    // A hair below a whole frame count still means that count (0.5 s is 30 frames, not 31).
    return std::max<int64_t>(
        1, static_cast<int64_t>(std::ceil(seconds / ScenarioSession::kFrameSeconds - 1e-6)));
}

// Equal flags mean that both fields are present or both are missing, and either case is refused.
bool CheckDuration(const Json& step, std::string& error) {
    bool hasSeconds = step.contains("seconds"), hasFrames = step.contains("frames");
    if (hasSeconds == hasFrames) {
        error = "a hold wants \"seconds\" or \"frames\"";
        return false;
    }
    if (hasFrames) {
        if (!step["frames"].is_number_integer() || step["frames"].get<int64_t>() < 0 ||
            step["frames"].get<int64_t>() > kMaxStepFrames) {
            error = "\"frames\" wants a whole number from 0 to " + std::to_string(kMaxStepFrames);
            return false;
        }
        return true;
    }
    return CheckNumber(step, "seconds", 0, kMaxStepFrames * ScenarioSession::kFrameSeconds, error);
}

// Needs a step that passed CheckDuration: without "frames" it reads "seconds" unconditionally. A
// hold of 0 yields 0 frames.
int64_t DurationFrames(const Json& step) {
    if (step.contains("frames")) return step["frames"].get<int64_t>();
    return FramesForSeconds(step["seconds"].get<double>());
}

}  // namespace farm
