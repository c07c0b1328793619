#pragma once
// One scripted session of the game: the host, its manual clocks, the test microphone, the device
// language and the log of every run, across restarts on the same data folder.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "backends/local/local_services.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/time.h"

namespace farm {

class HeadlessSystem;
class ScenarioDisplay;
class TestMicrophone;

struct ScenarioOptions {
    std::filesystem::path dataDir;  ///< the game's private data folder
    std::filesystem::path baseDir;  ///< relative file names of steps resolve against this
    std::string language = "en";    ///< device language of the first start
    bool echoLog = true;            ///< copy the game's log to stderr
    /// Offscreen drawing for screenshots; nullptr runs headless.
    std::shared_ptr<ScenarioDisplay> display;
    /// The screen in pixels; with a display, the display's own size wins.
    int width = 1280, height = 720;
    /// Preferences written before the first start (as "set_pref" takes them), e.g. a tutorial
    /// already played through; none when null.
    Json prefs;
};

/// A game the session did not start and does not end (a page's, playing on the device's clocks
/// and microphone): steps drive it between the host's own frames.
struct AttachedGame {
    Engine* engine = nullptr;
    /// Runs one frame of `seconds` of the host's game (events and drawing are the host's).
    std::function<void(double seconds)> runFrame;
};

class ScenarioSession {
  public:
    static constexpr int kFramesPerSecond = 60;
    /// Every clock moves by this much per simulated frame.
    static constexpr double kFrameSeconds = 1.0 / kFramesPerSecond;
    /// A start that has not reached the main scene after this many frames has failed.
    static constexpr int kMaxBootFrames = 600;
    static constexpr const char* kMainScene = "MainScene";

    explicit ScenarioSession(ScenarioOptions options);
    /// Steps on a game that is already running; options.dataDir names its data folder, and its
    /// language, prefs and display are not used.
    ScenarioSession(ScenarioOptions options, AttachedGame game);
    ~ScenarioSession();
    ScenarioSession(const ScenarioSession&) = delete;
    ScenarioSession& operator=(const ScenarioSession&) = delete;

    /// A new run: builds the host on the data folder, loads the start scene and runs frames until
    /// the main scene is loaded and has had its first frame. False with `error` when it never is.
    /// An attached game is not built again: frames run until it is in the main scene.
    bool Start(std::string& error);
    /// Quits as a player closing the game would: quit hooks, then the flush. The store stays
    /// readable until the next start. An attached game goes on playing.
    void Quit();
    /// Quit, then a new start on the same data folder with the language set for it. False for an
    /// attached game, whose host alone may end it.
    bool Restart(std::string& error);
    /// The session started the game and so may quit and start it again (not an attached one).
    bool ownsGame() const { return !attached_.engine; }

    /// The game is started and has not quit: frames may run, the scene may be used.
    bool running() const;
    /// Runs `count` frames of kFrameSeconds; every clock moves before each one.
    void RunFrames(int64_t count);

    /// nullptr before the first start.
    Engine* engine();
    /// nullptr before the first start and for an attached game.
    GameHost* host() { return host_.get(); }
    /// The clocks and microphone the session's game runs on; an attached game has the device's
    /// instead, so steps that move or feed these need ownsGame().
    ManualClock& clock() { return *clock_; }
    TestMicrophone& microphone() { return *microphone_; }
    /// nullptr when headless.
    ScenarioDisplay* display() { return options_.display.get(); }
    /// The local service SDKs of the next start (ads also apply at once). A scripted run is no
    /// consent test device unless a step makes it one.
    LocalServicesOptions& services() { return services_; }
    /// The device language of the next start.
    void SetLanguage(std::string language) { options_.language = std::move(language); }
    const std::string& language() const { return options_.language; }

    /// Every log line of every run so far.
    const std::vector<LogLine>& logLines() const { return lines_; }
    /// The first log line a `log` expectation looks at: the first one logged after the previous
    /// run of expectations (expectations in a row share one window).
    size_t logWindowStart() const { return logWindowStart_; }
    /// Called before every step: the first step after expectations opens a new log window.
    void BeforeStep(bool expectation) {
        if (!expectation && lastWasExpectation_) logWindowStart_ = lines_.size();
        lastWasExpectation_ = expectation;
    }

    /// Values operations returned, by the name a "call" step gave them; kept across restarts.
    void SetResult(const std::string& name, Json value) { results_[name] = std::move(value); }
    /// nullptr when no call stored a result under `name`.
    const Json* FindResult(const std::string& name) const {
        auto it = results_.find(name);
        return it == results_.end() ? nullptr : &it->second;
    }
    /// `name` against the scenario's folder unless it is absolute.
    std::filesystem::path Resolve(const std::string& name) const;
    const std::filesystem::path& dataDir() const { return options_.dataDir; }
    int64_t framesRun() const { return frames_; }

  private:
    void Release();
    /// Frames until the main scene is loaded and has had its first frame.
    bool ReachMainScene(std::string& error);

    ScenarioOptions options_;
    AttachedGame attached_;
    int attachedSink_ = 0;  // the attached game's log sink that keeps lines_
    LocalServicesOptions services_ = [] {
        LocalServicesOptions o;
        o.consentTestDevice = false;
        return o;
    }();
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<TestMicrophone> microphone_;
    std::shared_ptr<HeadlessSystem> system_;
    std::unique_ptr<GameHost> host_;
    std::vector<LogLine> lines_;
    size_t logWindowStart_ = 0;
    bool lastWasExpectation_ = false;
    std::map<std::string, Json> results_;
    int64_t frames_ = 0;
    int64_t utcFrames_ = 0;  // frames since the start, for whole ticks without drift
};

}  // namespace farm
