#pragma once
// A scenario run on a game its host plays (a page's test hook): the runner's own steps, with
// what they print and the files they write ("dump_prefs", "dump_scene") handed back as JSON, so
// a caller without the host's file system reads the game's state.
#include <filesystem>
#include <string_view>

#include "app/scenario_session.h"
#include "platform/json.h"

namespace farm {

/// Runs the script (JSON text, comments allowed) on `game`, whose data folder is `dataDir`.
/// Returns {"code": the runner's exit code, "out": its report, "err": its failures, "files":
/// {name: text} of every file the steps wrote, by their names in the script}.
Json RunScenarioOnGame(std::string_view scriptText, const AttachedGame& game,
                       const std::filesystem::path& dataDir);

}  // namespace farm
