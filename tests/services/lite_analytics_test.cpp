/*
 * Drives the LiteAnalytics facade inside a launched engine and checks what comes out at the other
 * end: the event, property and user id lines written by the local backend, the log, and the
 * preferences. The facade drops calls until the services are ready, so a test launches, lets
 * frames pass and only then reports. Two kinds of preference outlive a restart and shape later
 * results: the "la_once_" flags that limit a checkpoint to one report, and the "la_sessions_total"
 * counter behind each session index. Later tests swap in a failing SDK or set fields of the
 * component before its first frame.
 */
#include "services_fixture.h"

namespace farm::test {
namespace {

class LiteAnalyticsTest : public ServicesTest {};

TEST_F(LiteAnalyticsTest, InitialisationBeginsASessionAndReportsTheSceneAndTheDiagnostic) {
    Launch();
    ASSERT_TRUE(analytics().ready());
    std::vector<Json> lines = AnalyticsLines();
    ASSERT_GE(lines.size(), 3u);
    // The whole line is compared, so an additional parameter would fail here as well.
    EXPECT_EQ(lines[0],
              Json::parse(R"({"event":"game_session_begin","params":{"session_idx":1}})"));
    EXPECT_EQ(lines[1]["event"], "scene_open");
    EXPECT_EQ(lines[2]["event"], "diag_test");
    // Engine ticks become Unix seconds by subtracting the epoch's ticks and dividing by the ticks
    // per second. The tolerance of 2 below covers the whole-second division and time passing
    // between sending and reading.
    int64_t unixNow = (engine().UtcNowTicks() - kUnixEpochTicks) / kTicksPerSecond;
    EXPECT_NEAR(lines[2]["params"]["ts"].get<double>(), static_cast<double>(unixNow), 2);
    EXPECT_EQ(engine().prefs().GetInt("la_sessions_total"), 1);
}

TEST_F(LiteAnalyticsTest, NothingIsSentOrMarkedBeforeTheServicesAreReady) {
    LocalServicesOptions slow;
    // A start-up of 30 frames is still running after the short launch below; the 40 frames run
    // later carry it past the end.
    slow.startUpFrames = 30;
    Launch(slow, 2);
    ASSERT_FALSE(analytics().ready());
    analytics().ReachCheckpoint("early", 1, "progress");
    analytics().TutorialStarted();
    analytics().SetUserId("u1");
    // A flag set now would mark the checkpoint as reported although nothing was sent, and it would
    // be lost for this install.
    EXPECT_FALSE(engine().prefs().HasKey("la_once_progress_early"));
    Frames(40);
    ASSERT_TRUE(analytics().ready());
    // Not queued: only the start-up's own events arrive.
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"game_session_begin", "scene_open", "diag_test"}));
    // The checkpoint dropped while waiting can still be reported.
    analytics().ReachCheckpoint("early", 1, "progress");
    EXPECT_EQ(Events("cp_progress_early").size(), 1u);
}

TEST_F(LiteAnalyticsTest, ACheckpointIsReportedOncePerInstallUnderItsTokens) {
    Launch();
    analytics().ReachCheckpoint("step_HarvestingWheat_done", 2003, "tutorial");
    analytics().ReachCheckpoint("step_HarvestingWheat_done", 2003, "tutorial");
    // Same tokens: a difference past the 24th character, in case or punctuation.
    analytics().ReachCheckpoint("STEP harvestingwheat-donE", 7, "Tutorial!");
    std::vector<Json> events = Events("cp_tutorial_step_harvestingwheat_don");
    ASSERT_EQ(events.size(), 1u);
    // Order 2003 belongs to the first call. The third call's 7 appears nowhere, as its tokens hit
    // the flag already set.
    EXPECT_EQ(events[0]["params"], Json::parse(R"({"order":2003,"session_idx":1})"));
    EXPECT_EQ(engine().prefs().GetInt("la_once_tutorial_step_harvestingwheat_don"), 1);
    EXPECT_EQ(Property("max_cp"), (std::vector<std::string>{"tutorial_step_harvestingwheat_don"}));

    Launch();  // a restart: the flag holds
    analytics().ReachCheckpoint("step_HarvestingWheat_done", 2003, "tutorial");
    // The single event is the one from the first run, still in the file; the second run added
    // none.
    EXPECT_EQ(Events("cp_tutorial_step_harvestingwheat_don").size(), 1u);
    EXPECT_EQ(engine().prefs().GetInt("la_sessions_total"), 2);
}

