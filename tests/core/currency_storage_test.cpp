/*
 * Runs the wallet in a small scene and checks its amounts, stored keys, labels and animations
 * together. Tests store their starting amounts before launching, because the wallet reads them
 * then and later saves its own copy over whatever is stored. An accepted change saves both keys at
 * once, updates the label and starts a pulse sized by the difference, while a spend beyond the
 * balance flashes the label instead. Launching again within a test acts as a new run on the same
 * data folder.
 */
#include <climits>
#include <cmath>

#include "wallet_fixture.h"

namespace farm::test {
namespace {

// --- loading ---

TEST_F(WalletTest, AFreshInstallShowsZeroAndWritesNothing) {
    LaunchWallet();
    EXPECT_EQ(label("Money").text, "0");
    EXPECT_EQ(label("Wheat").text, "0");
    // Had the zeros been written, the keys would count as stored and start values could no longer
    // apply.
    EXPECT_FALSE(engine().prefs().HasKey("Money"));
    EXPECT_FALSE(engine().prefs().HasKey("Wheat"));
}

TEST_F(WalletTest, StartValuesApplyOnlyToKeysNotStoredYet) {
    configure = [](CurrencyStorage& w) {
        w.startMoney = 100;
        w.startWheat = 3;
    };
    LaunchWallet();
    EXPECT_EQ(wallet().Money(), 100);
    EXPECT_EQ(wallet().Wheat(), 3);
    EXPECT_EQ(label("Money").text, "100");

    // Only Money is stored now. The first run changed nothing and so saved nothing, which is why
    // Wheat takes its start value once more.
    StoreFloat("Money", 7.5f);
    LaunchWallet();
    EXPECT_EQ(wallet().Money(), 7.5f);
    EXPECT_EQ(wallet().Wheat(), 3);
    EXPECT_FALSE(engine().prefs().HasKey("Wheat"));
}

TEST_F(WalletTest, AStoredNegativeAmountIsReportedAndReadAsZero) {
    StoreFloat("Money", -20);
    StoreInt("Wheat", -4);
    LaunchWallet();
    EXPECT_EQ(wallet().Money(), 0);
    EXPECT_EQ(wallet().Wheat(), 0);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "CurrencyStorage: stored Money"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "CurrencyStorage: stored Wheat"));
}

// --- changes ---

TEST_F(WalletTest, EveryChangeSavesBothKeysAndFlushesAtOnce) {
    LaunchWallet();
    wallet().AddMoney(12.5f);
    EXPECT_FALSE(engine().prefs().IsDirty());
    EXPECT_TRUE(engine().prefs().HasKey("Wheat"));  // written together
    wallet().AddWheat(3);
    // 12.5 lies halfway between two integers and is shown as the even one.
    EXPECT_EQ(label("Money").text, "12");
    EXPECT_EQ(label("Wheat").text, "3");
    LaunchWallet();  // no quit: the values are on disk already
    EXPECT_EQ(wallet().Money(), 12.5f);
    EXPECT_EQ(wallet().Wheat(), 3);
}

TEST_F(WalletTest, AWriteByAnotherAfterCreationIsOverwrittenByTheNextSave) {
    LaunchWallet();
    engine().prefs().SetFloat("Money", 999);
    // This saves both keys from the wallet's own copy, where Money is still 0, so the 999 is lost.
    wallet().AddWheat(1);
    EXPECT_EQ(engine().prefs().GetFloat("Money", -1), 0);
}

TEST_F(WalletTest, NonPositiveAddsAreIgnored) {
    StoreFloat("Money", 5);
    StoreInt("Wheat", 5);
    LaunchWallet();
    wallet().AddMoney(0);
    wallet().AddMoney(-3);
    // NaN compares false with everything, so a check for amount <= 0 alone would let it through.
    wallet().AddMoney(std::nanf(""));
    wallet().AddWheat(0);
    wallet().AddWheat(-2);
    EXPECT_EQ(wallet().Money(), 5);
    EXPECT_EQ(wallet().Wheat(), 5);
    EXPECT_EQ(moneyAnim().queuedPulses, 0);
    EXPECT_EQ(wheatAnim().queuedPulses, 0);
}

// A starting balance and a spend, then the expected return value, the balance left and whether the
// label flashes.
struct SpendCase {
    float money;
    float spend;
    bool ok;
    float left;
    bool flash;
};

class SpendMoneyTest : public WalletTest, public ::testing::WithParamInterface<SpendCase> {};

