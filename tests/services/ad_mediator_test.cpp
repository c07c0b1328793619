/*
 * Follows a request for a rewarded video from AdMediator through the local ad SDK and back, and
 * checks that it ends in at most one of its two actions, reward or failure. Most tests launch the
 * services, ask for a video and let frames pass while the overlay counts down; one raises the
 * SDK's events by hand to try orders a real video would not give. The two counters in the fixture
 * add up over a whole test, so later expectations include earlier requests. Frames run at 60 a
 * second and a video lasts five seconds, so 300 frames see it through.
 */
#include "services/ad_mediator.h"
#include "backends/local/local_ads.h"
#include "backends/local/rewarded_video_overlay.h"
#include "platform/ui.h"
#include "scenes/rewarded_video_look.h"
#include "services_fixture.h"

namespace farm::test {
namespace {

// The counters are not reset between requests: a second failure in the same test is expected as 2.
class AdMediatorTest : public ServicesTest {
  protected:
    /// The services and an AdMediator as the start scene has them, the SDKs started.
    AdMediator& LaunchAds(LocalServicesOptions options = {}, bool withLook = true) {
        Launch(options, 1);
        // The look is installed before any video is asked for; without it the local SDK has
        // nothing to draw and the show fails.
        if (withLook) InstallRewardedVideoLook(engine());
        AdMediator& ads = engine().CreateObject("AdMediator").AddComponent<AdMediator>();
        // Gives the mediator and the SDK the frames they need to start; a request made before that
        // would be refused.
        Frames(4);
        return ads;
    }
    // Needs a living AdMediator: the instance is dereferenced without a check, so it can be used
    // only after one has been created.
    AdMediator& ads() { return *AdMediator::Instance(engine()); }
    // The cast holds because these tests run on the local services, whose ad SDK is a LocalAds.
    // The test without an SDK must not call this.
    LocalAds& sdk() { return static_cast<LocalAds&>(*engine().Get<ServiceSdks>().ads); }
    /// Asks for a video whose outcome lands in `rewarded` and `failed`.
    void Show() {
        ads().ShowReward([this] { ++rewarded; }, [this] { ++failed; });
    }
    /// Takes a video left on screen away (its outcome was raised by hand).
    void Dismiss() {
        // There may be no video on screen, in which case only the frame passes.
        if (RewardedVideoOverlay* overlay = sdk().overlay()) overlay->Close();
        Frames(1);
    }
    int rewarded = 0;
    int failed = 0;
};

TEST_F(AdMediatorTest, AVideoWatchedToTheEndRewardsOnceAndReportsTheFirstAdReward) {
    LaunchAds();
    ASSERT_TRUE(ads().isInitialized());
    Show();
    ASSERT_NE(engine().Find("RewardedVideo/CloseButton"), nullptr);
    Frames(60);
    EXPECT_EQ(rewarded + failed, 0);  // still counting down
    // With the 60 frames before, 360 in all, or 6 s: one second more than the video needs.
    Frames(300);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(engine().Find("RewardedVideo"), nullptr);
    EXPECT_EQ(Count(LogLevel::Info, "[Rewarded] Видео открыто."), 1);
    // The first reward leaves two traces: one event sent, and a flag in the preferences that marks
    // it as reported.
    EXPECT_EQ(Events("cp_progress_ad_reward").size(), 1u);
    EXPECT_EQ(engine().prefs().GetInt("la_once_progress_ad_reward"), 1);
    // The close after the reward runs nothing more.
    Frames(2);
    EXPECT_EQ(rewarded + failed, 1);
}

TEST_F(AdMediatorTest, ClosingBeforeTheEndFailsWithoutReward) {
    LaunchAds();
    Show();
    Frames(60);
    GameObject* close = engine().Find("RewardedVideo/CloseButton");
    ASSERT_NE(close, nullptr);
    close->GetComponent<Button>()->Click();
    Frames(2);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(engine().Find("RewardedVideo"), nullptr);
    // The flag is absent, not merely 0: a video closed early must not use up the one report of the
    // first reward.
    EXPECT_FALSE(engine().prefs().HasKey("la_once_progress_ad_reward"));
}

TEST_F(AdMediatorTest, WithoutTheGamesLookNoVideoShowsAndTheShowFails) {
    LaunchAds({}, /*withLook=*/false);
    Show();
    Frames(2);
    EXPECT_EQ(engine().Find("RewardedVideo"), nullptr);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Count(LogLevel::Warning, "[LocalAds] The game draws no rewarded video."), 1);
    Frames(360);  // as long as a video would have run: still nothing paid
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(failed, 1);
}

// The countdown shows whole seconds rounded up: after 150 frames 2.5 s are left and it reads 3.
// The fill grows the other way, from 0 to 1, and stands at 0.5.
TEST_F(AdMediatorTest, TheVideoShowsTheGamesLookAndCountsDownOnIt) {
    LaunchAds();
    Show();
    GameObject* countdown = engine().Find("RewardedVideo/Countdown");
    GameObject* fill = engine().Find("RewardedVideo/Bar/Fill");
    ASSERT_NE(countdown, nullptr);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "5");
    EXPECT_FLOAT_EQ(fill->GetComponent<Image>()->fillAmount, 0);
    Frames(150);  // half way
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "3");
    EXPECT_NEAR(fill->GetComponent<Image>()->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(rewarded + failed, 0);
}

