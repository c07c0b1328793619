/*
 * Runs the wheat plots through their whole life on a simulated engine and clock: planting,
 * growing, ripening, harvest, and loading from the saved record. A test usually calls Launch, acts
 * through Interact or the timer panel, moves time with Run or Frames, then checks state, wallet,
 * labels and the stored JSON. Preferences outlive a Launch, so a second Launch in one test acts as
 * a restart that loads what the first one saved. Changes made through configure must be set before
 * Launch. Later tests cover the timer panel, where microphone loudness speeds up growth and the
 * gain is saved later than it is earned.
 */
#include "farm/wheat_plots_system.h"

#include <limits>

#include "plots_fixture.h"

namespace farm::test {
namespace {

using State = WheatPlotsSystem::PlotState;
// Finish times are UTC ticks while growth durations are whole seconds, so every comparison of the
// two goes through this factor.
constexpr int64_t kSecond = kTicksPerSecond;

TEST_F(PlotsTest, PlantingPaysAndFixesTheFinishTimeAndTheRecord) {
    Launch();
    EXPECT_EQ(shown(0), "P");
    EXPECT_EQ(label(0, "Plant").text, "Plant 50");
    // Simulated time moves only when the test moves it, so the finish can be compared exactly with
    // t0 plus 60 seconds.
    const int64_t t0 = Now();
    plots().Interact(0);
    EXPECT_EQ(state(0), State::Growing);
    EXPECT_FLOAT_EQ(wallet().Money(), 950);
    EXPECT_EQ(plots().GetFinishUtcTicks(0), t0 + 60 * kSecond);
    EXPECT_EQ(plots().GetGrowSeconds(0), 60);
    EXPECT_EQ(shown(0), "T");
    EXPECT_EQ(label(0, "Timer").text, "1:00");
    EXPECT_EQ(plots().SelectedPlotIndex(), 0);
    // The record holds three parallel arrays with one entry per plot. State 0 is empty, 1 growing
    // and 2 ripe; the last two arrays are non-zero just for the growing plot.
    EXPECT_EQ(Record(), "{\"states\":[1,0,0,0,0,0,0,0],\"finishUtcTicks\":[" +
                            std::to_string(t0 + 60 * kSecond) +
                            ",0,0,0,0,0,0,0],\"growDurationSeconds\":[60,0,0,0,0,0,0,0]}");
}

TEST_F(PlotsTest, TheInteractionStageFollowsThePlot) {
    Launch();
    EXPECT_EQ(stage(0), 0);
    plots().Interact(0);
    EXPECT_EQ(stage(0), 1);
    // 61 seconds at 60 frames a second: the 60 seconds of growth plus time for the refresh that
    // notices the finish.
    Frames(60 * 61);
    EXPECT_EQ(stage(0), 2);
    plots().Interact(0);
    EXPECT_EQ(stage(0), 0);
    plots().Interact(1);
    plots().SelectPlot(1);
    plots().SkipSelectedWheatTimer();
    EXPECT_EQ(stage(1), 2);
    // A record loaded at start puts each plot at its stage on the first frame.
    Launch();
    EXPECT_EQ(stage(0), 0);
    EXPECT_EQ(stage(1), 2);
}

// The price is all or nothing: 49.99 against 50 changes neither plot nor wallet and writes no
// record, while exactly 50 is enough and leaves 0.
TEST_F(PlotsTest, PlantingNeedsTheWholePriceAndAWallet) {
    Launch({.money = 49.99f});
    plots().Interact(0);
    EXPECT_EQ(state(0), State::Idle);
    EXPECT_FLOAT_EQ(wallet().Money(), 49.99f);
    EXPECT_FALSE(engine().prefs().HasKey("WheatPlots_Save"));

    // Clears any balance kept from the first launch, so the second really starts from 50.
    engine().prefs().DeleteKey("Money");
    Launch({.money = 50});
    plots().Interact(0);
    EXPECT_EQ(state(0), State::Growing);
    EXPECT_EQ(wallet().Money(), 0);

    Launch({.wallet = false});
    // Plot 1 is used because plot 0 was planted in the launch before and comes back growing from
    // the record.
    plots().Interact(1);
    EXPECT_EQ(state(1), State::Idle);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning,
                                        "WheatPlotsSystem: CurrencyStorage is missing."));
}

