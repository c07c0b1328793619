// {"dump_scene": "out.json"}: the scene as a tester reads it (app/scene_dump.h), written to a
// file beside the script.
#include <filesystem>
#include <fstream>

#include "app/scenario_session.h"
#include "app/scenario_steps.h"
#include "app/scene_dump.h"
#include "platform/engine.h"

namespace farm {

namespace {

// Needs a running game, unlike "dump_prefs", because the scene may be used only until the game
// quits. An existing file of that name is replaced.
StepResult RunDumpScene(ScenarioSession& s, const Json& step) {
    if (!s.running()) return GameHasQuit();
    std::filesystem::path file = s.Resolve(step["dump_scene"].get<std::string>());
    std::error_code ec;
    // A failure to create the folder surfaces as a failed open, which the stream test after close
    // reports together with write errors.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << SceneDumpJson(*s.engine()).dump(1) << '\n';
    out.close();
    if (!out) return StepResult::Abort("cannot write " + file.string());
    return StepResult::Pass();
}

}  // namespace

// The check covers only the type of the file name; whether the file can be written shows when the
// step runs.
void AddWorldSteps(std::vector<StepDef>& table) {
    table.push_back({"dump_scene",
                     {},
                     [](const Json& step, std::string& error) {
                         return CheckString(step, "dump_scene", error);
                     },
                     RunDumpScene});
}

}  // namespace farm
