/*
 * Checks how the loudness of a microphone recording becomes a percentage that lowers buying prices
 * and raises selling prices. Scene tests share one path: Launch builds the trader, Feed or
 * Negotiate sets the microphone signal, Frames moves time on, and the assertions read labels,
 * buttons and the journal of raised events. Changes to the defaults go into configure before
 * Launch. A run that negotiates twice has to step through the 300 s cooldown first, which is why
 * several tests run 60 * 300 frames between recordings.
 */
#include <cmath>

#include "trader_fixture.h"

namespace farm::test {
namespace {

using Tier = NegotiationDiscountSystem::DiscountTier;

/// The RMS of a square wave whose loudness (meter level × 100) is `loudness` with the meter's
/// defaults: the level maps -45..-8 dB onto 0..1.
float AmplitudeFor(float loudness) {
    // Loudness 90 is 33.3 - 45 = -11.7 dB, an amplitude of about 0.26. Loudness 0 still gives -45
    // dB rather than no signal, so tests of silence pass 0 directly.
    return std::pow(10.0f, (loudness / 100.0f * 37.0f - 45.0f) / 20.0f);
}

// The bounds sit 18.75 apart and belong to the tier above: 18.74 earns nothing, 18.75 already
// earns Low. The silent flag outranks the average, so even 80 yields None.
TEST_F(TraderTest, AverageLoudnessPicksTheTierAtTheQuarterBounds) {
    Launch();
    struct Case {
        float average;
        bool silent;
        Tier tier;
        int percent;
    } cases[] = {
        {18.74f, false, Tier::None, 0},    {18.75f, false, Tier::Low, 20},
        {37.49f, false, Tier::Low, 20},    {37.5f, false, Tier::Medium, 30},
        {56.24f, false, Tier::Medium, 30}, {56.25f, false, Tier::High, 45},
        {100, false, Tier::High, 45},      {0.001f, false, Tier::None, 0},
        {80, true, Tier::None, 0},
    };
    for (const Case& c : cases) {
        const Tier tier = negotiation().GetDiscountTierByLoudness(c.average, c.silent);
        EXPECT_EQ(tier, c.tier) << c.average;
        EXPECT_EQ(negotiation().GetDiscountPercentByTier(tier), c.percent) << c.average;
    }
    // The getters return the first value of the next tier, so a caller comparing with them must
    // treat the bound as exclusive.
    EXPECT_FLOAT_EQ(negotiation().GetNoneTierMaxLoudness(), 18.75f);
    EXPECT_FLOAT_EQ(negotiation().GetLowTierMaxLoudness(), 37.5f);
    EXPECT_FLOAT_EQ(negotiation().GetMediumTierMaxLoudness(), 56.25f);
}

// A percent below that of the tier beneath is raised to it, so 30/20/10 becomes 30/30/30, and a
// maximum under the minimum is lifted to the minimum. A louder recording can therefore not earn
// less than a quieter one.
TEST_F(TraderTest, CreationNormalisesPercentsAndLoudnessBounds) {
    configure = [](NegotiationDiscountSystem& n, WheatTradeSystem&) {
        n.lowDiscountPercent = 30;
        n.mediumDiscountPercent = 20;
        n.highDiscountPercent = 10;
        n.minLoudness = 50;
        n.maxLoudness = 40;
    };
    Launch();
    EXPECT_EQ(negotiation().lowDiscountPercent, 30);
    EXPECT_EQ(negotiation().mediumDiscountPercent, 30);
    EXPECT_EQ(negotiation().highDiscountPercent, 30);
    EXPECT_EQ(negotiation().maxLoudness, 50);
    // Equal bounds: any recording that is not silent wins the top tier.
    EXPECT_EQ(negotiation().GetDiscountTierByLoudness(1, false), Tier::High);
}

TEST_F(TraderTest, StartsWithTheGreetingNoDiscountAndTheButtonAvailable) {
    Launch();
    EXPECT_EQ(text("Reply"), "hello");
    EXPECT_EQ(text("Percent"), "0%");
    EXPECT_EQ(text("State"), "Available");
    EXPECT_FALSE(active("SaleBuy"));
    EXPECT_FALSE(active("SaleSell"));
    EXPECT_TRUE(negotiation().negotiationButton->interactable);
}

TEST_F(TraderTest, ARecordingByLoudnessGivesTierReplyMarksAndCooldown) {
    struct Case {
        float loudness;  // 0: silence
        const char* percent;
        const char* reply;
        bool marks;
    } cases[] = {
        {0, "0%", "nothing", false},
        {30, "20%", "low", true},
        {45, "30%", "medium", true},
        {90, "45%", "high", true},
    };
    for (const Case& c : cases) {
        // A fresh launch per case keeps the cooldown of the previous recording from refusing this
        // one.
        Launch();
        journal.clear();
        Negotiate(c.loudness > 0 ? AmplitudeFor(c.loudness) : 0);
        EXPECT_EQ(text("Percent"), c.percent) << c.loudness;
        EXPECT_EQ(text("Reply"), c.reply) << c.loudness;
        EXPECT_EQ(active("SaleBuy"), c.marks) << c.loudness;
        EXPECT_EQ(active("SaleSell"), c.marks) << c.loudness;
        // 250 frames after the start: 295.8 s of cooldown left, shown rounded up.
        EXPECT_EQ(text("State"), "4:56") << c.loudness;
        EXPECT_FALSE(negotiation().negotiationButton->interactable);
        EXPECT_TRUE(engine().Find("TraderPanel/BuyButton")->GetComponent<Button>()->interactable);
        ASSERT_EQ(journal.size(), 3u) << c.loudness;
        EXPECT_EQ(journal[0], "start");
        EXPECT_EQ(journal[1], "stop");
        // The result event carries the bare number, so the label's "%" is cut off before
        // comparing. Silence raises a result too, with "0".
        EXPECT_EQ(journal[2], std::string(c.percent).substr(0, std::string(c.percent).size() - 1));
        if (c.loudness > 0)
            EXPECT_NEAR(negotiation().LastAverageLoudness(), c.loudness, 1) << c.loudness;
        else
            EXPECT_EQ(negotiation().LastAverageLoudness(), 0);
    }
}

// The recording is sampled 30 frames in and again at 30 + 220 = 250 frames, counted from the first
// Record call. The second call must neither restart nor extend it.
TEST_F(TraderTest, DuringARecordingTheTradeButtonsAndTheNegotiationAreBlocked) {
    Launch();
    Feed(AmplitudeFor(90));
    negotiation().Record();
    Frames(30);
    EXPECT_TRUE(negotiation().isRecording());
    EXPECT_FALSE(engine().Find("TraderPanel/BuyButton")->GetComponent<Button>()->interactable);
    EXPECT_EQ(negotiation().negotiationButtonImage->color, negotiation().cooldownColor);
    // Loud from the first measurements on: the face is scared.
    EXPECT_EQ(NameOf(negotiation().characterImage->sprite), "scared");
    negotiation().Record();  // ignored while recording
    Frames(220);
    EXPECT_EQ(text("Percent"), "45%");
    EXPECT_EQ(NameOf(negotiation().characterImage->sprite), "normal");
}

// The face is read 60 frames in, while the recording still runs, because it returns to normal once
// the recording ends.
TEST_F(TraderTest, TheFaceFollowsTheShownLoudness) {
    struct Case {
        float loudness;
        const char* face;
    } cases[] = {{10, "normal"}, {30, "worried"}, {70, "scared"}};
    for (const Case& c : cases) {
        Launch();
        Feed(AmplitudeFor(c.loudness));
        negotiation().Record();
        Frames(60);
        EXPECT_EQ(NameOf(negotiation().characterImage->sprite), c.face) << c.loudness;
    }
}

// The cooldown counts from the start of the recording, not from its result. A refused Record
// raises no event.
TEST_F(TraderTest, CooldownRefusesNegotiationsUntilItEnds) {
    Launch();
    Negotiate(AmplitudeFor(90));
    journal.clear();
    negotiation().Record();
    Frames(1);
    EXPECT_FALSE(negotiation().isRecording());
    EXPECT_TRUE(journal.empty());
    Frames(60 * 295);  // 4.2 + 295 s after the start
    EXPECT_EQ(text("State"), "0:01");
    // Before this step about 299.2 s have passed, and the remaining 0.8 s shows as 0:01 because
    // the label rounds up. One more second passes the 300 s mark.
    Frames(60);
    EXPECT_EQ(text("State"), "Available");
    EXPECT_TRUE(negotiation().negotiationButton->interactable);
    EXPECT_EQ(negotiation().negotiationButtonImage->color, negotiation().availableColor);
    // A new result replaces the old discount, also by a smaller one.
    Negotiate(AmplitudeFor(30));
    EXPECT_EQ(negotiation().CurrentDiscountPercent(), 20);
}

// The microphone disappears after the launch, so the device check has to happen when Record is
// called. The cooldown must not start for a recording that could not begin.
TEST_F(TraderTest, WithoutAMicrophoneNothingStartsAndNoCooldownRuns) {
    Launch();
    mic->SetNone();
    negotiation().Record();
    Frames(10);
    EXPECT_TRUE(engine().log().Contains(
        LogLevel::Warning, "[NegotiationDiscountSystem] No microphone devices found."));
    EXPECT_FALSE(negotiation().isRecording());
    EXPECT_EQ(negotiation().cooldownRemaining(), 0);
    EXPECT_EQ(text("State"), "Available");
}

// Clearing without a discount stays silent, so listeners are not told of a change that did not
// happen. With one, a single "0" goes out and the greeting, marks and average are reset.
TEST_F(TraderTest, ClearingRaisesOnlyWhenThereIsSomethingToClear) {
    Launch();
    journal.clear();
    negotiation().ClearDiscount();
    EXPECT_TRUE(journal.empty());
    Negotiate(AmplitudeFor(45));
    journal.clear();
    negotiation().ClearDiscount();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "0");
    EXPECT_EQ(text("Percent"), "0%");
    EXPECT_EQ(text("Reply"), "hello");
    EXPECT_FALSE(active("SaleBuy"));
    EXPECT_EQ(negotiation().LastAverageLoudness(), 0);
}

TEST_F(TraderTest, ClosingThePanelDuringARecordingDropsItButKeepsTheCooldown) {
    Launch();
    Negotiate(AmplitudeFor(45));
    // Lets the first cooldown run out so the second recording is accepted. The 30% from the first
    // one is what must survive the closing.
    Frames(60 * 300);
    Feed(AmplitudeFor(90));
    negotiation().Record();
    Frames(60);
    journal.clear();
    engine().Find("TraderPanel")->SetActive(false);
    // Just "stop" arrives and no percent, since an interrupted recording has no result.
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0], "stop");
    EXPECT_FALSE(negotiation().isRecording());
    EXPECT_EQ(negotiation().CurrentDiscountPercent(), 30);
    // One second of the 300 has been used: closing the panel does not give the attempt back.
    EXPECT_GT(negotiation().cooldownRemaining(), 298);
    EXPECT_TRUE(engine().Find("TraderPanel/BuyButton")->GetComponent<Button>()->interactable);
    EXPECT_FALSE(mic->isOpen());
}