// A zero price does not mean free. The getter and the label show -5 as 0, and planting is refused
// for both plots even though the wallet has money.
TEST_F(PlotsTest, APriceOfZeroOrBelowCanNeverBePlanted) {
    configure = [](WheatPlotsSystem& w) {
        w.plots[0].plantPrice = 0;
        w.plots[1].plantPrice = -5;
    };
    Launch();
    EXPECT_EQ(label(1, "Plant").text, "Plant 0");
    EXPECT_EQ(plots().GetPlantPrice(1), 0);
    plots().Interact(0);
    plots().Interact(1);
    EXPECT_EQ(state(0), State::Idle);
    EXPECT_EQ(state(1), State::Idle);
}

// The picture changes at each third of the growth time, here 20 and 40 seconds. Running totals are
// 19.5, 20.5, 40, 41, 59.9 and 60.25 seconds. At 19.5 there are 40.5 seconds left, which the timer
// rounds up to 0:41. Sorting by height starts with wheat_2; the two lower pictures keep the fixed
// order.
TEST_F(PlotsTest, AMinuteOfGrowthShowsThreePicturesThenRipensAtTheNextRefresh) {
    Launch();
    plots().Interact(0);
    EXPECT_EQ(sprite(0), "wheat_0");
    EXPECT_FALSE(sorted(0));
    Run(19.5);
    EXPECT_EQ(sprite(0), "wheat_0");
    EXPECT_EQ(label(0, "Timer").text, "0:41");
    Run(1);
    EXPECT_EQ(sprite(0), "wheat_1");
    EXPECT_FALSE(sorted(0));
    Run(19.5);
    EXPECT_EQ(sprite(0), "wheat_1");
    Run(1);
    EXPECT_EQ(sprite(0), "wheat_2");
    EXPECT_TRUE(sorted(0));
    EXPECT_EQ(state(0), State::Growing);
    Run(18.9);
    EXPECT_EQ(state(0), State::Growing);
    EXPECT_EQ(label(0, "Timer").text, "0:01");
    // Ripening is not immediate at 60 seconds: it waits for the next periodic refresh, so the test
    // steps a little past the finish.
    Run(0.35);
    EXPECT_EQ(state(0), State::Ready);
    EXPECT_EQ(sprite(0), "wheat_3");
    EXPECT_EQ(shown(0), "C");
    EXPECT_EQ(label(0, "Collect").text, "Collect");
    EXPECT_TRUE(sorted(0));
    EXPECT_EQ(label(0, "Timer").text, "");
    // Ripening clears both the finish time and the duration, so a ripe plot is known by its state
    // alone.
    EXPECT_EQ(Record(),
              "{\"states\":[2,0,0,0,0,0,0,0],\"finishUtcTicks\":[0,0,0,0,0,0,0,0],"
              "\"growDurationSeconds\":[0,0,0,0,0,0,0,0]}");
}

TEST_F(PlotsTest, FlatGroundKeepsTheFixedSortingOrder) {
    configure = [](WheatPlotsSystem& w) { w.disabledYSortOrderInLayer = 7; };
    Launch();
    EXPECT_EQ(plot(2).GetComponent<SpriteRenderer>()->sortingOrder, 7);
    EXPECT_FALSE(sorted(2));
}

// With a tractor, both the growth time and the harvest amount come from it. Harvesting returns the
// plot to the same look and record as one never planted.
TEST_F(PlotsTest, HarvestGivesTheTractorsWheatAndEmptiesThePlot) {
    Launch({.tractor = true});
    ASSERT_EQ(tractor().GetWheatPerHarvest(), 2);
    plots().Interact(3);
    EXPECT_EQ(plots().GetFinishUtcTicks(3), Now() + 60 * kSecond);  // the tractor's time
    Run(60.3);
    ASSERT_EQ(state(3), State::Ready);
    plots().Interact(3);
    EXPECT_EQ(wallet().Wheat(), 2);
    EXPECT_EQ(state(3), State::Idle);
    EXPECT_EQ(shown(3), "P");
    EXPECT_EQ(sprite(3), "wheat_0");
    EXPECT_FALSE(sorted(3));
    EXPECT_EQ(Record(),
              "{\"states\":[0,0,0,0,0,0,0,0],\"finishUtcTicks\":[0,0,0,0,0,0,0,0],"
              "\"growDurationSeconds\":[0,0,0,0,0,0,0,0]}");
}

