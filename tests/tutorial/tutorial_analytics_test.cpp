// The tutorial's reports as they arrive at the analytics facade of the desktop build: events and
// user properties read back from its file, including reports made before the services started.
#include <algorithm>
#include <fstream>

#include "backends/local/local_services.h"
#include "services/crash_reporter.h"
#include "services/lite_analytics.h"
#include "services/services_bootstrap.h"
#include "tutorial/lite_analytics_progress.h"
#include "tutorial_fixture.h"

namespace farm::test {
namespace {

// Runs a short tutorial against the local analytics services and checks what lands in their file.
// The fixture's own sink is switched off, so reports pass through the analytics facade that
// beforeScene sets up on every new engine, ahead of the scene load. The helpers flush and parse
// that file, then pick out checkpoint events and stage properties in file order. The data folder
// outlives a launch, so a second Launch in one test adds to the same file and sees the same
// preferences. Service options and configure must be set before Launch, which reads both.
class TutorialAnalyticsTest : public TutorialTest {
  protected:
    void SetUp() override {
        recordReports = false;
        withPlots = false;
        // The services as the start scene makes them, before the tutorial's scene loads.
        beforeScene = [this](Engine& e) {
            // Points into the services of the newest engine; each Launch replaces it, so the
            // helpers flush the run that is current.
            local_ = &InstallLocalServices(e, services);
            e.CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
            e.CreateObject("CrashReporter").AddComponent<CrashReporter>();
            e.CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>();
        };
        configure = [](Tutorial& t) {
            // The position in this list shows in the reports: step 0 gives orders 100, 1000 and
            // 2000 for start, texts and done, step 3 gives 103, 1003 and 2003.
            for (const char* id : {"StartScene", "Walk", "HarvestingWheat", "SellWheat"})
                t.steps.push_back(WaitingStep(id));
        };
    }

    std::vector<Json> Lines() {
        std::vector<Json> out;
        // Lines still buffered by the services would be missing from the read below; before the
        // first Launch there is nothing to flush.
        if (local_) local_->FlushFiles();
        std::ifstream in(AnalyticsFilePath(dir_.path()));
        std::string line;
        while (std::getline(in, line)) {
            Json j;
            // A line that does not parse is skipped, so it shows up as a missing report rather
            // than as a parse failure.
            if (TryParseJson(line, j)) out.push_back(j);
        }
        return out;
    }
    /// The checkpoint events as "name order".
    std::vector<std::string> Checkpoints() {
        std::vector<std::string> out;
        for (const Json& j : Lines())
            if (j.contains("event") && j["event"].get<std::string>().starts_with("cp_"))
                out.push_back(j["event"].get<std::string>() + " " +
                              std::to_string(j["params"]["order"].get<int>()));
        return out;
    }
    std::vector<std::string> TutorialStages() {
        std::vector<std::string> out;
        for (const Json& j : Lines())
            if (j.contains("user_property") && j["user_property"] == "tut_stage")
                out.push_back(j["value"].get<std::string>());
        return out;
    }
    void CompleteAll() {
        // The bound of 10 ends the loop even if a step refuses to complete; the steps here number
        // four at most.
        for (int i = 0; i < 10 && tutorial().isTutorialRunning(); ++i)
            tutorial().CompleteCurrentStep();
    }
    int Infos(const std::string& part) {
        int n = 0;
        // The comparisons bind before && and that before +=, so a line adds 1 only when both its
        // level and its text match.
        for (const LogLine& line : engine().log().Lines())
            n += line.level == LogLevel::Info && line.text.find(part) != std::string::npos;
        return n;
    }

