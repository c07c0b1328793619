#include "app/scenario_on_game.h"

#include <sstream>
#include <system_error>

#include "app/scenario_runner.h"
#include "app/temp_folder.h"
#include "engine/whole_file.h"

namespace farm {

namespace {

constexpr uint64_t kMaxDumpBytes = 64u << 20;

Json Outcome(int code, const std::string& out, const std::string& err, Json files) {
    return Json{{"code", code}, {"out", out}, {"err", err}, {"files", std::move(files)}};
}

/// Every regular file under `folder`, by its path relative to it ('/' between parts).
Json FilesUnder(const std::filesystem::path& folder, std::ostream& err) {
    Json files = Json::object();
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::vector<uint8_t> bytes;
        std::string error;
        const std::string name = it->path().lexically_relative(folder).generic_string();
        if (!ReadWholeFile(it->path().string(), kMaxDumpBytes, bytes, error)) {
            err << "scenario: cannot read " << name << ": " << error << '\n';
            continue;
        }
        files[name] = std::string(bytes.begin(), bytes.end());
    }
    return files;
}

}  // namespace

Json RunScenarioOnGame(std::string_view scriptText, const AttachedGame& game,
                       const std::filesystem::path& dataDir) {
    // Without exceptions (a page's build has none to catch), a bad text is a discarded value.
    Json script = Json::parse(scriptText.begin(), scriptText.end(), nullptr, false, true);
    if (script.is_discarded())
        return Outcome(2, "", "scenario: the script is not valid JSON\n", Json::object());
    // The steps' files land in a folder of their own, read back and removed afterwards.
    TempFolder scratch("farmgame-scenario-");
    if (scratch.path().empty())
        return Outcome(1, "", "scenario: " + scratch.error() + "\n", Json::object());
    std::ostringstream out, err;
    int code = 0;
    {
        ScenarioOptions options;
        options.dataDir = dataDir;
        options.baseDir = scratch.path();
        options.echoLog = false;
        ScenarioSession session(std::move(options), game);
        code = RunScenarioSteps(script, session, out, err);
    }
    Json files = FilesUnder(scratch.path(), err);
    return Outcome(code, out.str(), err.str(), std::move(files));
}

}  // namespace farm