// The wallet must accept the wheat before the plot is emptied. One more on top of the largest int
// would overflow, so the wallet refuses and the crop stays ripe; once there is room, the same
// Interact succeeds and gives 1.
TEST_F(PlotsTest, AHarvestTheWalletCannotHoldStaysRipeOnThePlot) {
    Launch();
    plots().Interact(0);
    plots().SkipSelectedWheatTimer();
    ASSERT_EQ(state(0), State::Ready);
    wallet().SetWheat(std::numeric_limits<int>::max());
    plots().Interact(0);
    EXPECT_EQ(state(0), State::Ready);
    EXPECT_EQ(wallet().Wheat(), std::numeric_limits<int>::max());
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "CurrencyStorage: refused"));
    wallet().SetWheat(0);
    plots().Interact(0);
    EXPECT_EQ(state(0), State::Idle);
    EXPECT_EQ(wallet().Wheat(), 1);
}

TEST_F(PlotsTest, PlantingAtABalanceThatWouldKeepPartOfThePriceDoesNotPlant) {
    // Just below 2^26 floats are 4 apart, so 67108814 is not representable and the tie rounds to
    // 67108816, a payment of 48. The system must detect this and leave money, plot and record
    // untouched.
    Launch({.money = 67108864.0f});  // 2^26: 50 would take 48
    plots().Interact(0);
    EXPECT_EQ(state(0), State::Idle);
    EXPECT_EQ(wallet().Money(), 67108864.0f);
    EXPECT_FALSE(engine().prefs().HasKey("WheatPlots_Save"));
}

// The bonus is added before multiplying: (3 + 2) * 1.5 = 7.5 gives 8, and 3 * 1.5 = 4.5 gives 4. A
// base of 0 counts as 1, while a negative result becomes 0. With the tractor the base of 99 is
// ignored in favour of its 2, so (2 + 1) * 2.5 = 7.5 gives 8.
TEST_F(PlotsTest, HarvestAmountRoundsHalvesToEven) {
    Launch({.tractor = true});
    const struct {
        bool useTractor;
        int base;
        int flat;
        float multiplier;
        int amount;
    } cases[] = {{false, 3, 0, 1.5f, 4}, {false, 3, 2, 1.5f, 8}, {false, 0, 0, 1, 1},
                 {false, 1, -5, 1, 0},   {true, 99, 0, 1, 2},    {true, 99, 1, 2.5f, 8},
                 {false, 2, 0, -1, 0}};
    for (const auto& c : cases) {
        plots().useTractorHarvestAmount = c.useTractor;
        plots().baseWheatReward = c.base;
        plots().flatBonusWheat = c.flat;
        plots().rewardMultiplier = c.multiplier;
        EXPECT_EQ(plots().GetRewardAmount(), c.amount)
            << c.useTractor << " " << c.base << " " << c.flat << " " << c.multiplier;
    }
}

TEST_F(PlotsTest, TheCollectLabelCanShowTheAmount) {
    configure = [](WheatPlotsSystem& w) {
        w.showRewardAmountOnCollect = true;
        w.baseWheatReward = 3;
        w.useTractorHarvestAmount = false;
    };
    Launch();
    EXPECT_EQ(label(0, "Collect").text, "Collect 3");
}

// Rounding up comes before the split into units, so 3599.5 becomes 3600 and already shows hours.
// Negative input reads as 0. Huge input is capped at the largest int, 2147483647 seconds, which is
// 596523 hours, 14 minutes and 7 seconds.
TEST_F(PlotsTest, FormatTimeRoundsUpAndShowsHoursFromAnHourOn) {
    const struct {
        float seconds;
        const char* text;
    } cases[] = {{59.2f, "1:00"},       {75, "1:15"},           {3599, "59:59"},
                 {3599.5f, "1:00:00"},  {3600, "1:00:00"},      {3725, "1:02:05"},
                 {0, "0:00"},           {-4, "0:00"},           {0.01f, "0:01"},
                 {360000, "100:00:00"}, {1e30f, "596523:14:07"}};
    for (const auto& c : cases)
        EXPECT_EQ(WheatPlotsSystem::FormatTime(c.seconds), c.text) << c.seconds;
}

