#include <cmath>
#include <limits>

#include "trader_fixture.h"

namespace farm::test {
namespace {

/// The RMS of a square wave with the given loudness (meter level × 100) under the defaults.
float AmplitudeFor(float loudness) {
    return std::pow(10.0f, (loudness / 100.0f * 37.0f - 45.0f) / 20.0f);
}

class TradeTest : public TraderTest {};

TEST_F(TradeTest, PricesShowTheTypedAmountOrTheUnitPrices) {
    Launch();
    struct Case {
        const char* typed;
        int amount;
        const char* buy;
        const char* sell;
    } cases[] = {
        {"10", 10, "120", "60"},       {"", 0, "12", "6"},
        {"0", 0, "12", "6"},           {"-5", 0, "12", "6"},
        {"abc", 0, "12", "6"},         {"3.5", 0, "12", "6"},
        {" 7 ", 7, "84", "42"},        {"+3", 3, "36", "18"},
        {"99999999999", 0, "12", "6"}, {"2147483647", 2147483647, "25769803764", "12884901882"},
    };
    for (const Case& c : cases) {
        Type(c.typed);
        EXPECT_EQ(trade().currentAmount, c.amount) << c.typed;
        EXPECT_EQ(text("BuyPrice"), c.buy) << c.typed;
        EXPECT_EQ(text("SellPrice"), c.sell) << c.typed;
    }
}

TEST_F(TradeTest, TheAmountInTheFieldAtCreationCounts) {
    configure = [](NegotiationDiscountSystem&, WheatTradeSystem& t) {
        t.amountInput->SetTextWithoutNotify("4");
    };
    Launch();
    EXPECT_EQ(trade().currentAmount, 4);
    EXPECT_EQ(text("BuyPrice"), "48");
}

TEST_F(TradeTest, BuyAndSellMoveMoneyAndWheatAtTheDefaultPrices) {
    Launch(200, 5);
    Type("10");
    trade().Buy();
    EXPECT_FLOAT_EQ(wallet().Money(), 80);
    EXPECT_EQ(wallet().Wheat(), 15);
    trade().Sell();
    EXPECT_FLOAT_EQ(wallet().Money(), 140);
    EXPECT_EQ(wallet().Wheat(), 5);
}

TEST_F(TradeTest, RefusedTradesMoveNothing) {
    struct Case {
        const char* typed;
        float money;
        int wheat;
    } cases[] = {
        {"10", 119, 9},              // one short of each
        {"", 1000, 100},             // empty
        {"0", 1000, 100},            //
        {"-5", 1000, 100},           //
        {"ten", 1000, 100},          // not a number
        {"99999999999", 1000, 100},  // beyond 32 bits
        {"2147483647", 1000, 100},   // affordable by nobody
    };
    for (const Case& c : cases) {
        Launch(c.money, c.wheat);
        Type(c.typed);
        trade().Buy();
        trade().Sell();
        EXPECT_FLOAT_EQ(wallet().Money(), c.money) << c.typed;
        EXPECT_EQ(wallet().Wheat(), c.wheat) << c.typed;
    }
}

TEST_F(TradeTest, EachTierTradesAtItsRowAndOneTradeUsesTheDiscountUp) {
    struct Case {
        float loudness;
        int percent;
        const char* buy;
        const char* sell;
    } cases[] = {{30, 20, "110", "70"}, {45, 30, "100", "70"}, {90, 45, "90", "80"}};
    for (const Case& c : cases) {
        Launch(1000, 100);
        Type("10");
        Negotiate(AmplitudeFor(c.loudness));
        ASSERT_EQ(negotiation().CurrentDiscountPercent(), c.percent);
        EXPECT_EQ(text("BuyPrice"), c.buy) << c.percent;
        EXPECT_EQ(text("SellPrice"), c.sell) << c.percent;
        // The runs share one save: compare with what this one started from.
        const float money = wallet().Money();
        const int wheat = wallet().Wheat();
        const float sell = static_cast<float>(std::stoi(c.sell));
        trade().Sell();
        EXPECT_FLOAT_EQ(wallet().Money(), money + sell) << c.percent;
        EXPECT_EQ(wallet().Wheat(), wheat - 10);
        EXPECT_EQ(negotiation().CurrentDiscountPercent(), 0);
        EXPECT_EQ(text("BuyPrice"), "120");
        EXPECT_EQ(text("SellPrice"), "60");
        trade().Sell();  // the second trade at the default price
        EXPECT_FLOAT_EQ(wallet().Money(), money + sell + 60) << c.percent;
    }
}

TEST_F(TradeTest, ABuyRefusedForLackOfMoneyKeepsTheDiscount) {
    Launch(50, 0);
    Type("10");
    Negotiate(AmplitudeFor(45));
    trade().Buy();
    EXPECT_FLOAT_EQ(wallet().Money(), 50);
    EXPECT_EQ(negotiation().CurrentDiscountPercent(), 30);
    wallet().AddMoney(50);
    trade().Buy();
    EXPECT_FLOAT_EQ(wallet().Money(), 0);
    EXPECT_EQ(wallet().Wheat(), 10);
    EXPECT_EQ(negotiation().CurrentDiscountPercent(), 0);
}

TEST_F(TradeTest, TierPercentsOutsideTheTableTradeAtTheDefaultPrices) {
    configure = [](NegotiationDiscountSystem& n, WheatTradeSystem&) {
        n.lowDiscountPercent = 25;
        n.mediumDiscountPercent = 35;
        n.highDiscountPercent = 50;
    };
    Launch();
    Type("1");
    Negotiate(AmplitudeFor(90));
    ASSERT_EQ(negotiation().CurrentDiscountPercent(), 50);
    EXPECT_EQ(text("BuyPrice"), "12");
    EXPECT_EQ(text("SellPrice"), "6");
}

TEST_F(TradeTest, OrdinaryTradesGoThroughAndTradesTheWalletCannotHoldWholeMoveNothing) {
    const int maxInt = std::numeric_limits<int>::max();
    struct Case {
        float money;
        int wheat;
        const char* typed;
        bool buy;
        bool traded;
        float moneyAfter;
        int wheatAfter;
    } cases[] = {
        // Fractional balances: the new float is not exact, but every coin arrives.
        {5.7f, 10, "10", false, true, 65.7f, 0},
        {0.1f, 1, "1", false, true, 6.1f, 0},
        {1000.3f, 7, "7", false, true, 1042.3f, 0},
        {100.25f, 0, "8", true, true, 4.25f, 8},
        // 2^24: 12 × 1 398 102 = 16 777 224 is no float, but it lands on one exactly.
        {16777216.0f, 0, "1", true, true, 16777204.0f, 1},
        {16777216.0f, 1, "1", false, true, 16777222.0f, 0},
        // 2^26: 6 coins for a wheat would arrive as 8.
        {67108864.0f, 1, "1", false, false, 67108864.0f, 1},
        {67108864.0f, 4, "4", false, true, 67108888.0f, 0},
        // 2^60: a wheat would be bought for nothing, or sold for nothing.
        {1152921504606846976.0f, 0, "1", true, false, 1152921504606846976.0f, 0},
        {1152921504606846976.0f, 1, "1", false, false, 1152921504606846976.0f, 1},
        // The largest float: the money of a sale cannot arrive at all.
        {3.4e38f, 5, "5", false, false, 3.4e38f, 5},
        // The wheat would pass the largest int.
        {1000, maxInt - 5, "10", true, false, 1000, maxInt - 5},
        {1000, maxInt - 5, "5", true, true, 940, maxInt},
    };
    for (const Case& c : cases) {
        // A new run on a save without a wallet, so the start amounts apply and the log is new.
        Start();
        engine().prefs().DeleteKey("Money");
        engine().prefs().DeleteKey("Wheat");
        engine().prefs().Flush();
        Launch(c.money, c.wheat);
        Type(c.typed);
        if (c.buy)
            trade().Buy();
        else
            trade().Sell();
        const std::string what =
            std::string(c.buy ? "buy " : "sell ") + c.typed + " at " + std::to_string(c.money);
        EXPECT_EQ(wallet().Money(), c.moneyAfter) << what;
        EXPECT_EQ(wallet().Wheat(), c.wheatAfter) << what;
        EXPECT_EQ(engine().log().Contains(LogLevel::Warning, "CurrencyStorage: refused"), !c.traded)
            << what;
        // The trader names no second reason: the wallet's line is the one warning.
        EXPECT_FALSE(engine().log().Contains(LogLevel::Warning, "WheatTradeSystem")) << what;
    }
}

TEST_F(TradeTest, ARefusedTradeKeepsTheDiscount) {
    Launch(1152921504606846976.0f, 0);
    Type("1");
    Negotiate(AmplitudeFor(60));
    const int percent = negotiation().CurrentDiscountPercent();
    ASSERT_GT(percent, 0);
    trade().Buy();
    EXPECT_EQ(wallet().Wheat(), 0);
    EXPECT_EQ(negotiation().CurrentDiscountPercent(), percent);
}

TEST_F(TradeTest, ACostBeyondFloatPrecisionIsNotRoundedIntoAnAffordablePrice) {
    // 1 398 102 wheat at 12 cost 16 777 224; the wallet holds 16 777 216 (2^24), which a float
    // rounding of the cost could match.
    Launch(16777216.0f, 0);
    Type("1398102");
    trade().Buy();
    EXPECT_FLOAT_EQ(wallet().Money(), 16777216.0f);
    EXPECT_EQ(wallet().Wheat(), 0);
}

TEST_F(TradeTest, WithoutAWalletNothingHappens) {
    configure = [](NegotiationDiscountSystem&, WheatTradeSystem& t) { t.currencyStorage = {}; };
    Launch(100, 100);
    Type("1");
    trade().Buy();
    trade().Sell();
    EXPECT_FLOAT_EQ(wallet().Money(), 100);
    EXPECT_EQ(wallet().Wheat(), 100);
}

}  // namespace
}  // namespace farm::test
