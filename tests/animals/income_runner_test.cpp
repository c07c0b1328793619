// Passive income: payouts per saved animal at its interval, through the wallet.
#include <gtest/gtest.h>

#include "animals/voice_animal_passive_income_runner.h"
#include "core/currency_storage.h"
#include "platform/storage.h"
#include "tests/engine/engine_fixture.h"

namespace farm::test {
namespace {

using Runner = VoiceAnimalPassiveIncomeRunner;

// Drives the passive income runner with saved-animal preferences and simulated time, and watches
// payouts from two sides: the wallet's balance and the list filled by the RewardGranted event. The
// constructor launches a run with a wallet, so a test only has to save animals and advance time.
// Time passes either through whole frames at 60 per second or through direct Tick calls with a
// chosen step.
class IncomeRunnerTest : public EngineTest {
  protected:
    IncomeRunnerTest() { Launch(); }
    /// A new run: the runner made before the first scene, then a scene with a wallet.
    void Launch(bool withWallet = true) {
        Start();
        engine().RegisterScene("Farm", [withWallet](Engine& e) {
            if (withWallet) e.CreateObject("Wallet").AddComponent<CurrencyStorage>();
        });
        engine().RegisterScene("Empty", [](Engine&) {});
        // Has to be added before LoadScene, since the hook fires ahead of the first scene; the
        // runner therefore exists before there is a wallet.
        engine().beforeFirstSceneLoad.Add([this] { Runner::Bootstrap(engine()); });
        engine().LoadScene("Farm");
        // Assigning sub replaces the subscription of an earlier launch. The paid list is not
        // cleared, so payouts from before a relaunch stay in it.
        sub = Runner::RewardGranted(engine()).Subscribe([this](VoiceAnimalType t, int amount) {
            paid.push_back({t, amount});
        });
    }
    // The keys end in the numeric value of the type, for example VA_ANIMAL_SAVED_3 for Duck.
    // Nothing is flushed here, so a test that relaunches has to flush first.
    void Save(VoiceAnimalType type, int money, float interval, bool saved = true) {
        const std::string n = std::to_string(static_cast<int>(type));
        engine().prefs().SetInt("VA_ANIMAL_SAVED_" + n, saved ? 1 : 0);
        engine().prefs().SetInt("VA_ANIMAL_MONEY_" + n, money);
        engine().prefs().SetFloat("VA_ANIMAL_INTERVAL_" + n, interval);
    }
    // Needs a scene with a wallet: the search result is dereferenced unchecked, so do not call it
    // while "Empty" is loaded.
    float Money() { return engine().FindFirst<CurrencyStorage>()->Money(); }
    Runner& runner() { return *Runner::Instance(engine()); }

    std::vector<std::pair<VoiceAnimalType, int>> paid;
    Subscription sub;
};

TEST_F(IncomeRunnerTest, TheRunnerExistsBeforeTheSceneOnItsOwnKeptObject) {
    ASSERT_NE(Runner::Instance(engine()), nullptr);
    EXPECT_EQ(runner().gameObject().name(), "[VoiceAnimalPassiveIncomeRunner]");
    Runner* before = &runner();
    engine().LoadScene("Empty");
    Frames(1);
    EXPECT_EQ(Runner::Instance(engine()), before);
    Runner::Bootstrap(engine());  // a second bootstrap changes nothing
    std::vector<Runner*> all;
    engine().FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
}

TEST_F(IncomeRunnerTest, ASecondRunnerDestroysItself) {
    Runner* first = &runner();
    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> second(&engine().CreateObject("Another"));
    second->AddComponent<Runner>();
    Frames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(Runner::Instance(engine()), first);
}

TEST_F(IncomeRunnerTest, AnAnimalEarnsItsMoneyEveryIntervalOfPlay) {
    Save(VoiceAnimalType::Cat, 5, 2);
    Frames(119);  // just under 2 s
    EXPECT_EQ(Money(), 0);
    Frames(2);
    EXPECT_EQ(Money(), 5);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0], std::make_pair(VoiceAnimalType::Cat, 5));
    // 361 frames in total are just over 6 s, so three intervals of 2 s have ended and 3 × 5 = 15
    // is in the wallet.
    Frames(240);
    EXPECT_EQ(Money(), 15);
    EXPECT_EQ(paid.size(), 3u);
}

TEST_F(IncomeRunnerTest, APayoutTheWalletCannotHoldWholeIsNeitherPaidNorAnnounced) {
    CurrencyStorage& wallet = *engine().FindFirst<CurrencyStorage>();
    // A float has 24 significant bits, so neighbouring values at 2^60 are 2^37 apart and adding 5
    // gives the same number back.
    wallet.SetMoney(1152921504606846976.0f);  // 2^60: 5 coins would vanish in the rounding
    Save(VoiceAnimalType::Cat, 5, 2);
    // Long enough for three payouts to fall due, so the single warning expected below shows that
    // repeats stay silent.
    Frames(121 + 240);
    EXPECT_EQ(Money(), 1152921504606846976.0f);
    EXPECT_TRUE(paid.empty());
    int warnings = 0;
    for (const LogLine& line : engine().log().Lines())
        warnings += line.text.find("CurrencyStorage: refused") != std::string::npos;
    EXPECT_EQ(warnings, 1);  // not one per payout
    // With a balance that can take the coins exactly, the next due payout goes through again: 10 +
    // 5 = 15.
    wallet.SetMoney(10);
    Frames(121);
    EXPECT_EQ(Money(), 15);
    EXPECT_EQ(paid.size(), 1u);
}