// The duration array may be absent, and a ripe plot needs no finish time. Such plots can be
// harvested at once, for 1 wheat without a tractor.
TEST_F(PlotsTest, TheTutorialsShortRecordLoadsReadyPlots) {
    StoreRecord("{\"states\":[2,2,2,0,0,0,0,0],\"finishUtcTicks\":[0,0,0,0,0,0,0,0]}");
    Launch();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(state(i), State::Ready) << i;
        EXPECT_EQ(sprite(i), "wheat_3") << i;
        EXPECT_EQ(shown(i), "C") << i;
        EXPECT_TRUE(sorted(i)) << i;
    }
    for (int i = 3; i < 8; ++i) {
        EXPECT_EQ(state(i), State::Idle) << i;
        EXPECT_EQ(shown(i), "P") << i;
    }
    plots().Interact(1);
    EXPECT_EQ(wallet().Wheat(), 1);
}

// With 30 seconds left and a calculated duration of 60, progress is (60 - 30) / 60 = 0.5, in the
// middle third, hence wheat_1. The stored finish time is kept as it is.
TEST_F(PlotsTest, AGrowingPlotWithoutStoredDurationGetsTheCalculatedOne) {
    const int64_t finish = Now() + 30 * kSecond;
    StoreRecord("{\"states\":[1],\"finishUtcTicks\":[" + std::to_string(finish) + "]}");
    Launch({.tractor = true});
    EXPECT_EQ(state(0), State::Growing);
    EXPECT_EQ(plots().GetFinishUtcTicks(0), finish);
    EXPECT_EQ(plots().GetGrowDurationSeconds(0), 60);
    EXPECT_NEAR(plots().GetGrowthProgress01(0), 0.5f, 1e-4f);
    EXPECT_EQ(sprite(0), "wheat_1");
}

// Arrays are matched by index. Plots past the end of a short record start empty, and entries past
// the last plot are dropped, so Save with three plots writes three entries and the rest are gone.
TEST_F(PlotsTest, RecordsOfAnotherPlotCountLoadWhatFits) {
    const int64_t finish = Now() + 100 * kSecond;
    StoreRecord("{\"states\":[1,2,0,2,1],\"finishUtcTicks\":[" + std::to_string(finish) +
                ",0,0,0," + std::to_string(finish) + "],\"growDurationSeconds\":[120,0,0,0,-9]}");
    Launch();
    EXPECT_EQ(state(0), State::Growing);
    EXPECT_EQ(plots().GetGrowDurationSeconds(0), 120);
    EXPECT_EQ(state(3), State::Ready);
    EXPECT_EQ(state(4), State::Growing);
    // A negative duration that is present differs from a missing array: it becomes 0 and is not
    // replaced by the calculated 60.
    EXPECT_EQ(plots().GetGrowDurationSeconds(4), 0);  // negative reads as 0
    for (int i = 5; i < 8; ++i) EXPECT_EQ(state(i), State::Idle);

    Launch({.plots = 3});
    EXPECT_EQ(state(1), State::Ready);
    plots().Save();
    EXPECT_EQ(Record(), "{\"states\":[1,2,0],\"finishUtcTicks\":[" + std::to_string(finish) +
                            ",0,0],\"growDurationSeconds\":[120,0,0]}");
}

// Both the states and the finish times must be present as arrays, or the whole record is rejected.
// The last case does parse: 7 and -1 count as unknown states, the text entry is not counted, and
// all three plots load empty.
TEST_F(PlotsTest, BadRecordsStartEmptyWithOneWarning) {
    const struct {
        const char* record;
        const char* warning;
    } cases[] = {
        {"not json {", "is not a plots record"},
        {"[1,2,3]", "is not a plots record"},
        {"{\"states\":[1,1]}", "is not a plots record"},
        {"{\"finishUtcTicks\":[5]}", "is not a plots record"},
        {"{\"states\":\"1\",\"finishUtcTicks\":[5]}", "is not a plots record"},
        {"{\"states\":[7,-1,\"x\"],\"finishUtcTicks\":[0,0,0]}", "2 plot(s) had an unknown state"},
    };
    for (const auto& c : cases) {
        StoreRecord(c.record);
        Launch();
        for (int i = 0; i < 8; ++i) EXPECT_EQ(state(i), State::Idle) << c.record;
        EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, c.warning)) << c.record;
    }
    StoreRecord("");
    Launch();
    EXPECT_FALSE(engine().log().Contains(LogLevel::Warning, "WheatPlotsSystem"));
}

// A growing state is kept only with a finish time above zero. Otherwise the plot is emptied, its
// duration is cleared too, and the corrected record is stored during launch.
TEST_F(PlotsTest, GrowingWithoutAFinishTimeFallsBackToEmpty) {
    StoreRecord("{\"states\":[1,1],\"finishUtcTicks\":[0,-5],\"growDurationSeconds\":[60,60]}");
    Launch();
    EXPECT_EQ(state(0), State::Idle);
    EXPECT_EQ(state(1), State::Idle);
    EXPECT_EQ(plots().GetGrowDurationSeconds(0), 0);
    EXPECT_EQ(Record().substr(0, 25), "{\"states\":[0,0,0,0,0,0,0,");
}