    LocalServicesOptions services;
    LocalServices* local_ = nullptr;
};

TEST_F(TutorialAnalyticsTest, ReportsFromBeforeTheServicesStartedArriveInOrderOnceReady) {
    services.startUpFrames = 5;
    Launch();
    // Launch has run a single frame, fewer than the five the services need, so the first step's
    // reports are being held.
    ASSERT_FALSE(LiteAnalytics::I(engine())->ready());
    EXPECT_TRUE(Checkpoints().empty());
    Frames(8);
    ASSERT_TRUE(LiteAnalytics::I(engine())->ready());
    EXPECT_EQ(Checkpoints(),
              (std::vector<std::string>{"cp_tutorial_tutorial_start 1",
                                        "cp_tutorial_step_startscene_start 100",
                                        "cp_tutorial_stage_1 2", "cp_tutorial_stage_1_reached 10",
                                        "cp_tutorial_step_startscene_texts 1000"}));
    EXPECT_EQ(TutorialStages(), (std::vector<std::string>{"start", "s1"}));

    CompleteAll();
    // Once ready, reports go straight through; the facade reports each checkpoint once, so its
    // own "tutorial_done" (order 5) wins over the tutorial's extra call with order 999; checkpoint
    // tokens are cut at 24 characters.
    const std::vector<std::string> all = Checkpoints();
    // Stops the test on a short list, where begin() + 5 would lie past the end.
    ASSERT_GE(all.size(), 5u);
    // The first five were checked above. In the names below, "step_harvestingwheat_" already takes
    // 21 of the 24 characters, which leaves three letters of the ending: "sta", "tex" or "don".
    const std::vector<std::string> tail(all.begin() + 5, all.end());
    EXPECT_EQ(tail,
              (std::vector<std::string>{
                  "cp_tutorial_step_startscene_done 2000", "cp_tutorial_step_walk_start 101",
                  "cp_tutorial_step_walk_texts 1001", "cp_tutorial_step_walk_done 2001",
                  "cp_tutorial_step_harvestingwheat_sta 102", "cp_tutorial_stage_2 3",
                  "cp_tutorial_stage_2_reached 20", "cp_tutorial_step_harvestingwheat_tex 1002",
                  "cp_tutorial_step_harvestingwheat_don 2002",
                  "cp_tutorial_step_sellwheat_start 103", "cp_tutorial_stage_3 4",
                  "cp_tutorial_stage_3_reached 30", "cp_tutorial_step_sellwheat_texts 1003",
                  "cp_tutorial_step_sellwheat_done 2003", "cp_tutorial_tutorial_done 5"}));
    EXPECT_EQ(TutorialStages(), (std::vector<std::string>{"start", "s1", "s2", "s3", "done"}));
    // The mark that a checkpoint was reported is a preference, so it is still there for later
    // launches on the same folder.
    EXPECT_EQ(engine().prefs().GetInt("la_once_tutorial_stage_2_reached"), 1);
}

TEST_F(TutorialAnalyticsTest, AFinishedTutorialSetsTheStageAgainButReportsNoCheckpoint) {
    Launch();
    Frames(5);
    CompleteAll();
    // Both runs write to one file, so an equal count after the second launch means that run added
    // no checkpoint.
    const size_t before = Checkpoints().size();
    Launch();
    Frames(5);
    EXPECT_FALSE(tutorial().isTutorialRunning());
    EXPECT_EQ(Checkpoints().size(), before);
    const std::vector<std::string> stages = TutorialStages();
    ASSERT_GE(stages.size(), 2u);
    // The first run alone would end in "s3", "done"; "start" right before "done" can only come
    // from the second run.
    EXPECT_EQ(stages[stages.size() - 2], "start");
    EXPECT_EQ(stages.back(), "done");
}

TEST_F(TutorialAnalyticsTest, HeldReportsAreDroppedWhenTheServicesFailOrTrackingIsOff) {
    struct Case {
        bool failStartUp;
        bool trackAnalytics;
        int droppedLines;
    };
    for (const Case c : {Case{true, true, 1}, Case{false, false, 0}}) {
        services.failStartUp = c.failStartUp;
        // The case is captured by value because configure is a member and outlives the loop's
        // copy.
        configure = [c](Tutorial& t) {
            t.trackAnalytics = c.trackAnalytics;
            t.steps.push_back(WaitingStep("StartScene"));
        };
        Launch();
        Frames(6);
        tutorial().CompleteCurrentStep();
        Frames(2);
        EXPECT_TRUE(Checkpoints().empty()) << c.failStartUp;
        EXPECT_TRUE(TutorialStages().empty()) << c.failStartUp;
        // Only the failed start-up logs the drop; with tracking off no such line appears.
        EXPECT_EQ(Infos("analytics never became ready"), c.droppedLines) << c.failStartUp;
    }
}

TEST_F(TutorialAnalyticsTest, BeyondTheHoldingLimitLaterReportsAreDroppedWithOneWarning) {
    // The completing loop runs no frames, so the services cannot become ready before every step is
    // done.
    services.startUpFrames = 4;
    configure = [](Tutorial& t) {
        t.saveCompletedSteps = false;
        for (int i = 0; i < 40; ++i) t.steps.push_back(WaitingStep("s" + std::to_string(i)));
    };
    Launch();
    // Three reports a step: far more than can be held.
    while (tutorial().isTutorialRunning()) tutorial().CompleteCurrentStep();
    Frames(6);
    const std::vector<std::string> arrived = Checkpoints();
    auto has = [&arrived](const std::string& line) {
        return std::find(arrived.begin(), arrived.end(), line) != arrived.end();
    };
    // The earliest reports keep their place and the newest are lost: a full hold does not push out
    // old entries.
    EXPECT_TRUE(has("cp_tutorial_step_s0_done 2000"));
    EXPECT_FALSE(has("cp_tutorial_step_s39_done 2039"));
    EXPECT_EQ(Warnings("later ones are dropped"), 1);
    EXPECT_LE(arrived.size(), LiteAnalyticsProgress::kMaxHeld);
}

}  // namespace
}  // namespace farm::test