TEST_F(IncomeRunnerTest, ATinyIntervalIsRaisedAndAFramePaysAtMostWhatItCovers) {
    Save(VoiceAnimalType::Dog, 1, 0.05f);
    // The stored 0.05 counts as 0.1, and each payout adds one such interval until the timer is
    // above zero, which takes two payouts here.
    runner().Tick(0.25f);  // 0.1 − 0.25 = −0.15 → −0.05 → +0.05
    EXPECT_EQ(paid.size(), 2u);
    EXPECT_NEAR(runner().TimeLeft(VoiceAnimalType::Dog), 0.05f, 1e-5);
}

TEST_F(IncomeRunnerTest, AStalledFrameCountsOnlyAQuarterSecond) {
    Save(VoiceAnimalType::Dog, 1, 1);
    // The step of 10 is cut to 0.25, so a 1 s timer stands at 0.75; uncut it would have covered
    // ten payouts.
    runner().Tick(10);
    EXPECT_TRUE(paid.empty());
    EXPECT_NEAR(runner().TimeLeft(VoiceAnimalType::Dog), 0.75f, 1e-5);
    runner().Tick(0);
    runner().Tick(-1);
    EXPECT_NEAR(runner().TimeLeft(VoiceAnimalType::Dog), 0.75f, 1e-5);
}

TEST_F(IncomeRunnerTest, ResettingATimerRaisesItToATenthOfASecond) {
    Save(VoiceAnimalType::Cat, 1, 5);
    Runner::ResetAnimalTimer(engine(), VoiceAnimalType::Cat, -5);
    EXPECT_NEAR(runner().TimeLeft(VoiceAnimalType::Cat), 0.1f, 1e-6);
    // The raised timer goes 0.1 − 0.15 = −0.05 and pays once; adding the saved interval of 5
    // leaves 4.95, so the overshoot is not lost.
    runner().Tick(0.15f);
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_NEAR(runner().TimeLeft(VoiceAnimalType::Cat), 4.95f, 1e-5);
}

TEST_F(IncomeRunnerTest, OnlySavedAnimalsWithMoneyEarnAndHaveTimers) {
    Save(VoiceAnimalType::Dog, 0, 1);
    Save(VoiceAnimalType::Cat, 5, 1, false);
    Save(VoiceAnimalType::Elk, -3, 1);
    Frames(120);
    EXPECT_TRUE(paid.empty());
    // A negative TimeLeft means that the animal has no timer at all, as opposed to one about to
    // pay.
    EXPECT_LT(runner().TimeLeft(VoiceAnimalType::Dog), 0);
    EXPECT_LT(runner().TimeLeft(VoiceAnimalType::Cat), 0);
}

TEST_F(IncomeRunnerTest, AMissingIntervalReadsAsTenSeconds) {
    engine().prefs().SetInt("VA_ANIMAL_SAVED_3", 1);
    engine().prefs().SetInt("VA_ANIMAL_MONEY_3", 2);
    // Only the interval key is absent, so a new timer starts at 10 and this step takes it to 9.75.
    runner().Tick(0.25f);
    EXPECT_NEAR(runner().TimeLeft(VoiceAnimalType::Duck), 9.75f, 1e-5);
}

TEST_F(IncomeRunnerTest, RemovingATimerRestartsItFull) {
    Save(VoiceAnimalType::Dog, 1, 2);
    runner().Tick(0.25f);
    runner().Tick(0.25f);
    Runner::RemoveAnimalTimer(engine(), VoiceAnimalType::Dog);
    EXPECT_LT(runner().TimeLeft(VoiceAnimalType::Dog), 0);
    // The tick creates a new timer at 2 and takes 0.25 off it; had the old one survived at 1.5, it
    // would now read 1.25.
    runner().Tick(0.25f);
    EXPECT_NEAR(runner().TimeLeft(VoiceAnimalType::Dog), 1.75f, 1e-5);
}

TEST_F(IncomeRunnerTest, WithoutAWalletNothingMovesUntilAWalletSceneLoads) {
    Save(VoiceAnimalType::Dog, 4, 1);
    engine().LoadScene("Empty");
    Frames(120);
    EXPECT_LT(runner().TimeLeft(VoiceAnimalType::Dog), 0);
    EXPECT_TRUE(paid.empty());
    engine().LoadScene("Farm");
    // One payout just after 1 s shows that the 120 frames without a wallet were not stored up as a
    // debt.
    Frames(61);
    EXPECT_EQ(paid.size(), 1u);
    EXPECT_EQ(Money(), 4);
}

TEST_F(IncomeRunnerTest, AfterARestartTheFirstPayoutComesOneFullIntervalLater) {
    Save(VoiceAnimalType::Pig, 3, 10);
    // The next run reads the preferences from the data folder, so they must be written out before
    // Launch replaces the engine.
    engine().prefs().Flush();
    Frames(300);  // 5 s: half an interval, not persisted
    Launch();
    // 599 frames are 9.98 s and two more pass 10 s. A timer carried over from the first run would
    // have paid after about 300.
    Frames(599);
    EXPECT_EQ(Money(), 0);
    Frames(2);
    EXPECT_EQ(Money(), 3);
}

}  // namespace
}  // namespace farm::test
