// The host picks the service SDKs: the game starts with whatever its installer put in, or none.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/game_host.h"
#include "platform/services.h"
#include "platform/storage.h"
#include "platform/time.h"
#include "services/services_bootstrap.h"
#include "tests/support/temp_dir.h"

namespace farm::test {
namespace {

/// A services SDK that answers its dependency check at once, and counts the checks.
class CountingServicesSdk final : public ServicesSdk {
  public:
    // The callback runs inside this call, before it returns, so the caller has its answer without
    // another frame passing. The count goes up first and is already right when the callback runs.
    void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override {
        ++checks;
        done(DependencyStatus::Available);
    }
    std::optional<AppOptions> DefaultAppOptions() override {
        return AppOptions{"host-test", "1", "1:1:test"};
    }
    int checks = 0;
};

// Builds hosts on a temporary data folder and keeps every log line they send to the sink, so that
// tests can search them.
class GameHostTest : public ::testing::Test {
  protected:
    HostOptions Options() {
        HostOptions options;
        options.dataDir = dir_.path();
        options.clock = std::make_shared<ManualClock>();
        options.echoLog = false;
        // The sink holds a pointer to the fixture, so the host must not outlive it; each test
        // keeps its GameHost as a local. The text is copied because a string_view does not own its
        // characters.
        options.logSink = [this](LogLevel, std::string_view text) { lines_.emplace_back(text); };
        return options;
    }
    /// Starts the game and plays until its main scene has run a few frames.
    void Play(GameHost& game) {
        game.Start();
        // Thirty frames at 1/60 make half a second of game time.
        for (int i = 0; i < 30; ++i) game.Frame(1.0 / 60.0);
        // A failed ASSERT leaves only this helper; the calling test carries on after Play.
        ASSERT_EQ(game.engine().activeScene(), "MainScene");
    }
    bool Logged(const std::string& text) const {
        // Any part of a line is enough, so a prefix in front of the text does no harm.
        for (const std::string& line : lines_)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    TempDir dir_;
    std::vector<std::string> lines_;
};

TEST_F(GameHostTest, TheGameUsesTheServiceSdksTheHostInstalls) {
    auto sdk = std::make_shared<CountingServicesSdk>();
    int installs = 0;
    bool beforeStartSawThem = false;
    HostOptions options = Options();
    // The lambdas refer to locals of the test, which are declared before the host and therefore
    // destroyed after it.
    options.installServices = [&](Engine& engine) {
        ++installs;
        engine.Get<ServiceSdks>().services = sdk;
    };
    options.beforeStart = [&](Engine& engine) {
        // True only if installServices has already run by the time beforeStart is called.
        beforeStartSawThem = engine.Get<ServiceSdks>().services == sdk;
    };
    GameHost game(std::move(options));
    Play(game);
    EXPECT_EQ(installs, 1);
    EXPECT_TRUE(beforeStartSawThem) << "installed before the host's last set-up";
    // Thirty frames of play must not repeat the start-up check.
    EXPECT_EQ(sdk->checks, 1);
    EXPECT_TRUE(ServicesBootstrap::IsReady(game.engine()));
    game.Quit();
}

TEST_F(GameHostTest, AHostWithoutServiceSdksPlaysWithItsServicesUnavailable) {
    // Options() leaves installServices unset, so every SDK pointer checked below stays null.
    GameHost game(Options());
    Play(game);
    const ServiceSdks& sdks = game.engine().Get<ServiceSdks>();
    EXPECT_FALSE(sdks.services || sdks.analytics || sdks.crash || sdks.messaging || sdks.consent ||
                 sdks.ads);
    EXPECT_FALSE(ServicesBootstrap::IsReady(game.engine()));
    EXPECT_TRUE(Logged("Services start-up failed: no services SDK is installed in this build"));
    game.Quit();
}

TEST_F(GameHostTest, TheHostHearsOfEverySaveAndFileWrittenInTheDataFolder) {
    int told = 0;
    std::string prefsAtLastTelling;
    HostOptions options = Options();
    // The file is read at the moment of the telling, which proves that the new contents are
    // already in place by then and not still being written.
    options.dataWritten = [&] {
        ++told;
        prefsAtLastTelling = ReadText(dir_.path() / "prefs.json");
    };
    GameHost game(std::move(options));
    Play(game);
    // Start-up saves may still be on their way; the probe's is told with the file holding it.
    const std::string probe41 = "\"HostProbe\": {\"int\":41}";
    PreferenceStore& prefs = game.engine().prefs();
    prefs.SetInt("HostProbe", 41);
    prefs.Flush();
    // The write may finish some frames after Flush, so this plays on for at most 600 frames, ten
    // seconds of game time, and stops as soon as the probe shows.
    for (int i = 0; i < 600 && prefsAtLastTelling.find(probe41) == std::string::npos; ++i)
        game.Frame(1.0 / 60.0);
    EXPECT_NE(prefsAtLastTelling.find(probe41), std::string::npos) << prefsAtLastTelling;

    // Counted anew only after the probe has arrived, so that the write below accounts for exactly
    // one more call, made before WriteAllAtomic returns.
    int before = told;
    const std::vector<uint8_t> voice(300, 7);
    ASSERT_TRUE(game.engine().files().WriteAllAtomic("Voices/probe.adpcm", voice));
    EXPECT_EQ(told, before + 1);

    // The last save, at quit, is told too.
    before = told;
    // No Flush follows: quitting has to save the 42 by itself and tell the host before Quit
    // returns.
    prefs.SetInt("HostProbe", 42);
    game.Quit();
    EXPECT_GT(told, before);
    EXPECT_NE(prefsAtLastTelling.find("\"HostProbe\": {\"int\":42}"), std::string::npos);
}

}  // namespace
}  // namespace farm::test