TEST_F(LiteAnalyticsTest, CheckpointsWithAnEmptyTokenOrANegativeOrder) {
    Launch();
    // "!!!" and the blank category both reduce to an empty token, and either one drops the
    // checkpoint. A negative order does not: the event is sent without its "order" parameter.
    analytics().ReachCheckpoint("!!!", 3, "progress");
    analytics().ReachCheckpoint("x", 3, "  ");
    analytics().ReachCheckpoint("late", -1, "progress");
    // rfind with position 0 can match only at the start, so it works as a "starts with" test.
    for (const std::string& name : EventNames())
        EXPECT_EQ(name.rfind("cp_progress__", 0), std::string::npos);
    std::vector<Json> late = Events("cp_progress_late");
    ASSERT_EQ(late.size(), 1u);
    EXPECT_EQ(late[0]["params"], Json::parse(R"({"session_idx":1})"));
    int checkpoints = 0;
    // Adds 1 for each name that starts with "cp_". The total of 1 is "late", which shows that the
    // two calls with an empty token sent nothing under another name.
    for (const std::string& name : EventNames()) checkpoints += name.rfind("cp_", 0) == 0;
    EXPECT_EQ(checkpoints, 1);
}

TEST_F(LiteAnalyticsTest, TutorialOperationsReportTheirCheckpointsAndAlwaysTheStage) {
    Launch();
    analytics().TutorialStarted();
    // Stages 0 and 4 are out of range and leave neither an event nor a stage property. Stage 2 is
    // reported with order 3.
    analytics().TutorialStageReached(0);
    analytics().TutorialStageReached(4);
    analytics().TutorialStageReached(2);
    analytics().TutorialCompleted();
    // TutorialCompleted has used this same token, so the order stays 5 and 999 is never sent.
    analytics().ReachCheckpoint("tutorial_done", 999, "tutorial");  // already reported
    analytics().TutorialStarted();
    EXPECT_EQ(Events("cp_tutorial_tutorial_start").size(), 1u);
    ASSERT_EQ(Events("cp_tutorial_stage_2").size(), 1u);
    EXPECT_EQ(Events("cp_tutorial_stage_2")[0]["params"]["order"], 3);
    EXPECT_TRUE(Events("cp_tutorial_stage_0").empty());
    EXPECT_TRUE(Events("cp_tutorial_stage_4").empty());
    ASSERT_EQ(Events("cp_tutorial_tutorial_done").size(), 1u);
    EXPECT_EQ(Events("cp_tutorial_tutorial_done")[0]["params"]["order"], 5);
    // The property is not held back by the once flag: the second TutorialStarted writes "start"
    // again, while its event is counted once above.
    EXPECT_EQ(Property("tut_stage"), (std::vector<std::string>{"start", "s2", "done", "start"}));
}

TEST_F(LiteAnalyticsTest, MilestonesAndProgressCheckpoints) {
    Launch();
    LiteAnalytics& a = analytics();
    // In each of the next three pairs only the second value is a milestone: 5 animals, barn level
    // 1 and tractor phase 1 send nothing.
    a.TrackAnimalOwnedCount(5);
    a.TrackAnimalOwnedCount(8);
    a.TrackBarnLevel(1);
    a.TrackBarnLevel(3);
    a.TrackTractorPhase(1);
    a.TrackTractorPhase(2);
    a.TrackFirstWheatPlant();
    a.TrackFirstWheatHarvest();
    a.TrackFirstWheatSell();
    a.TrackFirstTraderBuy();
    a.TrackFirstAnimalPurchase();
    a.TrackFirstAdReward();
    // The orders of the counted milestones carry their value: 8 animals give 108, barn level 3
    // gives 203 and tractor phase 2 gives 302.
    struct Expected {
        const char* event;
        int order;
    } expected[] = {{"cp_progress_animals_8", 108},    {"cp_progress_barn_l3", 203},
                    {"cp_progress_tractor_p2", 302},   {"cp_progress_wheat_plant", 20},
                    {"cp_progress_wheat_harvest", 21}, {"cp_progress_wheat_sell", 22},
                    {"cp_progress_trader_buy", 23},    {"cp_progress_animal_buy", 24},
                    {"cp_progress_ad_reward", 25}};
    std::vector<std::string> checkpoints;
    for (const std::string& name : EventNames())
        if (name.rfind("cp_", 0) == 0) checkpoints.push_back(name);
    // Comparing the number of checkpoints catches an unwanted one, which looking up the expected
    // names alone would miss.
    ASSERT_EQ(checkpoints.size(), std::size(expected));
    for (const Expected& e : expected) {
        std::vector<Json> found = Events(e.event);
        ASSERT_EQ(found.size(), 1u) << e.event;
        EXPECT_EQ(found[0]["params"]["order"], e.order) << e.event;
    }
}

