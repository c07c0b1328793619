// The shop's checkpoints as they arrive at the desktop analytics SDK: names, orders and the order
// of arrival for each road through the shop.
#include "shop_fixture.h"
#include "tests/farm/analytics_capture.h"

namespace farm::test {
namespace {

// Takes the shop along its different roads and compares the checkpoints that reach the analytics
// SDK with exact lists, order of arrival included. The capture is installed from beforeScene, so
// it is on the new engine before the shop's scene loads and sees the start-up reports too. Fresh
// hands out what has arrived since it was last asked, so a test calls it after each step to check
// that step alone. Checkpoints count once per install, which is why relaunching on the same folder
// and calling Reinstall give different results.
class ShopAnalyticsTest : public ShopTest {
  protected:
    ShopAnalyticsTest() {
        beforeScene = [this] { capture.Install(engine(), [this](int n) { Frames(n); }); };
    }
    /// A new install: the engine stops, the data folder is emptied and a fresh engine starts.
    void Reinstall() {
        // The engine stops before its folder is emptied, so nothing it writes while stopping is
        // left for the next install.
        engine_.reset();
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            std::filesystem::remove_all(entry.path());
        capture.Wiped();
        // LaunchWith writes preferences before it launches, so an engine has to be running again
        // by the time this returns.
        Start();
    }
    // The balance goes through the preferences of the engine that is running now. It is flushed
    // because Launch starts another engine, whose wallet reads the same folder.
    void LaunchWith(float money, int wheat, bool withAds = false) {
        engine().prefs().SetFloat("Money", money);
        engine().prefs().SetInt("Wheat", wheat);
        engine().prefs().Flush();
        Launch(true, withAds);
    }
    std::vector<Checkpoint> Fresh() { return capture.NewCheckpoints(dir_.path()); }