// An hour passes while closed, far more than the 60 seconds needed. Launch marks both plots ripe
// and writes that back, so the record already shows state 2 without any action by the player.
TEST_F(PlotsTest, PlotsRipenWhileTheGameIsClosedAndTheRecordIsSavedOnceAtStart) {
    Launch();
    plots().Interact(0);
    plots().Interact(1);
    engine().Quit();
    clock_->AdvanceUtc(3600);
    Launch();
    EXPECT_EQ(state(0), State::Ready);
    EXPECT_EQ(state(1), State::Ready);
    EXPECT_EQ(sprite(0), "wheat_3");
    EXPECT_EQ(Record().substr(0, 21), "{\"states\":[2,2,0,0,0,");
}

// 10 seconds played plus 20 seconds closed make 30 of 60, so the timer reads 0:30 and the picture
// is the middle one.
TEST_F(PlotsTest, GrowthContinuesAcrossARestart) {
    Launch();
    plots().Interact(0);
    Run(10);
    engine().Quit();
    clock_->AdvanceUtc(20);
    Launch();
    EXPECT_EQ(state(0), State::Growing);
    EXPECT_EQ(label(0, "Timer").text, "0:30");
    EXPECT_EQ(sprite(0), "wheat_1");
}

// Remaining time is finish minus now, so a clock set back a day would leave about 86430 seconds.
// The wait is capped at the plot's own duration: it starts again from 60 and the 30 seconds
// already grown are lost.
TEST_F(PlotsTest, AClockMovedBackCannotMakeAPlotWaitLongerThanItsGrowthTime) {
    Launch();
    plots().Interact(0);
    Run(30);
    clock_->SetUtc(Now() - 86400 * kSecond);  // the device clock went back a day
    Run(0.25);
    EXPECT_EQ(state(0), State::Growing);
    EXPECT_NEAR(plots().GetRemainingSeconds(0), 60 - 0.05f, 0.2f);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "clock moved back"));
    Run(60.3);
    EXPECT_EQ(state(0), State::Ready);

    // A finish time far in the future from an edited record.
    StoreRecord(
        "{\"states\":[1],\"finishUtcTicks\":[3155378975999999999],"
        "\"growDurationSeconds\":[45]}");
    Launch();
    // The cap uses the 45 seconds stored with this plot, not the usual 60, and the shortened
    // finish replaces the old one in the record.
    EXPECT_NEAR(plots().GetRemainingSeconds(0), 45, 0.01f);
    EXPECT_EQ(Record().find("3155378975999999999"), std::string::npos);  // saved at start
}

TEST_F(PlotsTest, InteractingWithAGrowingPlotOnlySelectsIt) {
    Launch();
    plots().Interact(2);
    // Read after plot 2 has been paid for, so the later difference of 50 belongs to plot 5 alone.
    const float money = wallet().Money();
    const int64_t finish = plots().GetFinishUtcTicks(2);
    plots().Interact(5);
    plots().Interact(2);
    EXPECT_EQ(plots().SelectedPlotIndex(), 2);
    EXPECT_EQ(plots().GetFinishUtcTicks(2), finish);
    EXPECT_FLOAT_EQ(wallet().Money(), money - 50);  // plot 5 was planted, plot 2 not again
    // Indices outside 0 to 7 are ignored by the actions and give false or 0 from the getters; the
    // selection stays on plot 2.
    for (int bad : {-1, 8, 100}) {
        plots().Interact(bad);
        plots().SelectPlot(bad);
        plots().OpenWheatTimerForPlot(bad);
        EXPECT_FALSE(plots().IsReady(bad));
        EXPECT_EQ(plots().GetRemainingSeconds(bad), 0);
        EXPECT_EQ(plots().GetGrowSeconds(bad), 0);
        EXPECT_EQ(plots().GetPlantPrice(bad), 0);
    }
    EXPECT_EQ(plots().SelectedPlotIndex(), 2);
}

