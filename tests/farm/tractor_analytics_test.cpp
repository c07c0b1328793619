// The tractor's checkpoints as they arrive at the desktop analytics SDK: names, orders and the
// order of arrival for purchases, phases, quarters of a phase and the sync on creation.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "analytics_capture.h"
#include "tractor_fixture.h"

namespace farm::test {
namespace {

// Adds a record of sent checkpoints to the tractor scene. The capture belongs to the fixture and
// not to the engine, so it outlives restarts and can tell what a later run adds. A test that
// empties the data folder must also call capture.Wiped().
class TractorAnalyticsTest : public TractorTest {
  protected:
    /// The services as the start scene has them, ready before the tractor wakes.
    void LaunchWithServices(float money = 100000, std::function<void()> stored = {}) {
        // The order matters: Store needs the engine that Start creates, and the tractor reads its
        // saved levels when the scene loads, so stored runs before LoadTestScene. Services
        // installed after the scene would miss the sync on creation.
        Start();
        if (stored) stored();
        capture.Install(engine(), [this](int n) { Frames(n); });
        LoadTestScene(money);
    }
    // Returns what arrived since the previous call, so calling it also clears the way for the next
    // check.
    std::vector<Checkpoint> Fresh() { return capture.NewCheckpoints(dir_.path()); }

