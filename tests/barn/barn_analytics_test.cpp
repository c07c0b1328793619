// What the barn reports to analytics: attempts, blocks, successes, the levels reached and the
// repair's start and end, read back from the desktop build's events file.
#include <gtest/gtest.h>

#include <fstream>

#include "backends/local/local_services.h"
#include "barn_fixture.h"
#include "services/crash_reporter.h"
#include "services/lite_analytics.h"
#include "services/services_bootstrap.h"

namespace farm::test {
namespace {

class BarnAnalytics : public BarnTest {
  protected:
    BarnAnalytics() {
        // The services start before the scene, as the start scene starts them, and are ready
        // by the time the barn wakes.
        beforeLoad = [this] {
            local_ = &InstallLocalServices(engine());
            engine().CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
            engine().CreateObject("CrashReporter").AddComponent<CrashReporter>();
            engine().CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>();
            if (servicesReadyFirst) {
                Frames(4);
                ASSERT_TRUE(LiteAnalytics::I(engine()) && LiteAnalytics::I(engine())->ready());
            }
        };
    }
    void Launch(float money, int wheat, int animals, int level = 1, float fill = 0,
                bool track = true) {
        configureBarn = [track](BarnUpgradeSystem& b) { b.trackAnalytics = track; };
        Run({.barn = true}, [=](PreferenceStore& p) {
            p.SetFloat("Money", money);
            p.SetInt("Wheat", wheat);
            p.SetInt("AnimalPurchaseSystem.UnlockedCount", animals);
            p.SetInt("BarnUpgradeSystem_BarnLevel", level);
            if (fill > 0)
                p.SetString("SawMiniGame_Save_State", SerializeSawState({1, level, fill, 0}));
        });
        Frames(1);
    }
    /// The checkpoints of group "progress" sent so far, as "id:order", in order.
    std::vector<std::string> Checkpoints() {
        local_->FlushFiles();
        std::vector<std::string> out;
        std::ifstream in(AnalyticsFilePath(dir_.path()));
        std::string line;
        const std::string prefix = "cp_progress_";
        while (std::getline(in, line)) {
            Json j;
            if (!TryParseJson(line, j) || !j.contains("event")) continue;
            const std::string name = j["event"].get<std::string>();
            if (name.rfind(prefix, 0) != 0) continue;
            std::string order = "-";
            if (j.contains("params") && j["params"].contains("order"))
                order = std::to_string(j["params"]["order"].get<int64_t>());
            out.push_back(name.substr(prefix.size()) + ":" + order);
        }
        return out;
    }
    bool Sent(const std::string& checkpoint) {
        for (const std::string& c : Checkpoints())
            if (c == checkpoint) return true;
        return false;
    }
    bool AnyBarnCheckpoint() {
        for (const std::string& c : Checkpoints())
            if (c.rfind("barn", 0) == 0) return true;
        return false;
    }