TEST_F(TraderTest, PricesWithTheDiscountRoundUp) {
    Launch();
    EXPECT_EQ(negotiation().GetDiscountedPrice(11), 11);
    Negotiate(AmplitudeFor(30));
    ASSERT_EQ(negotiation().CurrentDiscountPercent(), 20);
    EXPECT_EQ(negotiation().GetDiscountedPrice(11), 9);  // 8.8
    EXPECT_EQ(negotiation().GetDiscountedPrice(10), 8);
    EXPECT_EQ(negotiation().GetDiscountedPrice(0), 0);
    EXPECT_EQ(negotiation().GetPriceWithBonusPercent(-3), 0);
    Frames(60 * 300);
    Negotiate(AmplitudeFor(90));
    ASSERT_EQ(negotiation().CurrentDiscountPercent(), 45);
    EXPECT_EQ(negotiation().GetPriceWithBonusPercent(7), 11);  // 10.15
}

// The preference and the event are changed together, and the reply already on screen is redrawn
// without a new recording.
TEST_F(TraderTest, TheReplyFollowsTheLanguage) {
    Launch();
    Negotiate(AmplitudeFor(45));
    using L = GameSettingsUI::GameLanguage;
    engine().prefs().SetInt(GameSettingsUI::KeyLang, 2);
    GameSettingsUI::LanguageChanged(engine()).Raise(L::Spanish);
    EXPECT_EQ(text("Reply"), "medio");
    engine().prefs().SetInt(GameSettingsUI::KeyLang, 3);
    GameSettingsUI::LanguageChanged(engine()).Raise(L::Portuguese);
    EXPECT_EQ(text("Reply"), "médio");
    // A reply without Portuguese falls back to English.
    negotiation().ClearDiscount();
    // Waits out the cooldown, so that the silent recording is accepted and produces its own reply.
    Frames(60 * 300);
    Negotiate(0);
    EXPECT_EQ(text("Reply"), "nothing");
}

// Minutes do not roll over into hours: 3725 s is 62 × 60 + 5, shown as 62:05. Seconds are padded
// to two digits, so 7 becomes 0:07.
TEST(NegotiationFormatTime, MinutesAndTwoDigitSeconds) {
    struct Case {
        int seconds;
        const char* text;
    } cases[] = {{300, "5:00"}, {299, "4:59"}, {7, "0:07"}, {0, "0:00"}, {3725, "62:05"}};
    for (const Case& c : cases)
        EXPECT_EQ(NegotiationDiscountSystem::FormatTime(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace farm::test
