#pragma once
// `farmgame scenario FILE.json [--data-dir DIR] [--offscreen] [--size WxH] [--quiet]`: plays the
// real game by script on manual clocks and reports whether every expectation held. Exit codes: 0
// every step passed; 1 a step failed (each failure is printed with its index and JSON); 2 the
// command line or the script is wrong (unparsable, unknown step, bad field).
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/json.h"

namespace farm {

class ScenarioDisplay;

/// Makes the drawing of an --offscreen run on a screen of that size; nullptr (with `error`) when
/// none can be made.
using ScenarioDisplayFactory =
    std::function<std::shared_ptr<ScenarioDisplay>(int width, int height, std::string& error)>;

/// `makeDisplay` may be empty: a build without drawing refuses --offscreen.
int RunScenarioCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                       const ScenarioDisplayFactory& makeDisplay = {});

struct ScenarioRun {
    std::filesystem::path dataDir;  ///< empty: a fresh temporary folder, removed afterwards
    std::filesystem::path baseDir;  ///< where the script's relative file names point
    bool echoLog = true;
    std::shared_ptr<ScenarioDisplay> display;  ///< nullptr: headless
    int width = 1280, height = 720;            ///< the screen, in pixels (the display's own size)
};

/// Checks the script's fields and every step without running anything; false with one message
/// per fault.
bool CheckScenarioScript(const Json& script, std::vector<std::string>& errors);

/// Checks every step of `script`, then runs them on a new game. Same exit codes as the command.
int RunScenario(const Json& script, const ScenarioRun& run, std::ostream& out, std::ostream& err);

class ScenarioSession;

/// Checks every step of `script`, then runs them on the game `session` drives; an attached one
/// goes on playing afterwards, and refuses the top-level "language" and "prefs" (they are for a
/// first start). Same exit codes as the command.
int RunScenarioSteps(const Json& script, ScenarioSession& session, std::ostream& out,
                     std::ostream& err);

}  // namespace farm
