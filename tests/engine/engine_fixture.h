#pragma once
// The smallest host a test needs: an engine on a manual clock over a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/temp_dir.h"

namespace farm::test {

class FixedSystem final : public SystemServices {
  public:
    explicit FixedSystem(std::string lang = "en") : lang_(std::move(lang)) {}
    std::string SystemLanguage() override { return lang_; }
    bool OpenUrl(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
    std::vector<std::string> opened;

  private:
    std::string lang_;
};

class EngineTest : public ::testing::Test {
  protected:
    EngineTest() { Start(); }
    // The engine goes first: its teardown hooks may still write to the journal below.
    ~EngineTest() override { engine_.reset(); }

    /// A new engine on the same data folder (an app restart).
    void Start(std::string lang = "en") {
        engine_.reset();
        clock_ = std::make_shared<ManualClock>();
        system_ = std::make_shared<FixedSystem>(lang);
        engine_ = std::make_unique<Engine>(Engine::Setup{
            .dataDir = dir_.path(), .clock = clock_, .system = system_, .echoLog = false});
        engine_->log().StartCapture();
    }
    Engine& engine() { return *engine_; }
    /// Runs `n` frames of 1/60 s.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            clock_->Advance(dt);
            engine_->RunFrame(dt);
        }
    }

    /// For components that record what happens to them; outlives the engine.
    std::vector<std::string> journal;
    int counter = 0;

    TempDir dir_;
    std::shared_ptr<ManualClock> clock_;
    std::shared_ptr<FixedSystem> system_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace farm::test