// The growth time is fixed when a plot is planted. After the four upgrades GetGrowSeconds still
// gives 60 for growing plot 0, while for empty plot 1 it gives the 45 that planting now would use.
TEST_F(PlotsTest, TheTractorsNewGrowthTimeLeavesGrowingPlotsAlone) {
    Launch({.tractor = true});
    plots().Interact(0);
    for (int type = 0; type < 4; ++type) plots().currencyStorage->AddMoney(0);
    tractor().UpgradeMotor();
    tractor().UpgradeTires();
    tractor().UpgradeGasoline();
    tractor().UpgradeRadiator();
    ASSERT_EQ(tractor().GetGrowTimeSeconds(), 45);
    EXPECT_EQ(plots().GetGrowSeconds(0), 60);
    EXPECT_EQ(plots().GetGrowSeconds(1), 45);
    plots().Interact(1);
    EXPECT_EQ(plots().GetGrowDurationSeconds(1), 45);
    EXPECT_EQ(label(1, "Timer").text, "0:45");
}

// Opening on empty ground is refused, though the panel's picture is still updated. After 25 of 60
// seconds the panel shows 0:35 and the middle picture. The microphone records only while the panel
// is open, and the meter has one colour for listening without sound and another for closed.
TEST_F(PlotsTest, TheTimerPanelOpensOnlyForAGrowingPlot) {
    Launch();
    EXPECT_FALSE(panel().activeSelf());
    plots().OpenWheatTimerForPlot(0);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(plots().wheatTimerOpened());
    EXPECT_EQ(NameOf(panelPicture().sprite), "wheat_0");

    plots().Interact(0);
    Run(25);
    plots().OpenSelectedWheatTimer();
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_TRUE(plots().wheatTimerOpened());
    EXPECT_TRUE(microphone().IsRecording(""));
    EXPECT_EQ(panelTime().text, "0:35");
    EXPECT_TRUE(panelTime().gameObject().activeSelf());
    EXPECT_EQ(NameOf(panelPicture().sprite), "wheat_1");
    for (const Ref<Image>& s : plots().meter.segments)
        EXPECT_EQ(s->color, plots().meter.emptyColor());

    plots().CloseWheatTimer();
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(microphone().IsRecording(""));
    for (const Ref<Image>& s : plots().meter.segments)
        EXPECT_EQ(s->color, plots().meter.idleColor());
}

// The open panel belongs to the selection, not to the plot it was opened for. Moving to another
// growing plot keeps panel and recording going; moving to empty ground closes it.
TEST_F(PlotsTest, SelectingAnotherPlotWhileOpenFollowsItOrCloses) {
    Launch();
    plots().Interact(0);
    plots().Interact(1);
    plots().OpenWheatTimerForPlot(0);
    plots().SelectPlot(1);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_EQ(plots().SelectedPlotIndex(), 1);
    EXPECT_TRUE(microphone().IsRecording(""));
    plots().SelectPlot(4);  // empty ground
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(plots().wheatTimerOpened());
    EXPECT_FALSE(panelTime().gameObject().activeSelf());
}

TEST_F(PlotsTest, HarvestingTheSelectedPlotWhileItsPanelIsOpenClosesThePanel) {
    StoreRecord("{\"states\":[2,0],\"finishUtcTicks\":[0,0]}");
    Launch();
    plots().Interact(1);
    plots().OpenWheatTimerForPlot(1);
    ASSERT_TRUE(panel().activeSelf());
    // Interact also selects the plot it acts on. Harvesting plot 0 therefore moves the selection
    // from growing plot 1 to ground that is now empty, and the panel has to close.
    plots().Interact(0);
    EXPECT_EQ(wallet().Wheat(), 1);
    EXPECT_EQ(plots().SelectedPlotIndex(), 0);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(plots().wheatTimerOpened());
}

// The panel can be hidden by other code without CloseWheatTimer. The system checks for this each
// frame, so the microphone is released one frame later, not at the SetActive call.
TEST_F(PlotsTest, APanelMadeInactiveFromOutsideClosesAtTheNextFrame) {
    Launch();
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    panel().SetActive(false);
    Frames(1);
    EXPECT_FALSE(plots().wheatTimerOpened());
    EXPECT_FALSE(microphone().IsRecording(""));
}

