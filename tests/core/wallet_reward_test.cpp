/*
 * Tests wallet rewards paid for by watching a video: the wallet asks the ad mediator, and one of
 * two callbacks later grants the amount or reports failure. RecordingAds keeps both callbacks, so
 * a test decides when and how the video ends.
 */
#include "services/ad_mediator.h"
#include "wallet_fixture.h"

namespace farm::test {
namespace {

/// Holds the two actions of the last request so a test can end the video either way.
class RecordingAds : public AdMediator {
  public:
    void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) override {
        // A new request replaces the stored pair, so tests finish one video before asking for the
        // next.
        ++requests;
        rewarded = std::move(onRewarded);
        failed = std::move(onFailed);
    }
    int requests = 0;
    std::function<void()> rewarded, failed;
};

class WalletRewardTest : public WalletTest {
  protected:
    RecordingAds& LaunchWithAds() {
        LaunchWallet();
        // Added after the wallet has woken, which works because the wallet looks for the mediator
        // when a reward is asked for.
        return engine().CreateObject("Ads").AddComponent<RecordingAds>();
    }
};

TEST_F(WalletRewardTest, WithoutAnAdMediatorOnlyAWarningIsLogged) {
    LaunchWallet();
    wallet().TryAddMoneyByReward();
    wallet().TryAddWheatByReward(3);
    EXPECT_EQ(wallet().Money(), 0);
    EXPECT_EQ(wallet().Wheat(), 0);
    int warnings = 0;
    for (const LogLine& line : engine().log().Lines())
        warnings += line.level == LogLevel::Warning &&
                    line.text == "CurrencyStorage: AdMediator.Instance is null.";
    EXPECT_EQ(warnings, 2);
}

TEST_F(WalletRewardTest, ARewardedVideoGrantsTheAmountOfItsRequest) {
    RecordingAds& ads = LaunchWithAds();
    wallet().TryAddMoneyByReward();
    // ASSERT, since calling an empty std::function would throw.
    ASSERT_EQ(ads.requests, 1);
    ads.rewarded();
    EXPECT_EQ(wallet().Money(), 50);
    wallet().TryAddMoneyByReward(20);
    ads.rewarded();
    EXPECT_EQ(wallet().Money(), 70);
    EXPECT_EQ(label("Money").text, "70");
    // With no argument the default applies, 50 for money and 5 for wheat, so the wheat ends at 5 +
    // 2 = 7.
    wallet().TryAddWheatByReward();
    ads.rewarded();
    wallet().TryAddWheatByReward(2);
    ads.rewarded();
    EXPECT_EQ(wallet().Wheat(), 7);
    EXPECT_EQ(engine().prefs().GetInt("Wheat"), 7);
}

TEST_F(WalletRewardTest, TheRewardSettingsChooseTheDefaultAmounts) {
    configure = [](CurrencyStorage& w) {
        // Money is a float and the half must survive the grant.
        w.rewardedMoneyAmount = 12.5f;
        w.rewardedWheatAmount = 9;
    };
    RecordingAds& ads = LaunchWithAds();
    wallet().TryAddMoneyByReward();
    ads.rewarded();
    wallet().TryAddWheatByReward();
    ads.rewarded();
    EXPECT_EQ(wallet().Money(), 12.5f);
    EXPECT_EQ(wallet().Wheat(), 9);
}

TEST_F(WalletRewardTest, AFailedVideoGrantsNothingAndRedrawsTheLabels) {
    RecordingAds& ads = LaunchWithAds();
    wallet().TryAddMoneyByReward();
    // A text the wallet would not write itself, so "0" afterwards proves a redraw although the
    // balance did not change.
    label("Money").text = "stale";
    ads.failed();
    EXPECT_EQ(wallet().Money(), 0);
    EXPECT_EQ(label("Money").text, "0");
}

TEST_F(WalletRewardTest, NonPositiveAmountsAskForNoVideo) {
    RecordingAds& ads = LaunchWithAds();
    // An explicit 0 is not the same as leaving the argument out: it must not turn into the default
    // amount.
    wallet().TryAddMoneyByReward(0);
    wallet().TryAddMoneyByReward(-5);
    wallet().TryAddWheatByReward(0);
    EXPECT_EQ(ads.requests, 0);
}

TEST_F(WalletRewardTest, AVideoEndingAfterTheWalletIsGoneDoesNothing) {
    RecordingAds& ads = LaunchWithAds();
    wallet().TryAddMoneyByReward();
    // The mediator still holds both callbacks, so each has to notice that its wallet no longer
    // exists.
    engine().Destroy(engine().Find("Wallet"));
    ads.rewarded();
    ads.failed();
    EXPECT_FALSE(engine().log().Contains(LogLevel::Error, ""));
}

TEST_F(WalletRewardTest, WithoutTheAdSdkTheRequestFailsAtOnce) {
    LaunchWallet();
    // The real mediator calls the failure callback before the request returns, so the label is
    // redrawn without running a frame.
    engine().CreateObject("Ads").AddComponent<AdMediator>();
    label("Money").text = "stale";
    wallet().TryAddMoneyByReward();
    EXPECT_EQ(wallet().Money(), 0);
    EXPECT_EQ(label("Money").text, "0");
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning,
                                        "[AdMediator] LevelPlay SDK ещё не инициализирован."));
}

TEST_F(CoreTest, TheAdMediatorInstanceIsTheFirstLiveOne) {
    EXPECT_EQ(AdMediator::Instance(engine()), nullptr);
    auto& first = engine().CreateObject("A").AddComponent<AdMediator>();
    engine().CreateObject("B").AddComponent<AdMediator>();
    EXPECT_EQ(AdMediator::Instance(engine()), &first);
    engine().Destroy(engine().Find("A"));
    // B is still alive but does not take over: once the first mediator is destroyed the instance
    // is null.
    EXPECT_EQ(AdMediator::Instance(engine()), nullptr);
}

}  // namespace
}  // namespace farm::test
