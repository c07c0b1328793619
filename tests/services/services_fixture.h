#pragma once
// The services on the engine test host with the desktop build's SDKs: files land in the test's
// data folder and are read back line by line.
#include <fstream>
#include <string>
#include <vector>

#include "backends/local/local_services.h"
#include "engine_fixture.h"
#include "platform/json.h"
#include "platform/storage.h"
#include "services/crash_reporter.h"
#include "services/lite_analytics.h"
#include "services/services_bootstrap.h"

namespace farm::test {

class ServicesTest : public EngineTest {
  protected:
    /// A new run on the same data folder with the local SDKs installed.
    void Restart(LocalServicesOptions options = {}) {
        Start();
        local_ = &InstallLocalServices(engine(), options);
    }
    /// Restart, then the services objects as the start scene has them; `frames` frames run.
    LiteAnalytics& Launch(LocalServicesOptions options = {}, int frames = 4) {
        Restart(options);
        engine().CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
        engine().CreateObject("CrashReporter").AddComponent<CrashReporter>();
        LiteAnalytics& analytics =
            engine().CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>();
        Frames(frames);
        return analytics;
    }
    LiteAnalytics& analytics() { return *LiteAnalytics::I(engine()); }

    static std::vector<Json> ReadLines(const std::filesystem::path& file) {
        std::vector<Json> out;
        std::ifstream in(file);
        std::string line;
        while (std::getline(in, line)) {
            Json j;
            if (!TryParseJson(line, j)) ADD_FAILURE() << "not JSON: " << line;
            out.push_back(j);
        }
        return out;
    }
    /// Every analytics line written so far (the writer is flushed first).
    std::vector<Json> AnalyticsLines() {
        if (local_) local_->FlushFiles();
        return ReadLines(AnalyticsFilePath(dir_.path()));
    }
    std::vector<Json> CrashLines() {
        if (local_) local_->FlushFiles();
        return ReadLines(CrashReportsFilePath(dir_.path()));
    }
    /// The events named `name`, in order.
    std::vector<Json> Events(const std::string& name) {
        std::vector<Json> out;
        for (const Json& line : AnalyticsLines())
            if (line.contains("event") && line["event"] == name) out.push_back(line);
        return out;
    }
    std::vector<std::string> EventNames() {
        std::vector<std::string> out;
        for (const Json& line : AnalyticsLines())
            if (line.contains("event")) out.push_back(line["event"].get<std::string>());
        return out;
    }
    /// The values the user property `name` was set to, in order.
    std::vector<std::string> Property(const std::string& name) {
        std::vector<std::string> out;
        for (const Json& line : AnalyticsLines())
            if (line.contains("user_property") && line["user_property"] == name)
                out.push_back(line["value"].get<std::string>());
        return out;
    }
    int Count(LogLevel level, const std::string& text) const {
        int n = 0;
        for (const LogLine& line : engine_->log().Lines())
            n += line.level == level && line.text.find(text) != std::string::npos;
        return n;
    }

    LocalServices* local_ = nullptr;
};

}  // namespace farm::test
