#pragma once
// The desktop analytics SDK under a test: the services objects as the start scene makes them, and
// the checkpoint events read back from the JSON lines file they arrive in.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "backends/local/local_services.h"
#include "platform/json.h"
#include "services/crash_reporter.h"
#include "services/lite_analytics.h"
#include "services/services_bootstrap.h"

namespace farm::test {

/// One checkpoint event as it arrived: its name and its "order" parameter (-1 when absent).
using Checkpoint = std::pair<std::string, int64_t>;

class AnalyticsCapture {
  public:
    /// Installs the local SDKs into `engine` and runs the services start-up to readiness.
    template <class RunFrames>
    void Install(Engine& engine, RunFrames&& frames) {
        InstallStarting(engine);
        frames(4);
        ASSERT_NE(LiteAnalytics::I(engine), nullptr);
        ASSERT_TRUE(LiteAnalytics::I(engine)->ready());
    }
    /// The SDKs and the services objects with their start-up still to run (it takes a few
    /// frames; `failStartUp` makes it fail).
    void InstallStarting(Engine& engine, bool failStartUp = false) {
        LocalServicesOptions options;
        options.failStartUp = failStartUp;
        local_ = &InstallLocalServices(engine, options);
        engine.CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
        engine.CreateObject("CrashReporter").AddComponent<CrashReporter>();
        engine.CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>();
    }

    /// Every "cp_<group>_" event in the file so far, in order of arrival.
    std::vector<Checkpoint> Checkpoints(const std::filesystem::path& dataDir,
                                        const std::string& group = "progress") {
        if (local_) local_->FlushFiles();
        std::vector<Checkpoint> out;
        std::ifstream in(AnalyticsFilePath(dataDir));
        const std::string prefix = "cp_" + group + "_";
        std::string line;
        while (std::getline(in, line)) {
            Json j;
            if (!TryParseJson(line, j)) {
                ADD_FAILURE() << "not JSON: " << line;
                continue;
            }
            if (!j.contains("event")) continue;
            const std::string name = j["event"].get<std::string>();
            if (name.rfind(prefix, 0) != 0) continue;
            const Json& params = j["params"];
            out.emplace_back(name, params.contains("order") ? params["order"].get<int64_t>() : -1);
        }
        return out;
    }
    /// Only the checkpoints that arrived since the last call.
    std::vector<Checkpoint> NewCheckpoints(const std::filesystem::path& dataDir,
                                           const std::string& group = "progress") {
        std::vector<Checkpoint> all = Checkpoints(dataDir, group);
        std::vector<Checkpoint> fresh(all.begin() + static_cast<std::ptrdiff_t>(seen_), all.end());
        seen_ = all.size();
        return fresh;
    }
    /// The data folder was emptied: the file starts again.
    void Wiped() { seen_ = 0; }

  private:
    LocalServices* local_ = nullptr;
    size_t seen_ = 0;
};

}  // namespace farm::test