TEST_P(SpendMoneyTest, TakesOnlyWhatIsThereAndFlashesWhenShort) {
    const SpendCase& c = GetParam();
    StoreFloat("Money", c.money);
    LaunchWallet();
    EXPECT_EQ(wallet().SpendMoney(c.spend), c.ok);
    EXPECT_FLOAT_EQ(wallet().Money(), c.left);
    EXPECT_FLOAT_EQ(engine().prefs().GetFloat("Money"), c.left);
    EXPECT_EQ(moneyAnim().flashTimer > 0, c.flash);
    // A beat marks a change, so a refused spend may flash but must not pulse.
    EXPECT_EQ(moneyAnim().isPulsing, c.ok);
}

// The exact balance may be spent. Zero and negative amounts are refused without a flash, since
// nothing is short; infinity exceeds the balance and does flash.
INSTANTIATE_TEST_SUITE_P(Cases, SpendMoneyTest,
                         ::testing::Values(SpendCase{10, 10, true, 0, false},
                                           SpendCase{9.99f, 10, false, 9.99f, true},
                                           SpendCase{10, 4.5f, true, 5.5f, false},
                                           SpendCase{10, 0, false, 10, false},
                                           SpendCase{10, -1, false, 10, false},
                                           SpendCase{10, INFINITY, false, 10, true}));

struct SpendWheatCase {
    int wheat;
    int spend;
    bool ok;
    int left;
    bool flash;
};

class SpendWheatTest : public WalletTest, public ::testing::WithParamInterface<SpendWheatCase> {};

TEST_P(SpendWheatTest, TakesOnlyWhatIsThereAndFlashesWhenShort) {
    const SpendWheatCase& c = GetParam();
    // Stored as an int, unlike Money, which is a float.
    StoreInt("Wheat", c.wheat);
    LaunchWallet();
    EXPECT_EQ(wallet().SpendWheat(c.spend), c.ok);
    EXPECT_EQ(wallet().Wheat(), c.left);
    EXPECT_EQ(label("Wheat").text, std::to_string(c.left));
    EXPECT_EQ(wheatAnim().flashTimer > 0, c.flash);
}

INSTANTIATE_TEST_SUITE_P(Cases, SpendWheatTest,
                         ::testing::Values(SpendWheatCase{5, 5, true, 0, false},
                                           SpendWheatCase{4, 5, false, 4, true},
                                           SpendWheatCase{5, 0, false, 5, false},
                                           SpendWheatCase{5, -1, false, 5, false}));

TEST_F(WalletTest, SetMoneyBelowZeroStoresZeroAndPulsesForTheWholeOldAmount) {
    StoreFloat("Money", 50);
    LaunchWallet();
    wallet().SetMoney(-5);
    EXPECT_EQ(wallet().Money(), 0);
    EXPECT_EQ(engine().prefs().GetFloat("Money", -1), 0);
    // The amount goes from 50 to 0, not to -5. Of the 250 that gives a full pulse this is 0.2: 1 +
    // 0.2 × 5 = 2 beats, at 5 + 0.2 × 7 = 6.4 rad/s.
    EXPECT_EQ(moneyAnim().queuedPulses, 2);  // a change of 50
    EXPECT_FLOAT_EQ(moneyAnim().pulseSpeed, 6.4f);
}

TEST_F(WalletTest, SettingTheSameAmountSavesWithoutAPulse) {
    StoreFloat("Money", 50);
    StoreInt("Wheat", 10);
    LaunchWallet();
    // With the key gone, finding 50 again proves that SetMoney writes even when the amount does
    // not change.
    engine().prefs().DeleteKey("Money");
    wallet().SetMoney(50);
    wallet().SetWheat(10);
    EXPECT_EQ(engine().prefs().GetFloat("Money", -1), 50);
    EXPECT_FALSE(moneyAnim().isPulsing);
    EXPECT_FALSE(wheatAnim().isPulsing);
}

TEST_F(WalletTest, SetWheatBelowZeroStoresZeroAndPulsesForTheDifference) {
    StoreInt("Wheat", 10);
    LaunchWallet();
    wallet().SetWheat(-3);
    EXPECT_EQ(wallet().Wheat(), 0);
    EXPECT_EQ(engine().prefs().GetInt("Wheat", -1), 0);
    EXPECT_EQ(wheatAnim().queuedPulses, 3);  // 10 of 25: 1 + 0.4 × 5
}

