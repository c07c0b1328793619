#include "app/scenario_session.h"

#include "app/prefs_json.h"

#include "app/scenario_display.h"
#include "backends/headless/headless_system.h"
#include "backends/headless/null_audio_output.h"
#include "backends/headless/test_microphone.h"
#include "platform/engine.h"

namespace farm {

ScenarioSession::ScenarioSession(ScenarioOptions options)
    : options_(std::move(options)),
      clock_(std::make_shared<ManualClock>()),
      microphone_(std::make_shared<TestMicrophone>()) {}

ScenarioSession::ScenarioSession(ScenarioOptions options, AttachedGame game)
    : ScenarioSession(std::move(options)) {
    attached_ = std::move(game);
    // Its log began before the session: expectations see the lines from here on.
    attachedSink_ = attached_.engine->log().AddSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

ScenarioSession::~ScenarioSession() {
    Quit();
    Release();
}

bool ScenarioSession::Start(std::string& error) {
    if (!ownsGame()) {
        if (running()) return ReachMainScene(error);
        error = "the game has ended";
        return false;
    }
    Release();
    // A new process: real time starts again at zero, the device's wall clock goes on.
    clock_ = std::make_shared<ManualClock>(clock_->UtcNowTicks());
    system_ = std::make_shared<HeadlessSystem>(options_.language);

    HostOptions host;
    host.dataDir = options_.dataDir;
    host.clock = clock_;
    host.system = system_;
    host.audioOut = std::make_shared<NullAudioOutput>();
    host.screenWidth = options_.width;
    host.screenHeight = options_.height;
    host.touchScreen = true;  // a scripted run plays as on a phone: the joystick shows
    microphone_->UseClock(clock_);
    host.capture = microphone_;
    host.echoLog = options_.echoLog;
    host.installServices = [services = services_](Engine& engine) {
        InstallLocalServices(engine, services);
    };
    host.logSink = [this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    };
    host.beforeStart = [this](Engine& engine) {
        system_->AttachLog(&engine.log());
        if (options_.display) options_.display->Attach(engine);
        if (!options_.prefs.is_null()) {
            std::string ignored;  // checked with the script
            ApplyPrefsJson(engine.prefs(), options_.prefs, ignored);
            engine.prefs().Flush();
            options_.prefs = Json();  // the first start only
        }
    };
    host_ = std::make_unique<GameHost>(std::move(host));
    host_->Start();
    return ReachMainScene(error);
}

bool ScenarioSession::ReachMainScene(std::string& error) {
    for (int i = 0; i < kMaxBootFrames && running(); ++i) {
        if (engine()->activeScene() == kMainScene) {
            RunFrames(1);  // the main scene's first frame: its components have started
            return true;
        }
        RunFrames(1);
    }
    error = std::string("the game did not reach the scene \"") + kMainScene + "\" within " +
            std::to_string(kMaxBootFrames) + " frames (active scene: \"" +
            (engine() ? engine()->activeScene() : std::string()) + "\")";
    return false;
}

void ScenarioSession::Quit() {
    if (host_) host_->Quit();
}

bool ScenarioSession::Restart(std::string& error) {
    if (!ownsGame()) {
        error = "this game was started by its host, which alone may start it again";
        return false;
    }
    Quit();
    return Start(error);
}

bool ScenarioSession::running() const {
    // An attached game that asked to quit is ending in its host's next frame.
    if (!ownsGame()) return !attached_.engine->HasQuit() && !attached_.engine->QuitRequested();
    return host_ && !host_->engine().HasQuit();
}

void ScenarioSession::RunFrames(int64_t count) {
    if (!ownsGame()) {
        for (int64_t i = 0; i < count && running(); ++i) {
            attached_.runFrame(kFrameSeconds);
            ++frames_;
        }
        return;
    }
    for (int64_t i = 0; i < count && running(); ++i) {
        // A frame is not a whole number of ticks: share them out so 60 frames make one second.
        int64_t utc = clock_->UtcNowTicks();
        int64_t ticks = (utcFrames_ + 1) * kTicksPerSecond / kFramesPerSecond -
                        utcFrames_ * kTicksPerSecond / kFramesPerSecond;
        ++utcFrames_;
        clock_->Advance(kFrameSeconds);
        clock_->SetUtc(utc + ticks);
        host_->Frame(kFrameSeconds);
        ++frames_;
        // Something in the game closed it (an exit button): the app ends as the window's would.
        if (host_->engine().QuitRequested()) Quit();
    }
}

Engine* ScenarioSession::engine() {
    if (!ownsGame()) return attached_.engine;
    return host_ ? &host_->engine() : nullptr;
}

std::filesystem::path ScenarioSession::Resolve(const std::string& name) const {
    std::filesystem::path p(name);
    return p.is_absolute() ? p : options_.baseDir / p;
}

void ScenarioSession::Release() {
    if (attachedSink_) {
        attached_.engine->log().RemoveSink(attachedSink_);
        attachedSink_ = 0;
    }
    if (system_) system_->AttachLog(nullptr);
    if (host_ && options_.display) options_.display->Detach();
    host_.reset();
}

}  // namespace farm
