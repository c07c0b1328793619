#pragma once
// The service SDKs of the desktop build, installed into an engine: analytics and crash reports
// as JSON lines in the data folder, push messages from an inbox folder, a consent form drawn by
// the game, rewarded videos as a full-screen countdown. SDK callbacks reach the game on the main
// thread, at the start of a later frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/services.h"

namespace farm {

class JsonLinesFile;
class LocalMessaging;

/// What the desktop rewarded videos do (set by tests and scenarios).
struct LocalAdsOptions {
    bool available = true;
    /// Every show fails (the SDK reports a show failure).
    bool showFails = false;
    /// The player closes every video early, after closeEarlyAfter seconds.
    bool closeEarly = false;
    float closeEarlyAfter = 1.0f;
    /// Length of the countdown.
    float videoSeconds = 5.0f;
};

struct LocalServicesOptions {
    /// The dependency check reports the SDKs unavailable (`--services-fail`).
    bool failStartUp = false;
    /// Frames the dependency check takes.
    int startUpFrames = 2;
    /// This desktop counts as the consent SDK's test device, so the debug geography (EEA) of
    /// the consent request applies and a first start asks. Off: consent is not required.
    bool consentTestDevice = true;
    LocalAdsOptions ads;
    /// The push inbox; off, the host brings its own messaging SDK (a browser has no push).
    bool pushMessages = true;
};

/// The frame-loop side of the local SDKs: delivers their callbacks and tells their problems.
class LocalServices : public EngineSystem {
  public:
    LocalServices(Engine& engine, LocalServicesOptions options);
    ~LocalServices() override;

    /// Runs `fn` on the main thread at the start of the frame `frames` from now (at least 1).
    void Post(std::function<void()> fn, int frames = 1);
    void BeginFrame(Engine& engine) override;
    /// Hands both files' last lines to the writer; ReleaseDevices waits for them, while the
    /// sound device closes.
    void Quit(Engine& engine) override;
    void ReleaseDevices(Engine& engine) override;

    LocalServicesOptions& options() { return options_; }
    Engine& engine() { return engine_; }
    JsonLinesFile& analyticsFile() { return *analyticsFile_; }
    JsonLinesFile& crashFile() { return *crashFile_; }
    /// The push inbox's SDK (installed with `pushMessages` only).
    LocalMessaging& messaging() { return *messaging_; }
    /// Waits until both files hold every accepted line.
    bool FlushFiles();

  private:
    struct Posted {
        int64_t frame;
        std::function<void()> fn;
    };
    void TellProblems();

    Engine& engine_;
    LocalServicesOptions options_;
    std::unique_ptr<JsonLinesFile> analyticsFile_;
    std::unique_ptr<JsonLinesFile> crashFile_;
    std::vector<Posted> posted_;
    std::vector<Posted> due_;
    std::shared_ptr<LocalMessaging> messaging_;
    friend LocalServices& InstallLocalServices(Engine&, LocalServicesOptions);
};

/// Adds the local SDKs to `engine` (its ServiceSdks and the LocalServices system).
LocalServices& InstallLocalServices(Engine& engine, LocalServicesOptions options = {});

/// "analytics/events.jsonl" and "crash/reports.jsonl" under the data folder.
std::filesystem::path AnalyticsFilePath(const std::filesystem::path& dataDir);
std::filesystem::path CrashReportsFilePath(const std::filesystem::path& dataDir);

}  // namespace farm
