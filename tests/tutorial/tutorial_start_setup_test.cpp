// The first launch's start money and ready plots, written before the wallet and the plots read
// their records, and never granted twice.
#include "tutorial_fixture.h"

namespace farm::test {
namespace {

// Seeds the stored preferences, launches the tutorial and compares the money, the plot record and
// the done flag it leaves behind. Launch starts a new run on the same data folder, so seeded
// values are flushed first. Plot records are compared as exact text, so field order and spacing
// count as well as the values. The plots component stays asleep, so the record read back is the
// start setup's own work.
constexpr const char* kPlotsKey = "WheatPlots_Save";
constexpr const char* kDoneKey = "UniversalTutorial2D.StartSetupDone";

class TutorialStartSetupTest : public TutorialTest {
  protected:
    Tutorial::WheatPlotsSaveProxy Plots() {
        Tutorial::WheatPlotsSaveProxy record;
        Json json;
        // A missing or unreadable record leaves the default one, which a test can recognise by its
        // empty states.
        if (TryParseJson(prefs().GetString(kPlotsKey), json)) FromJson(json, record);
        return record;
    }
};

TEST_F(TutorialStartSetupTest, FirstLaunchGrantsMoneyAndThreeReadyPlotsOnce) {
    Launch();
    // The default of -1 keeps a missing key apart from a stored amount.
    EXPECT_FLOAT_EQ(prefs().GetFloat("Money", -1), 10);
    EXPECT_EQ(prefs().GetString(kPlotsKey),
              R"({"states":[2,2,2,0,0,0,0,0],"finishUtcTicks":[0,0,0,0,0,0,0,0]})");
    EXPECT_EQ(prefs().GetInt(kDoneKey), 1);
    // The wallet spends, a plot is planted; the next launch grants nothing again.
    prefs().SetFloat("Money", 3);
    prefs().SetString(kPlotsKey, R"({"states":[1,0,0],"finishUtcTicks":[99,0,0]})");
    prefs().Flush();
    Launch();
    EXPECT_FLOAT_EQ(prefs().GetFloat("Money"), 3);
    // With the flag set the record is not even fitted: it keeps three states although the scene
    // has eight plots.
    EXPECT_EQ(prefs().GetString(kPlotsKey), R"({"states":[1,0,0],"finishUtcTicks":[99,0,0]})");
}

TEST_F(TutorialStartSetupTest, StartMoneyIsAddedToWhatIsStored) {
    struct Case {
        float stored;  // below 0: no key
        float amount;
        float expected;
    };
    // A missing key counts as 0, so 10 gives 10, while 5 + 10 gives 15. A negative amount takes
    // nothing away: 5 with -3 stays 5.
    const Case cases[] = {{-1, 10, 10}, {5, 10, 15}, {5, 0, 5}, {5, -3, 5}, {-1, 0.5f, 0.5f}};
    for (const Case& c : cases) {
        Start();
        // Also removes the done flag left by the previous case; with it in place the setup would
        // grant nothing.
        prefs().DeleteAll();
        if (c.stored >= 0) prefs().SetFloat("Money", c.stored);
        prefs().Flush();
        configure = [&c](Tutorial& t) { t.startMoneyAmount = c.amount; };
        Launch();
        EXPECT_FLOAT_EQ(prefs().GetFloat("Money", 0), c.expected)
            << "stored " << c.stored << " amount " << c.amount;
    }
}

TEST_F(TutorialStartSetupTest, PlotRecordIsFittedToThePlotCount) {
    struct Case {
        const char* stored;  // nullptr: no key
        std::vector<int> indices;
        const char* expected;
        int warnings;
    };
    // With four plots only indices 0 to 3 are valid, so of {-1, 4, 3} just the last one marks a
    // plot.
    plotCount = 4;
    const Case cases[] = {
        {nullptr, {0, 1, 2}, R"({"states":[2,2,2,0],"finishUtcTicks":[0,0,0,0]})", 0},
        // Longer arrays are cut, shorter ones padded; the plots' own extra field is not kept.
        {R"({"states":[1,0,0,1,1,1],"finishUtcTicks":[7,0,0,8,9,9],"growDurationSeconds":[5]})",
         {2},
         R"({"states":[1,0,2,1],"finishUtcTicks":[7,0,0,8]})",
         0},
        {R"({"states":[1],"finishUtcTicks":[]})",
         {-1, 4, 3},
         R"({"states":[1,0,0,2],"finishUtcTicks":[0,0,0,0]})",
         0},
        // A plot Ready with ticks set is rewritten to ticks 0.
        {R"({"states":[2,0,0,0],"finishUtcTicks":[5,0,0,0]})",
         {0},
         R"({"states":[2,0,0,0],"finishUtcTicks":[0,0,0,0]})",
         0},
        {"{broken", {1}, R"({"states":[0,2,0,0],"finishUtcTicks":[0,0,0,0]})", 1},
        {"", {1}, R"({"states":[0,2,0,0],"finishUtcTicks":[0,0,0,0]})", 0},
    };
    for (const Case& c : cases) {
        Start();
        prefs().DeleteAll();
        if (c.stored) prefs().SetString(kPlotsKey, c.stored);
        prefs().Flush();
        configure = [&c](Tutorial& t) { t.startReadyPlotIndices = c.indices; };
        Launch();
        EXPECT_EQ(prefs().GetString(kPlotsKey), c.expected) << (c.stored ? c.stored : "(none)");
        // The broken text costs one warning and is then treated as no record: plot 1 becomes ready
        // and the others are 0.
        EXPECT_EQ(Warnings("does not parse"), c.warnings) << (c.stored ? c.stored : "(none)");
    }
}

TEST_F(TutorialStartSetupTest, PlotsAlreadyReadyAreNotRewritten) {
    const char* stored =
        R"({"states":[2,2,2,0,0,0,0,0],"finishUtcTicks":[0,0,0,0,0,0,0,0],"growDurationSeconds":[1]})";
    prefs().SetString(kPlotsKey, stored);
    prefs().Flush();
    Launch();
    // A rewrite would have dropped growDurationSeconds, so its presence shows that the record was
    // left alone. The setup still counts as done.
    EXPECT_EQ(prefs().GetString(kPlotsKey), stored);
    EXPECT_EQ(prefs().GetInt(kDoneKey), 1);
}

TEST_F(TutorialStartSetupTest, WithoutPlotsComponentNoPlotRecordIsWritten) {
    // The plots object is still in the scene; only the tutorial's reference to it is unset, and
    // the setup does not search for it.
    withPlots = false;
    Launch();
    EXPECT_FALSE(prefs().HasKey(kPlotsKey));
    EXPECT_FLOAT_EQ(prefs().GetFloat("Money"), 10);
}

TEST_F(TutorialStartSetupTest, OwnSaveKeyOfThePlotsOrTheFallback) {
    configure = [this](Tutorial& t) {
        // The plots sit on an inactive object, so the search has to include inactive ones.
        engine().FindFirst<WheatPlotsSystem>(true)->saveKey = "";
        t.fallbackWheatPlotsSaveKey = "OtherPlots";
    };
    Launch();
    EXPECT_FALSE(prefs().HasKey(kPlotsKey));
    // Plots() reads the usual key, where nothing was written, and so returns the default record.
    EXPECT_EQ(Plots().states.size(), 0u);
    EXPECT_TRUE(prefs().HasKey("OtherPlots"));
}

TEST_F(TutorialStartSetupTest, EmptyFlagKeyGrantsAtEveryLaunchAndResetAllowsAnother) {
    configure = [](Tutorial& t) { t.startSetupSaveKey = ""; };
    Launch();
    Launch();
    EXPECT_FLOAT_EQ(prefs().GetFloat("Money"), 20);
    EXPECT_FALSE(prefs().HasKey(kDoneKey));

    // The new tutorial has its default flag key again. No flag was stored under it, so this launch
    // adds 10 to the 20 and sets the flag.
    configure = [](Tutorial&) {};
    Launch();
    EXPECT_FLOAT_EQ(prefs().GetFloat("Money"), 30);
    // Removes only the flag, not the money: the next launch adds another 10 to the 30.
    tutorial().ResetStartSetupProgress();
    EXPECT_FALSE(prefs().HasKey(kDoneKey));
    Launch();
    EXPECT_FLOAT_EQ(prefs().GetFloat("Money"), 40);
}

}  // namespace
}  // namespace farm::test
