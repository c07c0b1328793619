#pragma once
// The whole main scene as a player sees it at its busiest: all 15 animals owned and speaking their
// voices, eight wheat plots growing and the timer panel open on one with the microphone loud, so
// the level meter runs. Shared by the frame benchmarks and the allocation test.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "tests/support/temp_dir.h"

namespace farm {

class TestMicrophone;
class VoiceAnimalSpeaker;
class WheatPlotsSystem;

namespace test {

class FullMainScene {
  public:
    /// `beforeStart` runs once the engine exists, before the scenes load (art for drawing).
    explicit FullMainScene(const std::string& folderName,
                           std::function<void(Engine&)> beforeStart = {});
    ~FullMainScene();
    FullMainScene(const FullMainScene&) = delete;
    FullMainScene& operator=(const FullMainScene&) = delete;

    /// False, with `error()` saying why, when the scene did not come up as described.
    bool ready() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    Engine& engine() { return host_->engine(); }
    /// One 1/60 s frame on the manual clocks.
    void Frame();
    /// The scene is still as described: every animal on the farm, the panel open, the meter
    /// hearing.
    bool StillBusy(std::string& why);
    /// Animals whose voice is playing now.
    int SpeakingAnimals();

    static constexpr int kAnimals = 15;
    static constexpr int kPlots = 8;

  private:
    void Check();

    TempDir dir_;  // first: removed once the host is gone
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<TestMicrophone> mic_;
    std::unique_ptr<GameHost> host_;
    WheatPlotsSystem* plots_ = nullptr;
    std::vector<VoiceAnimalSpeaker*> speakers_;
    std::string error_;
};

}  // namespace test
}  // namespace farm