    LocalServices* local_ = nullptr;
    /// False: the barn wakes a few frames before the start-up ends, as in the game.
    bool servicesReadyFirst = true;
};

struct BlockedCase {
    const char* name;
    float money;
    int wheat, animals;
    float fill;
    const char* checkpoint;  ///< the block's, with its order
};

class BarnAnalyticsBlocked : public BarnAnalytics,
                             public ::testing::WithParamInterface<BlockedCase> {};

TEST_P(BarnAnalyticsBlocked, AnAttemptAndItsBlockAreReported) {
    const BlockedCase& c = GetParam();
    Launch(c.money, c.wheat, c.animals, 1, c.fill);
    barn().UpgradeBarn();
    EXPECT_TRUE(Sent("barn_upgrade_attempt_fir:800")) << testing::PrintToString(Checkpoints());
    EXPECT_TRUE(Sent(c.checkpoint)) << testing::PrintToString(Checkpoints());
    EXPECT_FALSE(Sent("barn_upgrade_success_fir:806"));
}

// Level 1 of the test scene asks 100 money, 10 wheat, 1 animal and a fill of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BarnAnalyticsBlocked,
    ::testing::Values(BlockedCase{"Money", 50, 10, 1, 1, "barn_no_money:802"},
                      BlockedCase{"MoneyRoundedUp", 99.6f, 10, 1, 1, "barn_no_money:802"},
                      BlockedCase{"Wheat", 100, 9, 1, 1, "barn_no_wheat:803"},
                      BlockedCase{"Animals", 100, 10, 0, 1, "barn_no_animals:804"},
                      BlockedCase{"Repair", 100, 10, 1, 0.5f, "barn_no_repair:805"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BarnAnalytics, ASuccessReportsTheNewLevel) {
    Launch(300, 30, 2, 1, 1);
    barn().UpgradeBarn();
    ASSERT_EQ(barn().CurrentBarnLevel(), 2);
    EXPECT_TRUE(Sent("barn_upgrade_success_fir:806"));
    EXPECT_TRUE(Sent("barn_level_2:822"));
    EXPECT_TRUE(Sent("barn_l2:202"));  // the facade's own barn level milestone
    EXPECT_FALSE(Sent("barn_final:829"));

    // On to the top level: the last step also reports the end; a further try has no next level.
    saw().FillByOneTap();
    Frames(1);
    barn().UpgradeBarn();
    ASSERT_EQ(barn().CurrentBarnLevel(), 3);
    EXPECT_TRUE(Sent("barn_level_3:823"));
    EXPECT_TRUE(Sent("barn_final:829"));
    barn().UpgradeBarn();
    EXPECT_TRUE(Sent("barn_no_next_level:801"));
}

TEST_F(BarnAnalytics, EnablingCatchesUpOnTheLevelsReachedBefore) {
    Launch(0, 0, 0, 1);
    for (const std::string& c : Checkpoints()) EXPECT_NE(c.rfind("barn_level_", 0), 0u) << c;
    EXPECT_FALSE(Sent("barn_final:829"));

    Launch(0, 0, 0, 3);
    EXPECT_TRUE(Sent("barn_level_2:822"));
    EXPECT_TRUE(Sent("barn_level_3:823"));
    EXPECT_TRUE(Sent("barn_l2:202"));
    EXPECT_TRUE(Sent("barn_l3:203"));
    EXPECT_TRUE(Sent("barn_final:829"));
}

TEST_F(BarnAnalytics, TheCatchUpWaitsForTheServicesToBeReady) {
    servicesReadyFirst = false;
    Launch(0, 0, 0, 3, 0.5f);  // the test scene's top level, half repaired
    ASSERT_FALSE(LiteAnalytics::I(engine())->ready());
    Frames(6);
    EXPECT_EQ(Checkpoints(),
              (std::vector<std::string>{"barn_l2:202", "barn_level_2:822", "barn_l3:203",
                                        "barn_level_3:823", "barn_final:829",
                                        "barn_l3_repair_start:843"}));
}

TEST_F(BarnAnalytics, TheRepairReportsItsStartAndItsEndOnTheLevel) {
    Launch(0, 0, 0, 2, 0.5f);  // level 2 asks 1.5
    EXPECT_TRUE(Sent("barn_l2_repair_start:842"));
    EXPECT_FALSE(Sent("barn_l2_repair_done:862"));
    saw().FillByOneTap();
    Frames(1);
    EXPECT_TRUE(Sent("barn_l2_repair_done:862"));
    EXPECT_FALSE(Sent("barn_l1_repair_start:841"));
}

TEST_F(BarnAnalytics, NothingIsReportedWhenTrackingIsOff) {
    Launch(300, 30, 2, 1, 0.5f, /*track=*/false);
    barn().UpgradeBarn();
    saw().FillByOneTap();
    Frames(1);
    barn().UpgradeBarn();
    ASSERT_EQ(barn().CurrentBarnLevel(), 2);
    EXPECT_FALSE(AnyBarnCheckpoint()) << testing::PrintToString(Checkpoints());
}

}  // namespace
}  // namespace farm::test