// Full level adds 3 seconds of growth per real second, so 10 seconds give about 40 and leave 20,
// plus 0.4 for the slow start. The boost moves the finish time earlier and leaves the duration at
// 60, which keeps progress correct.
TEST_F(PlotsTest, ShoutingAtFullLevelForTenSecondsLeavesAboutTwentyOfSixty) {
    Launch();
    Feed(0.5f);
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    Run(10);
    // 10 real seconds plus 3 extra per second, less the read delay and the 0.1 s climb.
    EXPECT_NEAR(plots().GetRemainingSeconds(0), 20.4f, 0.15f);
    EXPECT_TRUE(plots().hasUnsavedTimeChanges());
    EXPECT_EQ(panelTime().text, "0:21");
    EXPECT_EQ(label(0, "Timer").text, "0:21");
    EXPECT_EQ(plots().GetGrowDurationSeconds(0), 60);
    EXPECT_EQ(sprite(0), "wheat_1");  // progress 0.66, just short of two thirds
    for (const Ref<Image>& s : plots().meter.segments)
        EXPECT_EQ(s->color.a, 1);  // every segment lit

    // While shouting, the new finish time lives only in memory and is flagged as unsaved. Closing
    // the panel writes it, so the record must contain this exact value.
    const int64_t finish = plots().GetFinishUtcTicks(0);
    plots().CloseWheatTimer();
    EXPECT_FALSE(plots().hasUnsavedTimeChanges());
    EXPECT_NE(Record().find(std::to_string(finish)), std::string::npos);
}

// Without sound the finish time is never moved, so there is nothing to save and the unsaved flag
// stays off.
TEST_F(PlotsTest, SilenceGrowsAtTheNormalSpeed) {
    Launch();
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    Run(10);
    EXPECT_NEAR(plots().GetRemainingSeconds(0), 50, 0.02f);
    EXPECT_FALSE(plots().hasUnsavedTimeChanges());
    for (const Ref<Image>& s : plots().meter.segments)
        EXPECT_EQ(s->color, plots().meter.emptyColor());
}

// 16 seconds at four times the speed would give 64 seconds of growth, enough to pass 60 even after
// the short delay at the start. Ripening must then close the panel, stop the microphone and save,
// all without a call from the test.
TEST_F(PlotsTest, ABoostThatRipensThePlotSavesAndClosesThePanel) {
    Launch();
    Feed(0.5f);
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    Run(16);  // 60 s of growth at four times the speed, plus the start
    EXPECT_EQ(state(0), State::Ready);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_FALSE(plots().wheatTimerOpened());
    EXPECT_FALSE(microphone().IsRecording(""));
    EXPECT_EQ(Record().substr(0, 13), "{\"states\":[2,");
    EXPECT_EQ(shown(0), "C");
}

TEST_F(PlotsTest, TheIndicatorBobsWhileLoudAndReturnsToRest) {
    Launch();
    Feed(0.5f, 2);
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    // Both extremes start at the rest height of 40, so they record movement to either side of it.
    // The 90 frames last 1.5 seconds, inside the 2 seconds of sound.
    float highest = 40, lowest = 40;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        highest = std::max(highest, indicator().anchoredPosition.y);
        lowest = std::min(lowest, indicator().anchoredPosition.y);
        EXPECT_EQ(indicator().anchoredPosition.x, 100);
    }
    // Eleven bobs a second, followed at a rate of ten per second: a few units each way.
    EXPECT_GT(highest, 44);
    EXPECT_LT(lowest, 38);
    EXPECT_LE(highest, 60.01f);
    Run(3);  // the feed ended: silence
    EXPECT_NEAR(indicator().anchoredPosition.y, 40, 0.01f);

    // Pushes the indicator away on purpose: closing must put it back at rest at once, since no
    // frame runs between the two calls.
    indicator().anchoredPosition = {5, 5};
    plots().CloseWheatTimer();
    EXPECT_EQ(indicator().anchoredPosition, (Vec2{100, 40}));
}

// The reward ripens the plot within the call, with no frame needed, and closes and saves as normal
// ripening does. With the reward turned off the video still counts as shown, but the plot keeps
// growing.
TEST_F(PlotsTest, SkippingByVideoRipensTheSelectedPlot) {
    Launch({.ads = true});
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    plots().TrySkipSelectedWheatTimerByReward();
    EXPECT_EQ(ads().shown, 1);
    EXPECT_EQ(state(0), State::Ready);
    EXPECT_FALSE(panel().activeSelf());
    EXPECT_EQ(shown(0), "C");
    EXPECT_EQ(Record().substr(0, 13), "{\"states\":[2,");

    // Only a growing selection asks for a video.
    plots().TrySkipSelectedWheatTimerByReward();
    EXPECT_EQ(ads().shown, 1);

    plots().Interact(1);
    ads().reward = false;
    plots().TrySkipSelectedWheatTimerByReward();
    EXPECT_EQ(ads().shown, 2);
    EXPECT_EQ(state(1), State::Growing);
}

