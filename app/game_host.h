#pragma once
// The game on an engine: standard systems, the game's scenes and operations, the start scene.
// The window, the scripted runner and the tools all start the game through this.
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/engine.h"

namespace farm {

class AudioOutput;
class CaptureBackend;
class Operations;

struct HostOptions {
    std::filesystem::path dataDir;            ///< private data folder
    std::shared_ptr<Clock> clock;             ///< device clocks (a manual one for scripted runs)
    std::shared_ptr<SystemServices> system;   ///< device language and browser
    std::shared_ptr<AudioOutput> audioOut;    ///< nullptr: no sound device (null output)
    std::shared_ptr<CaptureBackend> capture;  ///< nullptr: no microphone
    int screenWidth = 1280, screenHeight = 720;
    bool touchScreen = false;  ///< the device has one: on-screen controls show
    bool echoLog = true;
    /// Sees every log line from the start (before any component or the store has logged).
    Log::Sink logSink;
    /// Installs the service SDKs into the engine (the desktop's local ones, a browser's); the
    /// host picks them. Empty: none, and the game plays with its services unavailable.
    std::function<void(Engine&)> installServices;
    /// Where work off the frame runs; null: threads, or the frame thread when
    /// FARM_INLINE_WORKERS=1 (DefaultWorkers).
    std::shared_ptr<Workers> workers;
    /// Called after the engine and its systems exist, before the start scene loads (art, sinks).
    std::function<void(Engine&)> beforeStart;
    /// Called on the frame thread after the data folder changed: a preference write reached its
    /// file, a private file (a voice) was written. A host that keeps the folder elsewhere (a
    /// page's browser storage) copies it then. Empty: the folder is the device's own.
    std::function<void()> dataWritten;
};

class GameHost {
  public:
    explicit GameHost(HostOptions options);
    ~GameHost();
    Engine& engine() { return *engine_; }
    Operations& operations();
    /// Loads the start scene ("Boot"), which loads "MainScene" on its first frame.
    void Start();
    void Frame(double realDelta) { engine_->RunFrame(realDelta); }
    /// Quit hooks and the final flush.
    void Quit() { engine_->Quit(); }

  private:
    std::unique_ptr<Engine> engine_;
    // Go before the engine whose store and files they listen to.
    Subscription prefsSaved_, fileWritten_;
};

}  // namespace farm