TEST_F(LiteAnalyticsTest, SessionsEndOnPauseOrQuitOnceAndBeginAgainOnResume) {
    Launch();
    // Session length is cut to whole seconds, so 12.7 is reported as 12. The clock starts over
    // with the next session: 3.5 gives 3, where a running total of 16.2 would give 16.
    clock_->Advance(12.7);
    engine().SetPaused(true);
    engine().SetPaused(false);
    engine().SetPaused(false);  // a resume without an end begins nothing
    clock_->Advance(3.5);
    engine().SetPaused(true);
    engine().Quit();  // the pause already ended the session
    std::vector<Json> begins = Events("game_session_begin");
    std::vector<Json> ends = Events("game_session_end");
    ASSERT_EQ(begins.size(), 2u);
    EXPECT_EQ(begins[1]["params"]["session_idx"], 2);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0]["params"], Json::parse(R"({"session_idx":1,"sec":12,"reason":"pause"})"));
    EXPECT_EQ(ends[1]["params"]["session_idx"], 2);
    EXPECT_EQ(ends[1]["params"]["sec"], 3);
    // Only real beginnings are counted; the second resume did not raise the total.
    EXPECT_EQ(engine().prefs().GetInt("la_sessions_total"), 2);
}

TEST_F(LiteAnalyticsTest, QuitEndsTheSessionWithItsReason) {
    Launch();
    engine().Quit();
    std::vector<Json> ends = Events("game_session_end");
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]["params"]["reason"], "quit");
}

TEST_F(LiteAnalyticsTest, AFailedStartUpLeavesTheFacadeSilentForTheRun) {
    LocalServicesOptions failing;
    failing.failStartUp = true;
    Launch(failing, 6);
    EXPECT_FALSE(analytics().ready());
    EXPECT_EQ(Count(LogLevel::Error, "[LiteAnalytics] Analytics initialization failed"), 1);
    EXPECT_EQ(Count(LogLevel::Error, "UnavailableOther"), 2);  // start-up and analytics lines
    // Reports, a pause and a quit are all tried, because the session end must stay silent too when
    // no session ever began.
    analytics().ReachCheckpoint("x", 1, "progress");
    analytics().TrackPanelOpen("shop");
    engine().SetPaused(true);
    engine().Quit();
    EXPECT_TRUE(AnalyticsLines().empty());
    EXPECT_TRUE(CrashLines().empty());  // the reporter stays silent as well
    EXPECT_FALSE(engine().prefs().HasKey("la_once_progress_x"));
    // No session began, so the counter was not even created.
    EXPECT_FALSE(engine().prefs().HasKey("la_sessions_total"));
}