TEST_F(WalletTest, AmountsPastWhatTheWalletHoldsAreRefusedWhole) {
    // Saturating would keep only part of the amount: 1 wheat of 5, none of the money.
    StoreInt("Wheat", INT_MAX - 1);
    StoreFloat("Money", 3e38f);
    LaunchWallet();
    // The sum would pass INT_MAX, and the money added next would come to 6e38, beyond the largest
    // float of about 3.4e38.
    wallet().AddWheat(5);
    wallet().AddMoney(3e38f);
    EXPECT_EQ(wallet().Wheat(), INT_MAX - 1);
    EXPECT_EQ(wallet().Money(), 3e38f);
    EXPECT_FALSE(wheatAnim().isPulsing);
    EXPECT_FALSE(moneyAnim().isPulsing);
    // A second run shows that the stored amounts were left alone too, not just those in memory.
    LaunchWallet();
    EXPECT_EQ(wallet().Wheat(), INT_MAX - 1);
    EXPECT_EQ(wallet().Money(), 3e38f);
}

TEST_F(WalletTest, NonFiniteAmountsAreRefusedWithAWarning) {
    StoreFloat("Money", 5);
    LaunchWallet();
    wallet().AddMoney(INFINITY);
    // NaN and infinity have separate messages in SetMoney, so both are tried.
    wallet().SetMoney(std::nanf(""));
    EXPECT_EQ(wallet().Money(), 5);
    wallet().SetMoney(INFINITY);  // not clamped to the largest float: that is not what was asked
    EXPECT_EQ(wallet().Money(), 5);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "AddMoney"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "SetMoney ignored a value"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "SetMoney ignored an infinite"));
}

// --- labels ---

struct RoundCase {
    float money;
    const char* shown;
};

class MoneyLabelTest : public WalletTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(MoneyLabelTest, ShowsTheNearestIntegerWithHalvesToEven) {
    LaunchWallet();
    wallet().SetMoney(GetParam().money);
    EXPECT_EQ(label("Money").text, GetParam().shown);
}

// Rounding halves up would show 3 for 2.5 and 1 for 0.5. The large amount must appear without
// grouping or an exponent.
INSTANTIATE_TEST_SUITE_P(Cases, MoneyLabelTest,
                         ::testing::Values(RoundCase{2.5f, "2"}, RoundCase{3.5f, "4"},
                                           RoundCase{12.4f, "12"}, RoundCase{12.6f, "13"},
                                           RoundCase{0.5f, "0"}, RoundCase{1234567, "1234567"}));

TEST_F(WalletTest, MissingLabelsAreSkipped) {
    Launch("en", [](Engine& e) { e.CreateObject("Wallet").AddComponent<CurrencyStorage>(); });
    wallet().AddMoney(10);
    // With no wheat this spend falls short, the case that would flash a label if there were one.
    EXPECT_FALSE(wallet().SpendWheat(1));
    wallet().RefreshUI();
    Frames(5);
    EXPECT_EQ(wallet().Money(), 10);
    EXPECT_EQ(moneyAnim().queuedPulses, 0);  // no rectangle: no beats
    EXPECT_EQ(wheatAnim().flashTimer, 0);    // no label: no flash
}

// --- pulses driven by changes ---

struct PulseCase {
    bool money;
    float amount;
    int beats;
    float speed;
};

class ChangePulseTest : public WalletTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(ChangePulseTest, LargerChangesBeatMoreAndFaster) {
    const PulseCase& c = GetParam();
    LaunchWallet();
    if (c.money)
        wallet().AddMoney(c.amount);
    else
        wallet().AddWheat(static_cast<int>(c.amount));
    CurrencyStorage::AnimatedText& anim = c.money ? moneyAnim() : wheatAnim();
    EXPECT_EQ(anim.queuedPulses, c.beats);
    EXPECT_NEAR(anim.pulseSpeed, c.speed, 1e-4);
}

// The share is the change over 250 for money or over 25 for wheat, at most 1, and gives 1 + 5 ×
// share beats at 5 + 7 × share rad/s. For 125 the share is 0.5: 3.5 beats, rounded to 4, at 8.5.
// So 1000 pulses no harder than 250.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangePulseTest,
    ::testing::Values(PulseCase{true, 250, 6, 12}, PulseCase{true, 1000, 6, 12},
                      PulseCase{true, 50, 2, 6.4f}, PulseCase{true, 0.1f, 1, 5.0028f},
                      PulseCase{true, 125, 4, 8.5f},  // 3.5 beats
                      PulseCase{false, 25, 6, 12}, PulseCase{false, 5, 2, 6.4f}));