    AnalyticsCapture capture;
};

/// The event a checkpoint id of the "progress" group arrives as.
Checkpoint Cp(const std::string& id, int64_t order) {
    // Expected ids pass through the same Token function that shapes event names, so the tables can
    // list them in full.
    return {"cp_progress_" + LiteAnalytics::Token(id, 24), order};
}

TEST_F(ShopAnalyticsTest, APaidAnimalReportsItsUnlockOnceItsVoiceIsAccepted) {
    LaunchWith(150, 5);
    EXPECT_TRUE(Fresh().empty()) << "nothing owned at the start";
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    EXPECT_TRUE(Fresh().empty()) << "a pending purchase is not an unlock yet";
    shop().AcceptAnimal();
    // Animal numbers in the ids count from 1 while ShowAnimal counts from 0. The per-animal orders
    // rise with them: 720 for animal 1, 721 for animal 2.
    EXPECT_EQ(Fresh(),
              (std::vector<Checkpoint>{Cp("animal_unlock_first", 417), Cp("animal_buy", 24),
                                       Cp("animal_paid_unlock_first", 418),
                                       Cp("animal_1_unlock", 720), Cp("animals_1", 101)}));
    shop().OpenRecordForSelectedUnlockedAnimal();
    EXPECT_EQ(Fresh(), (std::vector<Checkpoint>{Cp("animal_record_open_first", 414),
                                                Cp("animal_1_record_open", 700)}));
    input().SetText("Buddy");
    // A second name is set on purpose: only the first custom name of an install is reported.
    input().SetText("Buddy II");
    EXPECT_EQ(Fresh(), (std::vector<Checkpoint>{Cp("animal_custom_name_first", 415)}));
    // The second animal's unlock only adds what is new to this install.
    shop().ShowAnimal(1);
    // Rex cost 100 of the 150, which leaves exactly the 50 that Tom costs.
    shop().BuySelectedAnimal();
    shop().AcceptAnimal();
    EXPECT_EQ(Fresh(), (std::vector<Checkpoint>{Cp("animal_2_unlock", 721)}));
}

TEST_F(ShopAnalyticsTest, RewardedUnlocksReportStartThenSuccessOrFailure) {
    struct Case {
        const char* what;
        bool grant;
        std::vector<Checkpoint> expected;
    };
    const Case cases[] = {
        {"granted",
         true,
         {Cp("animal_reward_start_first", 407), Cp("animal_2_reward_start", 561),
          Cp("animal_reward_success_first", 408), Cp("animal_2_reward_success", 581),
          Cp("ad_reward", 25), Cp("animal_unlock_first", 417), Cp("animal_buy", 24),
          Cp("animal_reward_unlock_first", 419), Cp("animal_2_unlock", 721), Cp("animals_1", 101)}},
        {"refused",
         false,
         {Cp("animal_reward_start_first", 407), Cp("animal_2_reward_start", 561),
          Cp("animal_reward_fail_first", 409), Cp("animal_2_reward_fail", 601)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a new install the second case would miss animal_reward_start_first, already
        // counted in the first.
        Reinstall();
        // Set before the launch, because the scene builder copies the catalogue into the shop.
        catalogue[1].unlockForRewardAd = true;
        LaunchWith(0, 0, true);
        // The ads component is created by the launch above, so its answer can only be chosen now.
        ads->grant = c.grant;
        Fresh();
        shop().ShowAnimal(1);
        // With an empty wallet the video is the only way to the animal. A granted one unlocks it
        // at once, with no AcceptAnimal call.
        shop().BuySelectedAnimal();
        EXPECT_EQ(Fresh(), c.expected);
        EXPECT_EQ(shop().IsUnlocked(1), c.grant);
    }
}

TEST_F(ShopAnalyticsTest, AFlaggedOwnedAnimalsRerecordReportsTheVideoCheckpointsAndOpensAtOnce) {
    catalogue[2].purhare = true;
    catalogue[2].rerecordForRewardAd = true;
    LaunchWith(0, 0, true);
    // Taking the start-up reports here keeps them out of the rerecord list checked next.
    EXPECT_EQ(Fresh(), (std::vector<Checkpoint>{Cp("animal_3_unlock", 722), Cp("animals_1", 101)}));
    shop().ShowAnimal(2);
    shop().BuySelectedAnimal();
    EXPECT_EQ(Fresh(), (std::vector<Checkpoint>{
                           Cp("animal_rerecord_ad_start", 410), Cp("animal_3_rerecord_start", 622),
                           Cp("animal_rerecord_ad_success", 411),
                           Cp("animal_3_rerecord_success", 642), Cp("ad_reward", 25),
                           Cp("animal_record_open_first", 414), Cp("animal_3_record_open", 702)}));
    EXPECT_EQ(ads->requests, 0) << "the rerecord plays no video";
    EXPECT_TRUE(active("Panels/RecordPanel"));
}

TEST_F(ShopAnalyticsTest, TheStartReportsOwnedAnimalsAndTheirMilestones) {
    catalogue.clear();
    for (int i = 0; i < 5; ++i) catalogue.push_back(Animal("A", VoiceAnimalType::Dog, 1, 0));
    // Index 1 stays locked, so animal_2_unlock is absent below. Four owned animals give the
    // milestones animals_1 and animals_4 and none for two or three.
    for (int i : {0, 2, 3, 4}) Store("AnimalPurchaseSystem.Unlocked." + std::to_string(i), 1);
    LaunchWith(0, 0);
    EXPECT_EQ(Fresh(),
              (std::vector<Checkpoint>{Cp("animal_1_unlock", 720), Cp("animal_3_unlock", 722),
                                       Cp("animal_4_unlock", 723), Cp("animal_5_unlock", 724),
                                       Cp("animals_1", 101), Cp("animals_4", 104)}));
    // A later start reports nothing again: each checkpoint counts once per install.
    LaunchWith(0, 0);
    EXPECT_TRUE(Fresh().empty());
}

TEST_F(ShopAnalyticsTest, TheStartUpSyncWaitsForTheServicesToBeReady) {
    // As in the game, the shop's first frame may come before the start-up has ended; a purchase
    // made meanwhile is not reported as an unlock.
    beforeScene = [this] { capture.InstallStarting(engine()); };
    catalogue[2].purhare = true;
    LaunchWith(150, 5);
    // Makes sure the shop's first frame, run inside Launch, really came before the services were
    // ready.
    ASSERT_FALSE(LiteAnalytics::I(engine())->ready());
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    ASSERT_TRUE(shop().HasPendingPurchase());
    Frames(6);
    // Animal 1 is missing although it was bought, because its purchase is still pending when the
    // sync runs.
    EXPECT_EQ(Fresh(), (std::vector<Checkpoint>{Cp("animal_3_unlock", 722), Cp("animals_1", 101)}));
    Frames(2);
    EXPECT_TRUE(Fresh().empty()) << "reported once";
}

TEST_F(ShopAnalyticsTest, SwitchedOffTheShopReportsNothing) {
    // Runs at the end of the scene build, so tracking is already off in the shop's first frame.
    configure = [](AnimalPurchaseSystem& s) { s.trackAnalytics = false; };
    catalogue[1].unlockForRewardAd = true;
    catalogue[2].purhare = true;
    LaunchWith(150, 5, true);
    shop().ShowAnimal(0);
    shop().BuySelectedAnimal();
    shop().AcceptAnimal();
    shop().ShowAnimal(1);
    shop().BuySelectedAnimal();
    input().SetText("Quackers");
    // Shows that the reward road did run, so the empty list is due to the switch and not to idle
    // steps.
    EXPECT_TRUE(shop().IsUnlocked(1));
    EXPECT_TRUE(Fresh().empty());
}

}  // namespace
}  // namespace farm::test