TEST_F(PlotsTest, SkippingWithoutAnAdMediatorOnlyWarns) {
    Launch();
    plots().Interact(0);
    plots().TrySkipSelectedWheatTimerByReward();
    EXPECT_EQ(state(0), State::Growing);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning,
                                        "WheatPlotsSystem: AdMediator.Instance is null."));
}

// Pausing saves the boost and stops the microphone but leaves the panel open, so resuming can
// start recording again without the player reopening it.
TEST_F(PlotsTest, PauseFlushesAPendingBoostAndResumeRestartsTheMicrophone) {
    Launch();
    Feed(0.5f);
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    Run(2);
    ASSERT_TRUE(plots().hasUnsavedTimeChanges());
    engine().SetPaused(true);
    EXPECT_FALSE(plots().hasUnsavedTimeChanges());
    EXPECT_FALSE(microphone().IsRecording(""));
    EXPECT_NE(Record().find(std::to_string(plots().GetFinishUtcTicks(0))), std::string::npos);
    engine().SetPaused(false);
    EXPECT_TRUE(microphone().IsRecording(""));
    EXPECT_TRUE(panel().activeSelf());
}

// Unlike a pause, disabling the component also closes the timer, besides saving the boost and
// stopping the microphone.
TEST_F(PlotsTest, DisablingFlushesAPendingBoost) {
    Launch();
    Feed(0.5f);
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    Run(2);
    ASSERT_TRUE(plots().hasUnsavedTimeChanges());
    plots().SetEnabled(false);
    EXPECT_FALSE(plots().hasUnsavedTimeChanges());
    EXPECT_FALSE(plots().wheatTimerOpened());
    EXPECT_FALSE(microphone().IsRecording(""));
}

TEST_F(PlotsTest, NoMicrophoneWarnsAndTheTimerRunsOn) {
    Launch();
    // The devices are removed after Launch, because the microphone is looked for when the panel
    // opens. Growth depends on the clock alone: 5 seconds later 55 remain and the panel is still
    // open.
    mic->SetNone();
    plots().Interact(0);
    plots().OpenSelectedWheatTimer();
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning,
                                        "[WheatPlotsSystem] No microphone devices found."));
    Run(5);
    EXPECT_TRUE(panel().activeSelf());
    EXPECT_NEAR(plots().GetRemainingSeconds(0), 55, 0.02f);
}

TEST_F(PlotsTest, LabelsFollowTheLanguage) {
    // The language is stored before Launch so that the first labels are already Spanish.
    engine().prefs().SetInt(GameSettingsUI::KeyLang, 2);
    engine().prefs().Flush();
    Launch();
    EXPECT_EQ(label(0, "Plant").text, "Plantar 50");
    EXPECT_EQ(label(0, "Collect").text, "Cosechar");
    engine().prefs().SetInt(GameSettingsUI::KeyLang, 3);
    // The running system redraws its labels on this event, with no new launch.
    GameSettingsUI::LanguageChanged(engine()).Raise(GameSettingsUI::GameLanguage::Portuguese);
    EXPECT_EQ(label(0, "Plant").text, "Plantar (pt) 50");
    EXPECT_EQ(label(0, "Collect").text, "Collect");  // no Portuguese: English
}

TEST(WheatPlotsLocalizedText, FallsBackToEnglishThenToTheGivenText) {
    using L = GameSettingsUI::GameLanguage;
    // The texts are given in the order English, Russian, Spanish, Portuguese. Spanish and English
    // are empty here, so both end at the caller's fallback until English is filled in.
    WheatPlotsSystem::LocalizedText t{"", "ru", "", "pt"};
    EXPECT_EQ(t.Get(L::Russian, "F"), "ru");
    EXPECT_EQ(t.Get(L::Portuguese, "F"), "pt");
    EXPECT_EQ(t.Get(L::Spanish, "F"), "F");
    EXPECT_EQ(t.Get(L::English, "F"), "F");
    t.en = "en";
    EXPECT_EQ(t.Get(L::Spanish, "F"), "en");
    // A number outside the known languages is treated like a missing translation and gives
    // English.
    EXPECT_EQ(t.Get(static_cast<L>(9), "F"), "en");
}

}  // namespace
}  // namespace farm::test