// One case of the test below: how the local SDK is told to behave, how often each action must run,
// and the log line expected exactly once.
struct Switch {
    const char* name;
    LocalAdsOptions ads;
    int rewarded, failed;
    LogLevel level;
    const char* log;
};

// Joins the mediator's fixture with a parameter, so that each case gets fresh services and
// counters of its own.
class AdSwitchTest : public AdMediatorTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(AdSwitchTest, EachOutcomeRunsExactlyOneAction) {
    LocalServicesOptions options;
    options.ads = GetParam().ads;
    LaunchAds(options);
    Show();
    // More than the five seconds of a full video, so the same wait serves both the cases that fail
    // early and the one that runs to the end.
    Frames(400);
    EXPECT_EQ(rewarded, GetParam().rewarded);
    EXPECT_EQ(failed, GetParam().failed);
    EXPECT_EQ(Count(GetParam().level, GetParam().log), 1);
    EXPECT_EQ(engine().Find("RewardedVideo"), nullptr);
}

// The name of a case becomes part of the test's name, so names must be unique and made of letters,
// digits or underscores. ClosedEarly and Watched expect the same log line, since both videos open;
// only the counts tell them apart.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSwitchTest,
    ::testing::Values(
        Switch{"Unavailable",
               {.available = false},
               0,
               1,
               LogLevel::Info,
               "[Rewarded] Видео ещё недоступно."},
        Switch{"ShowFails",
               {.showFails = true},
               0,
               1,
               LogLevel::Warning,
               "[Rewarded] Ошибка показа: "},
        Switch{
            "ClosedEarly", {.closeEarly = true}, 0, 1, LogLevel::Info, "[Rewarded] Видео открыто."},
        Switch{"Watched", {}, 1, 0, LogLevel::Info, "[Rewarded] Видео открыто."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdMediatorTest, AnUnavailableVideoLeavesABreadcrumb) {
    LocalServicesOptions options;
    options.ads.available = false;
    LaunchAds(options);
    Show();
    // No frame has passed since the request, so this also shows that the failure runs within the
    // call itself.
    EXPECT_EQ(failed, 1);  // at once, not a frame later
    // Set by any one matching line. Lines without a breadcrumb are passed over before the key is
    // read.
    bool crumb = false;
    for (const Json& line : CrashLines())
        crumb |=
            line.contains("breadcrumb") && line["breadcrumb"] == "[Rewarded] Видео ещё недоступно.";
    EXPECT_TRUE(crumb);
}

TEST_F(AdMediatorTest, TheSdkEventsInAnyOrderRunAtMostOneAction) {
    LaunchAds();
    // The events the mediator listens to. Raising them here skips the countdown, so the overlay
    // stays up and has to be dismissed before the next request.
    RewardedVideoEvents& video = sdk().RewardedVideo();
    // Reward, a second reward, then close: one reward, no failure.
    Show();
    video.rewarded.Raise("p");
    video.rewarded.Raise("p");
    video.closed.Raise();
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 0);
    Dismiss();
    // Close first: the failure runs; a late reward runs nothing but is still reported.
    engine().prefs().DeleteKey("la_once_progress_ad_reward");
    Show();
    video.closed.Raise();
    video.rewarded.Raise("p");
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(failed, 1);
    // The flag was deleted before this request, so finding it at 1 again proves that the late
    // reward was reported although its action did not run.
    EXPECT_EQ(engine().prefs().GetInt("la_once_progress_ad_reward"), 1);
    Dismiss();
    // A show failure after the reward fails nothing.
    Show();
    video.rewarded.Raise("p");
    video.showFailed.Raise(AdError{1, "late"});
    // The second reward of this test, after none in the round before; the failure count stays at
    // the 1 from that round.
    EXPECT_EQ(rewarded, 2);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdMediatorTest, PausingStopsTheCountdown) {
    LaunchAds();
    Show();
    Frames(60);
    engine().SetPaused(true);
    // Ten seconds of frames, twice the video's length. Were the countdown to run on while paused,
    // it would have paid out by now.
    Frames(600);
    EXPECT_EQ(rewarded + failed, 0);
    engine().SetPaused(false);
    // With the 60 frames before the pause, 360 have run unpaused, enough for the five seconds.
    Frames(300);
    EXPECT_EQ(rewarded, 1);
}