    AnalyticsCapture capture;
};

// Adds the shared prefix: "tractor_p2" becomes "cp_progress_tractor_p2". Ids in the tables are
// therefore written without it.
Checkpoint Cp(const std::string& id, int64_t order) {
    return {"cp_progress_" + id, order};
}

// Phase 1 takes four purchases, so each of the first three reaches a new quarter. Phase 2 takes
// eight: its first purchase is at 12.5% and reports nothing, its second reaches 25%. Whole vectors
// are compared, so the order of arrival counts as well.
TEST_F(TractorAnalyticsTest, PurchasesReportBranchesQuartersAndPhases) {
    LaunchWithServices();
    ASSERT_TRUE(Fresh().empty());
    const struct Step {
        int type;
        std::vector<Checkpoint> fresh;
    } steps[] = {
        {0,
         {Cp("tractor_upgrade_first", 310), Cp("tractor_motor_first", 320),
          Cp("tractor_p1_25", 361)}},
        {1, {Cp("tractor_tires_first", 321), Cp("tractor_p1_50", 371)}},
        {2, {Cp("tractor_gasoline_first", 322), Cp("tractor_p1_75", 381)}},
        // The fourth completes phase 1: phase 2 through the facade's milestone, then its own id.
        {3, {Cp("tractor_radiator_first", 323), Cp("tractor_p2", 302), Cp("tractor_phase_2", 342)}},
        // A repeated branch adds nothing until the next quarter.
        {0, {}},
        {0, {Cp("tractor_p2_25", 362)}},
    };
    for (const Step& s : steps) {
        Buy(s.type);
        EXPECT_EQ(Fresh(), s.fresh) << "after type " << s.type;
    }
}

TEST_F(TractorAnalyticsTest, TheLastPhaseAndTheFinalStateAreReported) {
    LaunchWithServices();
    auto has = [](const std::vector<Checkpoint>& sent, const Checkpoint& c) {
        return std::find(sent.begin(), sent.end(), c) != sent.end();
    };
    // Phase n takes n purchases per branch, so this makes 4 + 8 = 12 purchases and stops at the
    // start of phase 3.
    for (int phase = 1; phase <= 2; ++phase)
        for (int type = 0; type < 4; ++type) Buy(type, phase);
    // Taking the checkpoints here separates those sent up to phase 3 from those of the last twelve
    // purchases, which must contain the final one.
    const std::vector<Checkpoint> toLast = Fresh();
    EXPECT_TRUE(has(toLast, Cp("tractor_p3", 303)));
    EXPECT_TRUE(has(toLast, Cp("tractor_phase_3", 343)));
    EXPECT_FALSE(has(toLast, Cp("tractor_final", 399)));
    for (int type = 0; type < 4; ++type) Buy(type, 3);
    ASSERT_TRUE(tractor().IsFinalTractorLevel());
    const std::vector<Checkpoint> last = Fresh();
    EXPECT_TRUE(has(last, Cp("tractor_final", 399))) << testing::PrintToString(last);
}

// The sync sends the phase and its quarter before the branches, whereas a purchase reports its
// branch first. Tires, gasoline and radiator stand at 0 in phase 2 but still count as bought,
// because phase 1 cannot end without them.
TEST_F(TractorAnalyticsTest, CreationReportsTheStoredProgress) {
    LaunchWithServices(0, [this] {
        Store(TractorUpgradeSystem::TractorLevelKey, 2);
        Store(TractorUpgradeSystem::MotorLevelKey, 2);
    });
    // 2 of phase 2's 8 purchases: a quarter; every purchase of phase 1 counts for each branch.
    EXPECT_EQ(Fresh(), (std::vector<Checkpoint>{
                           Cp("tractor_upgrade_first", 310), Cp("tractor_p2", 302),
                           Cp("tractor_phase_2", 342), Cp("tractor_p2_25", 362),
                           Cp("tractor_motor_first", 320), Cp("tractor_tires_first", 321),
                           Cp("tractor_gasoline_first", 322), Cp("tractor_radiator_first", 323)}));
    // The next start has nothing new to say.
    LaunchWithServices(0);
    EXPECT_TRUE(Fresh().empty());
}

TEST_F(TractorAnalyticsTest, TheStoredProgressWaitsForTheServicesToBeReady) {
    // As in the game: the tractor wakes with the scene, a few frames before the start-up ends.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "start-up fails" : "start-up succeeds");
        // The old run ends before its folder is emptied, and the capture is then told about the
        // wipe. Without the clean folder, the second pass would find checkpoints already reported
        // by the first.
        engine_.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(entry.path());
        capture.Wiped();
        Start();
        Store(TractorUpgradeSystem::TractorLevelKey, 2);
        capture.InstallStarting(engine(), fails);
        LoadTestScene(0);
        // Guards the premise: the tractor is awake while the services are still starting.
        // Otherwise the test would merely repeat the ordinary sync.
        ASSERT_FALSE(LiteAnalytics::I(engine())->ready());
        Frames(6);
        const std::vector<Checkpoint> sent = Fresh();
        if (fails) {
            EXPECT_TRUE(sent.empty());
        } else {
            // No quarter is expected here, as phase 2 stands at 0 of 8 purchases.
            EXPECT_EQ(sent, (std::vector<Checkpoint>{
                                Cp("tractor_upgrade_first", 310), Cp("tractor_p2", 302),
                                Cp("tractor_phase_2", 342), Cp("tractor_motor_first", 320),
                                Cp("tractor_tires_first", 321), Cp("tractor_gasoline_first", 322),
                                Cp("tractor_radiator_first", 323)}));
        }
        Frames(2);
        EXPECT_TRUE(Fresh().empty()) << "reported once";
    }
}

// Each case starts from an empty folder, so its purchase really is a first one. Turning off
// branches or quarters leaves the general first-upgrade checkpoint in place; only trackAnalytics
// silences that too.
TEST_F(TractorAnalyticsTest, SwitchesLeaveOutWhatTheyCover) {
    const struct Case {
        const char* what;
        std::function<void(TractorUpgradeSystem&)> configure;
        std::vector<Checkpoint> firstPurchase;
    } cases[] = {
        {"all off", [](TractorUpgradeSystem& t) { t.trackAnalytics = false; }, {}},
        {"no branches",
         [](TractorUpgradeSystem& t) { t.trackBranchFirstPurchaseAnalytics = false; },
         {Cp("tractor_upgrade_first", 310), Cp("tractor_p1_25", 361)}},
        {"no quarters",
         [](TractorUpgradeSystem& t) { t.trackPhaseProgressAnalytics = false; },
         {Cp("tractor_upgrade_first", 310), Cp("tractor_motor_first", 320)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine_.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(entry.path());
        capture.Wiped();
        // Must be set before the launch, which applies it while building the scene, ahead of the
        // tractor's sync.
        configure = c.configure;
        LaunchWithServices();
        Buy(0);
        EXPECT_EQ(Fresh(), c.firstPurchase);
    }
}

// The plain Launch installs no analytics, so the purchase has to go through without anything to
// report to.
TEST_F(TractorAnalyticsTest, WithoutTheFacadePurchasesStillWork) {
    Launch();
    Buy(0);
    EXPECT_EQ(tractor().motor.level, 1);
    EXPECT_TRUE(capture.Checkpoints(dir_.path()).empty());
}

}  // namespace
}  // namespace farm::test
