/*
 * Checks a whole JSON script, then plays its steps in order on a game session and turns the result
 * into an exit code. The command entry parses arguments, reads the file and goes on to the entry
 * that builds a new session; another entry takes a session the caller already has. Both running
 * entries check first and share one step loop, so a faulty script runs no step. Steps and their
 * definitions are matched by index, and the definitions are raw pointers into a table that must
 * outlive the run.
 */
#include "app/scenario_runner.h"

#include "app/prefs_json.h"

#include <exception>
#include <ostream>

#include "app/scenario_session.h"
#include "app/scenario_steps.h"
#include "app/screen_size_option.h"
#include "app/temp_folder.h"
#include "engine/whole_file.h"

namespace farm {

namespace {

constexpr uint64_t kMaxScriptBytes = 16u << 20;
constexpr const char* kUsage =
    "usage: farmgame scenario FILE.json [--data-dir DIR] [--offscreen] [--size WxH] [--quiet]\n";

// The replace handler turns invalid UTF-8 into a substitute character, where the default would
// throw while a failure is being reported. Text over 200 bytes keeps its first 197 plus three
// dots, so a 250-byte step prints as exactly 200.
std::string Brief(const Json& step) {
    std::string text = step.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text.size() > 200 ? text.substr(0, 197) + "..." : text;
}

std::string Where(size_t i, const Json& step) {
    return "steps[" + std::to_string(i) + "] " + Brief(step);
}

/// Top-level fields besides "steps": a device language for the first start and notes.
bool CheckScript(const Json& script, std::string& error) {
    // The order of the tests matters: indexing a const Json is only defined for an object that has
    // the key.
    if (!script.is_object() || !script.contains("steps") || !script["steps"].is_array()) {
        error = "a scenario is an object with a \"steps\" array";
        return false;
    }
    for (const auto& [field, value] : script.items()) {
        // These four take a value of any type here, apart from "steps", whose array type was
        // tested above.
        if (field == "steps" || field == "name" || field == "description" ||
            field == std::string(kCommentField))
            continue;
        if (field == "prefs") {
            if (!CheckPrefsJson(value, error)) return false;
            continue;
        }
        if (field == "language" && value.is_string() &&
            !value.get_ref<const std::string&>().empty())
            continue;
        // An empty or non-string "language" falls through to this point too, hence the choice
        // between two messages.
        error = field == "language" ? "\"language\" wants a language code such as \"es\""
                                    : "unknown top-level field \"" + field + "\"";
        return false;
    }
    return true;
}

// Expects `defs` to be as long as `steps` and free of null pointers, which a successful CheckSteps
// ensures. A failed step is counted and the loop goes on; an aborted one is counted and ends it.
// An empty script still starts the game and passes with 0 steps.
int RunSteps(ScenarioSession& session, const Json& steps, const std::vector<const StepDef*>& defs,
             std::ostream& out, std::ostream& err) {
    std::string error;
    if (!session.Start(error)) {
        err << "scenario: the game did not start: " << error << '\n';
        return 1;
    }
    size_t failed = 0;
    for (size_t i = 0; i < defs.size(); ++i) {
        StepResult r;
        try {
            r = RunStep(session, *defs[i], steps[i]);
        } catch (const std::exception& e) {
            // An exception becomes an abort, so the step is reported with its index and the
            // session still reaches Quit below.
            r = StepResult::Abort(std::string("unexpected error: ") + e.what());
        }
        if (r.status == StepStatus::Passed) {
            if (!r.message.empty()) out << Where(i, steps[i]) << ": " << r.message << '\n';
            continue;
        }
        ++failed;
        err << Where(i, steps[i]) << ": FAILED: " << r.message << '\n';
        if (r.status == StepStatus::Aborted) {
            // With 5 steps and an abort at index 2, this reports 5 - 2 - 1 = 2 steps not run.
            err << "scenario: stopped at steps[" << i << "]; " << defs.size() - i - 1
                << " step(s) not run\n";
            break;
        }
    }
    // Ends a game the session started; for an attached game the session holds no host, so this
    // does nothing and the game plays on.
    session.Quit();
    if (failed > 0) {
        err << "scenario FAILED: " << failed << " failing step(s)\n";
        return 1;
    }
    out << "scenario passed: " << defs.size() << " step(s), " << session.framesRun()
        << " frame(s)\n";
    return 0;
}

/// The kind of every step, or false with one message per fault in `errors`.
bool CheckSteps(const Json& script, const std::vector<StepDef>& table,
                std::vector<const StepDef*>& defs, std::vector<std::string>& errors) {
    // `errors` must come in empty, since the result is judged by whether it is empty at the end. A
    // top-level fault returns before any step is looked at; step faults are all gathered in one
    // pass.
    std::string error;
    if (!CheckScript(script, error)) {
        errors.push_back(error);
        return false;
    }
    const Json& steps = script["steps"];
    for (size_t i = 0; i < steps.size(); ++i) {
        const StepDef* def = CheckStep(table, steps[i], error);
        if (!def) errors.push_back(Where(i, steps[i]) + ": " + error);
        // A bad step adds a null here to keep the indexes aligned, so `defs` may be used only when
        // the result is true.
        defs.push_back(def);
    }
    return errors.empty();
}

/// A script's steps with the table their definitions point into.
struct CheckedSteps {
    // Once `defs` is filled, this vector must not grow, and a copy of the struct would still point
    // into the first one's table.
    std::vector<StepDef> table = ScenarioStepTable();
    std::vector<const StepDef*> defs;
};

/// Checks every step before any runs; the faults go to `err`, one line each.
bool CheckAndReport(const Json& script, CheckedSteps& checked, std::ostream& err) {
    std::vector<std::string> errors;
    if (CheckSteps(script, checked.table, checked.defs, errors)) return true;
    for (const std::string& e : errors) err << "scenario: " << e << '\n';
    return false;
}

}  // namespace

bool CheckScenarioScript(const Json& script, std::vector<std::string>& errors) {
    std::vector<const StepDef*> defs;
    // The temporary table lives until this call returns; `defs` points into it and is dropped
    // unread.
    return CheckSteps(script, ScenarioStepTable(), defs, errors);
}

int RunScenario(const Json& script, const ScenarioRun& run, std::ostream& out, std::ostream& err) {
    CheckedSteps checked;
    if (!CheckAndReport(script, checked, err)) return 2;
    const std::vector<const StepDef*>& defs = checked.defs;
    const Json& steps = script["steps"];

    // Stays null when the caller names a data folder, which is then left in place after the run.
    std::unique_ptr<TempFolder> temp;
    ScenarioOptions options;
    options.dataDir = run.dataDir;
    options.baseDir = run.baseDir;
    options.echoLog = run.echoLog;
    options.display = run.display;
    options.width = run.width;
    options.height = run.height;
    if (script.contains("language")) options.language = script["language"].get<std::string>();
    if (script.contains("prefs")) options.prefs = script["prefs"];
    if (options.dataDir.empty()) {
        temp = std::make_unique<TempFolder>("farmgame-scenario-");
        // An empty path is how TempFolder tells that it could not make the folder.
        if (temp->path().empty()) {
            err << "scenario: " << temp->error() << '\n';
            return 1;
        }
        options.dataDir = temp->path();
    }
    // RunSteps handles what a step throws; this catches what comes from building the session,
    // starting the game or quitting it.
    try {
        ScenarioSession session(std::move(options));
        return RunSteps(session, steps, defs, out, err);
    } catch (const std::exception& e) {  // the game is gone before its folder, either way
        err << "scenario: aborted: " << e.what() << '\n';
        return 1;
    }
}

int RunScenarioSteps(const Json& script, ScenarioSession& session, std::ostream& out,
                     std::ostream& err) {
    CheckedSteps checked;
    if (!CheckAndReport(script, checked, err)) return 2;
    const std::vector<const StepDef*>& defs = checked.defs;
    // An attached game never passes through the start-up code that applies these two fields, so
    // they are refused before a frame runs instead of being ignored.
    if (!session.ownsGame())
        for (const char* field : {"language", "prefs"})
            if (script.contains(field)) {
                err << "scenario: \"" << field
                    << "\" is for a first start, and this game is already playing\n";
                return 2;
            }
    return RunSteps(session, script["steps"], defs, out, err);
}

int RunScenarioCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const ScenarioDisplayFactory& makeDisplay) {
    std::filesystem::path file, dataDir;
    bool offscreen = false, quiet = false;
    int width = 1280, height = 720;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that lacks its value fails the size test and, starting with '-', ends at the
        // usage message. So does a second file name, because `file` is already set.
        if (a == "--data-dir" && i + 1 < args.size()) {
            dataDir = args[++i];
        } else if (a == "--offscreen") {
            offscreen = true;
        } else if (a == "--size" && i + 1 < args.size()) {
            if (!ParseScreenSize(args[++i], width, height)) {
                err << "scenario: --size wants WxH, each from " << kMinScreenSide << " to "
                    << kMaxScreenSide << " (1080x2400)\n";
                return 2;
            }
        } else if (a == "--quiet") {
            quiet = true;
        } else if (!a.empty() && a[0] != '-' && file.empty()) {
            file = a;
        } else {
            err << kUsage;
            return 2;
        }
    }
    if (file.empty()) {
        err << kUsage;
        return 2;
    }
    std::shared_ptr<ScenarioDisplay> display;
    if (offscreen) {
        // This reason stands when there is no factory; a factory that returns nullptr may replace
        // it with its own.
        std::string why = "offscreen drawing is not available in this build";
        if (makeDisplay) display = makeDisplay(width, height, why);
        if (!display) {
            err << "scenario: " << why << '\n';
            return 1;
        }
    }
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadWholeFile(file.string(), kMaxScriptBytes, bytes, error)) {
        err << "scenario: cannot read " << file.string() << ": " << error << '\n';
        return 2;
    }
    Json script;
    try {
        // Comments are allowed: scripts are written by hand.
        script = Json::parse(bytes.begin(), bytes.end(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        err << "scenario: " << file.string() << " is not valid JSON: " << e.what() << '\n';
        return 2;
    }
    ScenarioRun run;
    run.dataDir = dataDir;
    std::error_code ec;
    // Made absolute first because a bare name has no parent: "a.json" run from /work gives /work,
    // where parent_path alone would give an empty path.
    run.baseDir = std::filesystem::absolute(file, ec).parent_path();
    run.echoLog = !quiet;
    run.display = std::move(display);
    run.width = width;
    run.height = height;
    return RunScenario(script, run, out, err);
}

}  // namespace farm