TEST_F(AdMediatorTest, WithoutTheSdkOrItsKeyEveryRequestFailsAtOnce) {
    // No SDK installed at all.
    engine().CreateObject("AdMediator").AddComponent<AdMediator>();
    Frames(2);
    Show();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(Count(LogLevel::Warning, "[AdMediator] LevelPlay SDK ещё не инициализирован."), 1);
    // A blank key: an error at the first frame, then the same failures.
    Restart();
    GameObject& object = engine().CreateObject("AdMediator");
    // Inactive while the component is added, so that it does not start up before its blank key is
    // set; it comes to life when the object is switched on again.
    object.SetActive(false);
    object.AddComponent<AdMediator>().androidAppKey = "  ";
    object.SetActive(true);
    Frames(2);
    EXPECT_FALSE(ads().isInitialized());
    EXPECT_EQ(Count(LogLevel::Error, "app key"), 1);
    Show();
    // Counts on from the request before the restart, so this request failed once.
    EXPECT_EQ(failed, 2);
}

TEST_F(AdMediatorTest, StartsAreCountedAndADuplicateNeitherStaysNorCounts) {
    LaunchAds();
    EXPECT_TRUE(ads().IsFirstEverSession());
    EXPECT_EQ(engine().prefs().GetInt("ILP_TotalSessions"), 1);
    engine().CreateObject("Again").AddComponent<AdMediator>();
    Frames(1);
    // The duplicate's whole object goes, not just its component, and it goes before adding to the
    // number of sessions.
    EXPECT_EQ(engine().Find("Again"), nullptr);
    EXPECT_EQ(engine().prefs().GetInt("ILP_TotalSessions"), 1);
    // A second launch over the same preferences: the count goes from 1 to 2 and the session is no
    // longer the first.
    LaunchAds();
    EXPECT_FALSE(ads().IsFirstEverSession());
    EXPECT_EQ(engine().prefs().GetInt("ILP_TotalSessions"), 2);
}

}  // namespace
}  // namespace farm::test
