// The one rule for every change of the wallet: a change goes through when what really reaches
// the stored balance is within a hundredth of a coin of what was asked, else nothing moves.
#include <cfloat>
#include <climits>
#include <cmath>
#include <string>

#include "wallet_fixture.h"

namespace farm::test {
namespace {

using Result = CurrencyStorage::ChangeResult;

// A float has 24 significant bits, so its step doubles at each power of two. Just above 2^24 the
// step is 2, above 2^26 it is 8 and above 2^60 it is 2^37; just below each of them it is half of
// that.
constexpr double k2p24 = 16777216.0;
constexpr double k2p26 = 67108864.0;
constexpr double k2p60 = 1152921504606846976.0;

// Matches part of a line, so "CurrencyStorage" counts each warning that mentions the wallet and
// "CurrencyStorage: refused" just the refusals.
int CountLines(const Log& log, LogLevel level, std::string_view text) {
    int n = 0;
    for (const LogLine& line : log.Lines())
        if (line.level == level && line.text.find(text) != std::string::npos) ++n;
    return n;
}

struct RuleCase {
    // Becomes the test's name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    float balance;
    // A double, so that the asked amount is not already rounded to a float before the rule judges
    // it.
    double change;  ///< negative: spent
    bool accepted;
    float stored;  ///< the balance afterwards
};

class WalletRuleTest : public WalletTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(WalletRuleTest, MovesTheAskedAmountToWithinAHundredthOrNothing) {
    const RuleCase& c = GetParam();
    StoreFloat("Money", c.balance);
    // Wheat is not part of these changes and must still be 7 at the end, whichever way the money
    // goes.
    StoreInt("Wheat", 7);
    LaunchWallet();
    engine().prefs().DeleteKey("Money");  // so a refused change is seen not to save
    const Result result = wallet().Transact(c.change, 0);
    if (c.accepted) {
        EXPECT_EQ(result, Result::Done);
        EXPECT_EQ(wallet().Money(), c.stored);
        EXPECT_EQ(engine().prefs().GetFloat("Money", -1), c.stored);
        // What left or entered the balance (exact in double for these floats) is the price.
        EXPECT_LT(std::abs((double{c.stored} - c.balance) - c.change), 0.01);
        EXPECT_TRUE(moneyAnim().isPulsing);
        EXPECT_EQ(CountLines(engine().log(), LogLevel::Warning, "CurrencyStorage"), 0);
    } else {
        EXPECT_EQ(result, Result::Refused);
        EXPECT_EQ(wallet().Money(), c.balance);
        EXPECT_FALSE(engine().prefs().HasKey("Money"));
        EXPECT_FALSE(moneyAnim().isPulsing);
        // A refusal gives no visual sign. The flash is kept for a currency that is too short, and
        // the pulse for a change that went through.
        EXPECT_EQ(moneyAnim().flashTimer, 0);
        EXPECT_EQ(CountLines(engine().log(), LogLevel::Warning, "CurrencyStorage: refused"), 1);
    }
    EXPECT_EQ(wallet().Wheat(), 7);
}

// Worked rows: below 2^26 the step is 4, so spending 48 is twelve steps and exact, while spending
// 50 would miss by 2 and is refused. Above 2^26 the step is 8, so earning 50 would add 48. At 2^24
// spending 1 works, as the step below is 1, but earning 1 would round back to 2^24. Adding 1 to
// FLT_MAX changes nothing, and adding FLT_MAX would overflow, so both are refused.
INSTANTIATE_TEST_SUITE_P(
    Balances, WalletRuleTest,
    ::testing::Values(
        // Fractional balances: the sum is no float, but within far less than a hundredth.
        RuleCase{"Fraction5_7Earns60", 5.7f, 60, true, 65.7f},
        RuleCase{"Fraction0_1Earns6", 0.1f, 6, true, 6.1f},
        RuleCase{"Fraction1000_3Earns42", 1000.3f, 42, true, 1042.3f},
        RuleCase{"Fraction5_7Spends5", 5.7f, -5, true, 0.6999998092651367f},
        RuleCase{"Fraction5_7SpendsAll", 5.7f, -double{5.7f}, true, 0},
        RuleCase{"TenSpendsTen", 10, -10, true, 0},
        // Where a float's step passes a hundredth: 2^17 and 2^18 keep 0.1 within 0.00625,
        // 2^19 would take 0.125.
        RuleCase{"TwoTo17Earns0_1", 131072, 0.1, true, 131072.09375f},
        RuleCase{"TwoTo18Earns0_1", 262144, 0.1, true, 262144.09375f},
        RuleCase{"TwoTo19Earns0_1", 524288, 0.1, false, 524288},
        // 2^24: odd whole amounts above it are no floats.
        RuleCase{"TwoTo24Earns1", k2p24, 1, false, k2p24},
        RuleCase{"TwoTo24Earns2", k2p24, 2, true, k2p24 + 2},
        RuleCase{"TwoTo24Spends1", k2p24, -1, true, k2p24 - 1},
        RuleCase{"TwoTo24Plus2Spends1", k2p24 + 2, -1, false, k2p24 + 2},
        // 2^26: the barn took 48 for 50.
        RuleCase{"TwoTo26Spends50", k2p26, -50, false, k2p26},
        RuleCase{"TwoTo26Spends48", k2p26, -48, true, k2p26 - 48},
        RuleCase{"TwoTo26Earns50", k2p26, 50, false, k2p26},
        RuleCase{"TwoTo26Earns48", k2p26, 48, true, k2p26 + 48},
        // 2^60: a wheat bought for nothing.
        RuleCase{"TwoTo60Spends12", k2p60, -12, false, k2p60},
        RuleCase{"TwoTo60Earns12", k2p60, 12, false, k2p60},
        RuleCase{"TwoTo60EarnsOneStep", k2p60, 137438953472.0, true, k2p60 + 137438953472.0},
        RuleCase{"TwoTo60SpendsAll", k2p60, -k2p60, true, 0},
        // The float limits: past the largest float, and the smallest one.
        RuleCase{"MaxFloatEarns1", FLT_MAX, 1, false, FLT_MAX},
        RuleCase{"MaxFloatEarnsMaxFloat", FLT_MAX, FLT_MAX, false, FLT_MAX},
        RuleCase{"MaxFloatSpends1", FLT_MAX, -1, false, FLT_MAX},
        RuleCase{"MaxFloatSpendsOneStep", FLT_MAX, -20282409603651670423947251286016.0, true,
                 3.4028232635611926e38f},
        RuleCase{"MaxFloatSpendsAll", FLT_MAX, -double{FLT_MAX}, true, 0},
        RuleCase{"Float3_4e38Earns1000", 3.4e38f, 1000, false, 3.4e38f},
        RuleCase{"SmallestFloatEarns1", 1e-45f, 1, true, 1},
        RuleCase{"ZeroEarnsAHalfHundredth", 0, 0.005, true, 0.005f}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

TEST_F(WalletTest, SpendAndAddMoneyKeepTheRule) {
    StoreFloat("Money", static_cast<float>(k2p26));
    LaunchWallet();
    EXPECT_FALSE(wallet().SpendMoney(50));
    wallet().AddMoney(50);
    EXPECT_EQ(wallet().Money(), static_cast<float>(k2p26));
    // Both attempts are logged because -50 and 50 are different changes; a repeat of the same one
    // at the same balance would add no line.
    EXPECT_EQ(CountLines(engine().log(), LogLevel::Warning, "CurrencyStorage: refused"), 2);
    EXPECT_TRUE(wallet().SpendMoney(48));
    EXPECT_EQ(wallet().Money(), static_cast<float>(k2p26 - 48));
}

struct WheatCase {
    const char* name;
    int balance;
    // Wider than the balance, so that a row can ask for more than an int holds.
    long long change;
    Result result;
    int stored;
};

class WalletWheatRuleTest : public WalletTest, public ::testing::WithParamInterface<WheatCase> {};

TEST_P(WalletWheatRuleTest, WheatMovesWholeOrNotAtAll) {
    const WheatCase& c = GetParam();
    StoreInt("Wheat", c.balance);
    LaunchWallet();
    EXPECT_EQ(wallet().Transact(0, c.change), c.result);
    EXPECT_EQ(wallet().Wheat(), c.stored);
    EXPECT_EQ(engine().prefs().GetInt("Wheat", -1), c.stored);
    EXPECT_EQ(CountLines(engine().log(), LogLevel::Warning, "CurrencyStorage: refused"),
              c.result == Result::Refused ? 1 : 0);
    // Only a shortage flashes the label. Wheat that would not fit is refused with a warning
    // instead.
    EXPECT_EQ(wheatAnim().flashTimer > 0, c.result == Result::NotEnoughWheat);
}

// The far rows catch careless arithmetic. 1LL << 40 has 32 zero low bits, so cutting it to an int
// would make it a change of 0. LLONG_MIN has no positive counterpart, so a shortage check that
// negates the change would overflow.
INSTANTIATE_TEST_SUITE_P(
    Balances, WalletWheatRuleTest,
    ::testing::Values(WheatCase{"UpToTheLargestInt", INT_MAX - 1, 1, Result::Done, INT_MAX},
                      WheatCase{"PastTheLargestInt", INT_MAX - 1, 2, Result::Refused, INT_MAX - 1},
                      WheatCase{"FarPastTheLargestInt", 5, 1LL << 40, Result::Refused, 5},
                      WheatCase{"AllOfTheLargestInt", INT_MAX, -INT_MAX, Result::Done, 0},
                      WheatCase{"OneMoreThanHeld", 3, -4, Result::NotEnoughWheat, 3},
                      WheatCase{"FarMoreThanHeld", 3, LLONG_MIN, Result::NotEnoughWheat, 3}),
    [](const ::testing::TestParamInfo<WheatCase>& info) { return std::string(info.param.name); });

TEST_F(WalletTest, AChangeOfBothCurrenciesMovesBothOrNeither) {
    StoreFloat("Money", 100);
    // Leaves room for 5 more, so the 10 asked for below cannot fit.
    StoreInt("Wheat", INT_MAX - 5);
    LaunchWallet();
    // The money could go, the wheat could not arrive: neither moves.
    EXPECT_EQ(wallet().Transact(-12, 10), Result::Refused);
    EXPECT_EQ(wallet().Money(), 100);
    EXPECT_EQ(wallet().Wheat(), INT_MAX - 5);
    EXPECT_FALSE(moneyAnim().isPulsing);
    // And the other way round: the wheat could go, the money would not arrive whole.
    wallet().SetMoney(static_cast<float>(k2p26));
    wallet().SetWheat(10);
    // From 2^26 a gain of 50 would land on 48 more, off by 2, so the 10 wheat stay as well. With
    // 48 the same exchange goes through.
    EXPECT_EQ(wallet().Transact(50, -10), Result::Refused);
    EXPECT_EQ(wallet().Money(), static_cast<float>(k2p26));
    EXPECT_EQ(wallet().Wheat(), 10);
    EXPECT_EQ(wallet().Transact(48, -10), Result::Done);
    EXPECT_EQ(wallet().Money(), static_cast<float>(k2p26 + 48));
    EXPECT_EQ(wallet().Wheat(), 0);
    EXPECT_EQ(engine().prefs().GetFloat("Money", -1), static_cast<float>(k2p26 + 48));
    EXPECT_EQ(engine().prefs().GetInt("Wheat", -1), 0);
}

TEST_F(WalletTest, EveryShortCurrencyFlashesAndNothingMoves) {
    StoreFloat("Money", 5);
    StoreInt("Wheat", 2);
    LaunchWallet();
    // With both currencies short the result names money, but both labels flash, so the wheat check
    // must not be skipped once money has failed.
    EXPECT_EQ(wallet().Transact(-6, -3), Result::NotEnoughMoney);
    EXPECT_GT(moneyAnim().flashTimer, 0);
    EXPECT_GT(wheatAnim().flashTimer, 0);
    EXPECT_EQ(wallet().Money(), 5);
    EXPECT_EQ(wallet().Wheat(), 2);
    // Spending 5 of 5 is allowed, so only the wheat is short here, and the money must still not
    // leave.
    EXPECT_EQ(wallet().Transact(-5, -3), Result::NotEnoughWheat);
    EXPECT_EQ(wallet().Money(), 5);
    // Being short is an ordinary outcome and is reported by the result and the flash, not in the
    // log.
    EXPECT_EQ(CountLines(engine().log(), LogLevel::Warning, "CurrencyStorage"), 0);
}

TEST_F(WalletTest, NoChangeAndANotANumberChangeMoveNothing) {
    StoreFloat("Money", 5);
    LaunchWallet();
    // With the key gone, a save made by either call below would bring it back and be seen.
    engine().prefs().DeleteKey("Money");
    EXPECT_EQ(wallet().Transact(0, 0), Result::Nothing);
    // Comparisons with NaN are false, so a check that refuses when the difference is too large
    // would let it pass; the rule has to accept only a difference known to be small. The one wheat
    // is held back too.
    EXPECT_EQ(wallet().Transact(std::nan(""), 1), Result::Refused);
    EXPECT_EQ(wallet().Money(), 5);
    EXPECT_EQ(wallet().Wheat(), 0);
    EXPECT_FALSE(engine().prefs().HasKey("Money"));
}

TEST_F(WalletTest, ARepeatedRefusalAtTheSameBalanceWarnsOnce) {
    // A paying animal at a balance that cannot take its payout would write a line every tick.
    StoreFloat("Money", static_cast<float>(k2p60));
    LaunchWallet();
    // The step at 2^60 is 2^37, so adding 5 changes nothing and is refused each time, yet five
    // attempts leave one line.
    for (int i = 0; i < 5; ++i) wallet().AddMoney(5);
    EXPECT_EQ(CountLines(engine().log(), LogLevel::Warning, "CurrencyStorage: refused"), 1);
    wallet().AddMoney(6);  // another change
    EXPECT_EQ(CountLines(engine().log(), LogLevel::Warning, "CurrencyStorage: refused"), 2);
    wallet().AddWheat(1);  // a change that goes through: the next refusal is news again
    // The same change as the last refusal, at the same money. It warns again only because the
    // wheat went through in between.
    wallet().AddMoney(6);
    EXPECT_EQ(CountLines(engine().log(), LogLevel::Warning, "CurrencyStorage: refused"), 3);
}

TEST_F(WalletTest, TheRefusalNamesTheChangeAndTheBalances) {
    StoreFloat("Money", static_cast<float>(k2p26));
    StoreInt("Wheat", 4);
    LaunchWallet();
    // The wheat alone would have fitted, 4 + 3, but the change is refused as a whole and the
    // message names both parts.
    wallet().Transact(-50, 3);
    EXPECT_TRUE(engine().log().Contains(
        LogLevel::Warning,
        "CurrencyStorage: refused a change of -50 money and 3 wheat at 67108864 money and 4 "
        "wheat: the stored money cannot take it to within a hundredth; nothing changed."));
}

// --- the money label ---

struct LabelCase {
    float money;
    // Expected label text, compared character by character, so the exponent has no plus sign and
    // no padding zero.
    const char* shown;
};

class MoneyTextTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(MoneyTextTest, ShowsTheRoundedAmountNeverAClampedOne) {
    EXPECT_EQ(CurrencyStorage::FormatMoney(GetParam().money), GetParam().shown);
}

// Halves go to the even neighbour: 0.5 shows 0, while 1.5 and 2.5 both show 2. In the short form
// trailing zeros are dropped, so FLT_MAX, about 3.403e38, rounds to 3.40 and shows "3.4e38".
// Rounding can also carry into the exponent: 9999999e3 is 9.999999e9, which becomes 10.0e9 and is
// written "1e10".
INSTANTIATE_TEST_SUITE_P(Amounts, MoneyTextTest,
                         ::testing::Values(LabelCase{0, "0"}, LabelCase{0.5f, "0"},
                                           LabelCase{1.5f, "2"}, LabelCase{2.5f, "2"},
                                           LabelCase{3.5f, "4"}, LabelCase{12.4f, "12"},
                                           LabelCase{65.7f, "66"}, LabelCase{16777216, "16777216"},
                                           LabelCase{67108816, "67108816"},
                                           // The largest float below 2^31 still reads in full.
                                           LabelCase{2147483520.0f, "2147483520"},
                                           // From 2^31 on, three significant digits.
                                           LabelCase{2147483648.0f, "2.15e9"},
                                           LabelCase{9999999e3f, "1e10"}, LabelCase{1e10f, "1e10"},
                                           LabelCase{1152921504606846976.0f, "1.15e18"},
                                           LabelCase{1e38f, "1e38"}, LabelCase{3.4e38f, "3.4e38"},
                                           LabelCase{FLT_MAX, "3.4e38"}));

TEST_F(WalletTest, TheLabelOfAHugeStoredAmountIsNotClamped) {
    // Far beyond the int range, so a label that went through an int could not show it.
    StoreFloat("Money", 3.4e38f);
    LaunchWallet();
    EXPECT_EQ(label("Money").text, "3.4e38");
    wallet().SetMoney(2147483520.0f);
    // Setting the balance redraws the label at once, and an amount below 2^31 returns to the full
    // digits.
    EXPECT_EQ(label("Money").text, "2147483520");
}

}  // namespace
}  // namespace farm::test