TEST_F(WalletTest, HalfBeatsRoundToTheEvenCount) {
    // The count grows from 1 to this maximum, so half the range lands on 2.5. Rounding halves up
    // would give 3, a difference that the 3.5 beats in the cases above cannot show.
    configure = [](CurrencyStorage& w) { w.maxPulseCount = 4; };
    LaunchWallet();
    wallet().AddMoney(125);  // 1 + 0.5 × 3 = 2.5 beats
    EXPECT_EQ(moneyAnim().queuedPulses, 2);
}

TEST_F(WalletTest, EightQuickLargeAddsQueueTwelveBeatsAtFullSpeedUntilTheyEnd) {
    LaunchWallet();
    // Each add asks for 6 beats, 48 in all, and the queue stops at 12.
    for (int i = 0; i < 8; ++i) wallet().AddMoney(250);
    EXPECT_EQ(moneyAnim().queuedPulses, 12);
    double elapsed = 0;
    int lastQueued = 12;
    // The limit of 10 s ends the loop if the beats never run out.
    while (moneyAnim().isPulsing && elapsed < 10) {
        ASSERT_FLOAT_EQ(moneyAnim().pulseSpeed, 12);
        // With no new adds the queue may only shrink.
        ASSERT_LE(moneyAnim().queuedPulses, lastQueued);
        lastQueued = moneyAnim().queuedPulses;
        Frames(1);
        elapsed += 1.0 / 60;
    }
    // 12 beats of 2π at 12 rad/s: 2π seconds.
    EXPECT_NEAR(elapsed, 2 * kPi, 0.05);
    EXPECT_EQ(moneyAnim().queuedPulses, 0);
    EXPECT_EQ(moneyAnim().pulseSpeed, 0);
    // Gives the idle easing a second to bring the scale back exactly to its base.
    Frames(60);
    EXPECT_EQ(engine().Find("Money")->localScale(), kLabelScale);
}

TEST_F(WalletTest, ASmallAddDuringAFastSequenceAddsABeatAndKeepsTheSpeed) {
    LaunchWallet();
    wallet().AddMoney(250);
    Frames(10);  // 2 rad into the first beat
    float phase = moneyAnim().pulsePhase;
    ASSERT_GT(phase, 0);
    // A change of 1 asks for one beat at about 5.03 rad/s. The beat joins the six already queued,
    // but the slower speed must not replace 12.
    wallet().AddMoney(1);
    EXPECT_EQ(moneyAnim().queuedPulses, 7);
    EXPECT_FLOAT_EQ(moneyAnim().pulseSpeed, 12);
    EXPECT_EQ(moneyAnim().pulsePhase, phase);
}

TEST_F(WalletTest, AnimationsRunOnUnscaledTime) {
    LaunchWallet();
    // Stops scaled time altogether, so any movement below has to come from unscaled time.
    engine().time().timeScale = 0;
    wallet().AddMoney(50);
    wallet().FlashWheat();
    Frames(6);
    EXPECT_GT(moneyAnim().pulsePhase, 0);
    EXPECT_NE(engine().Find("Money")->localScale(), kLabelScale);
    EXPECT_NE(label("Wheat").color, kLabelColor);
}

TEST_F(WalletTest, DisablingTheWalletSnapsTheLabelsBack) {
    LaunchWallet();
    wallet().AddMoney(250);
    wallet().FlashMoney();
    // The label must be off its base before the wallet is disabled, or the snap back would prove
    // nothing; the two assertions that follow make sure of it.
    Frames(5);
    ASSERT_NE(label("Money").color, kLabelColor);
    ASSERT_NE(engine().Find("Money")->localScale(), kLabelScale);
    engine().Find("Wallet")->SetActive(false);
    EXPECT_EQ(label("Money").color, kLabelColor);
    EXPECT_EQ(engine().Find("Money")->localScale(), kLabelScale);
    // The queue is dropped as well, so no beats are left over for when the wallet is enabled
    // again.
    EXPECT_EQ(moneyAnim().queuedPulses, 0);
    EXPECT_FALSE(moneyAnim().isPulsing);
    EXPECT_EQ(moneyAnim().flashTimer, 0);
}

}  // namespace
}  // namespace farm::test