TEST_F(LiteAnalyticsTest, PanelsSceneOpeningsAndTheUserId) {
    Launch();
    analytics().TrackPanelOpen("  Shop Panel ");
    analytics().TrackPanelOpen("???");
    // A blank id is dropped, so a single user id line is expected below.
    analytics().SetUserId("   ");
    analytics().SetUserId("player-7");
    // The scene name is cut to 32 characters, fewer than the 40 allowed for an event name.
    analytics().TrackSceneOpen(std::string(40, 's'), 3);
    std::vector<Json> lines = AnalyticsLines();
    EXPECT_EQ(Events("panel_shop_panel").size(), 1u);
    EXPECT_EQ(Events("panel_shop_panel")[0]["params"], Json::object());
    int ids = 0;
    for (const Json& line : lines)
        if (line.contains("user_id")) {
            ++ids;
            EXPECT_EQ(line["user_id"], "player-7");
        }
    EXPECT_EQ(ids, 1);
    std::vector<Json> scenes = Events("scene_open");
    // The first scene event comes from the launch itself, so the one sent here is at index 1.
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["params"], (Json{{"scene", std::string(32, 's')}, {"build_idx", 3}}));
}

TEST_F(LiteAnalyticsTest, ALaterSceneLoadIsReportedAndADuplicateDestroysItself) {
    LiteAnalytics& first = Launch();
    // The scene brings its own LiteAnalytics object, as happens when a scene holding the facade is
    // loaded while the first one is still alive.
    engine().RegisterScene("MainScene", [](Engine& e) {
        e.CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>();
    });
    engine().LoadScene("MainScene");
    Frames(2);
    // Comparing addresses shows that the first object stayed the instance, rather than being
    // replaced by the scene's copy.
    EXPECT_EQ(LiteAnalytics::I(engine()), &first);
    std::vector<LiteAnalytics*> all;
    engine().FindAll(all, true);
    EXPECT_EQ(all.size(), 1u);
    std::vector<Json> scenes = Events("scene_open");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[1]["params"], (Json{{"scene", "MainScene"}, {"build_idx", 1}}));
}

/// An SDK whose every call fails, to show that the facade keeps the failures to itself.
class ThrowingAnalytics final : public AnalyticsSdk {
  public:
    void SetAnalyticsCollectionEnabled(bool) override {}
    // Both overloads throw, so the outcome is the same whether or not an event carries parameters.
    void LogEvent(std::string_view) override { throw std::runtime_error("offline"); }
    void LogEvent(std::string_view, std::span<const AnalyticsParameter>) override {
        throw std::runtime_error("offline");
    }
    void SetUserProperty(std::string_view, std::string_view) override {
        throw std::runtime_error("no props");
    }
    void SetUserId(std::string_view) override { throw std::runtime_error("no ids"); }
    // An empty list reserves nothing, so the names in the expected warnings carry no "e_".
    std::span<const std::string_view> ReservedEventPrefixes() const override { return {}; }
};

TEST_F(LiteAnalyticsTest, SdkFailuresBecomeWarnings) {
    Restart();
    // The failing SDK has to be in place before the component is created, since the facade starts
    // working in the frames that follow.
    engine().Get<ServiceSdks>().analytics = std::make_shared<ThrowingAnalytics>();
    // Switched off before the first frame, so the diagnostic event adds no failure of its own.
    engine().CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>().sendDiagTestOnStart =
        false;
    Frames(4);
    ASSERT_TRUE(analytics().ready());
    analytics().ReachCheckpoint("wheat", 1, "progress");
    analytics().SetUserId("u");
    EXPECT_EQ(
        Count(LogLevel::Warning, "[LiteAnalytics] LogEvent failed: game_session_begin | offline"),
        1);
    EXPECT_EQ(
        Count(LogLevel::Warning, "[LiteAnalytics] LogEvent failed: cp_progress_wheat | offline"),
        1);
    // The same checkpoint already failed in LogEvent, yet the property was still tried: one
    // failure does not stop the next step.
    EXPECT_EQ(Count(LogLevel::Warning, "[LiteAnalytics] SetUserProperty failed: max_cp | no props"),
              1);
    EXPECT_EQ(Count(LogLevel::Warning, "[LiteAnalytics] SetUserId failed: no ids"), 1);
}

TEST_F(LiteAnalyticsTest, DebugLogsNameEveryEvent) {
    Restart();
    auto& a = engine().CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>();
    // Must be set before the frames run, because the session's first event is sent during
    // start-up.
    a.debugLogs = true;
    Frames(4);
    EXPECT_EQ(Count(LogLevel::Info, "[LiteAnalytics] Event: game_session_begin"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[LiteAnalytics] diag_test sent"), 1);
}

}  // namespace
}  // namespace farm::test
