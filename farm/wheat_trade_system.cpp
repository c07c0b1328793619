/*
 * Turns typed text into a whole amount, prices it, and moves money against wheat through one
 * wallet call per trade. Text edits and discount changes both end in UpdatePrices, which rewrites
 * the two labels. Buy and Sell don't read those labels: they work out the unit price again from
 * the current discount and the stored amount. Only a trade the wallet reports as Done goes on to
 * clear the discount and reprice.
 */
#include "farm/wheat_trade_system.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine.h"
#include "platform/numbers.h"
#include "platform/operations.h"

namespace farm {

namespace {

void SetNumber(const Ref<Text>& label, int64_t value) {
    Text* text = label.get();
    if (!text) return;
    // The longest 64-bit value takes 20 characters with its sign, so 24 bytes also hold the
    // terminator.
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    text->text = buffer;
}

}  // namespace

void WheatTradeSystem::Declare(Declaration<WheatTradeSystem>& d) {
    d.Operation("Buy", &WheatTradeSystem::Buy);
    d.Operation("Sell", &WheatTradeSystem::Sell);
}

void WheatTradeSystem::Awake() {
    // A reference set in the scene wins. The search has to come before the subscription below,
    // which needs its result.
    if (!negotiationDiscountSystem)
        negotiationDiscountSystem = engine().FindFirst<NegotiationDiscountSystem>(true);
    if (InputField* input = amountInput.get())
        _amountChanged = input->onValueChanged.Subscribe(
            [this](const std::string& text) { OnAmountChanged(text); });
    if (NegotiationDiscountSystem* negotiation = negotiationDiscountSystem.get())
        _discountChanged = negotiation->OnDiscountChanged.Subscribe(
            [this](int percent) { OnDiscountChanged(percent); });
    const InputField* input = amountInput.get();
    // The subscription reports only later edits, so text already in the field is parsed here, and
    // the labels are filled before the player types.
    OnAmountChanged(input ? input->text() : std::string());
}

void WheatTradeSystem::OnDestroy() {
    // The handlers captured `this`, so their subscriptions are dropped along with the component.
    _amountChanged = Subscription();
    _discountChanged = Subscription();
}

void WheatTradeSystem::OnAmountChanged(const std::string& text) {
    int value = 0;
    // Text that doesn't parse and negative numbers both become 0, which makes Buy and Sell return
    // without trading.
    currentAmount = TryParseInt(text, value) && value >= 0 ? value : 0;
    UpdatePrices();
}

void WheatTradeSystem::OnDiscountChanged(int /*percent*/) {
    UpdatePrices();
}

int WheatTradeSystem::GetDiscountPercent() const {
    const NegotiationDiscountSystem* negotiation = negotiationDiscountSystem.get();
    return negotiation ? negotiation->CurrentDiscountPercent() : 0;
}

void WheatTradeSystem::GetCurrentUnitPrices(int& buyPricePerUnit, int& sellPricePerUnit) const {
    // Tiers match exact percentages, not ranges: 30 gives the medium prices, while 25, or 0 when
    // there is no negotiation system, gives the default ones.
    switch (GetDiscountPercent()) {
        case 45:
            buyPricePerUnit = highTierBuyPricePerUnit;
            sellPricePerUnit = highTierSellPricePerUnit;
            return;
        case 30:
            buyPricePerUnit = mediumTierBuyPricePerUnit;
            sellPricePerUnit = mediumTierSellPricePerUnit;
            return;
        case 20:
            buyPricePerUnit = lowTierBuyPricePerUnit;
            sellPricePerUnit = lowTierSellPricePerUnit;
            return;
        default:
            buyPricePerUnit = defaultBuyPricePerUnit;
            sellPricePerUnit = defaultSellPricePerUnit;
    }
}

void WheatTradeSystem::UpdatePrices() {
    int buy = 0, sell = 0;
    GetCurrentUnitPrices(buy, sell);
    // 64-bit: the largest amount times a price does not fit an int.
    const int64_t n = std::max(1, currentAmount);
    // An amount of 0 is priced as one unit, so with the default prices an empty field shows 12 and
    // 6, and an amount of 10 shows 120 and 60.
    SetNumber(buyPriceText, n * buy);
    SetNumber(sellPriceText, n * sell);
}

void WheatTradeSystem::Buy() {
    CurrencyStorage* wallet = currencyStorage.get();
    if (!wallet || currentAmount <= 0) return;
    int buy = 0, sell = 0;
    GetCurrentUnitPrices(buy, sell);
    // 64-bit: the largest amount times a price does not fit an int.
    const int64_t cost = static_cast<int64_t>(currentAmount) * buy;
    if (cost <= 0) return;  // the wallet spends nothing for free wheat
    // Money and wheat move together or not at all; the wallet flashes or warns when it refuses.
    if (wallet->Transact(-static_cast<double>(cost), currentAmount) !=
        CurrencyStorage::ChangeResult::Done)
        return;
    // Reached only after a completed trade, so a refused purchase keeps the discount.
    ConsumeDiscount();
    UpdatePrices();
}

void WheatTradeSystem::Sell() {
    CurrencyStorage* wallet = currencyStorage.get();
    if (!wallet || currentAmount <= 0) return;
    int buy = 0, sell = 0;
    GetCurrentUnitPrices(buy, sell);
    if (sell <= 0) {
        // The wheat would go for nothing (or cost money).
        if (currentAmount > wallet->Wheat())
            wallet->FlashWheat();
        else
            engine().log().Warning(
                "WheatTradeSystem: the sell price is not above 0; nothing traded.");
        return;
    }
    const int64_t earnings = static_cast<int64_t>(currentAmount) * sell;
    if (wallet->Transact(static_cast<double>(earnings), -static_cast<int64_t>(currentAmount)) !=
        CurrencyStorage::ChangeResult::Done)
        return;
    // Stored before Sold is raised, so a listener calling LastSaleEarnings gets this sale: 100
    // wheat at 7 each reads 700, even though the discount is already used up.
    _lastSaleEarnings = earnings;
    ConsumeDiscount();
    UpdatePrices();
    Sold.Raise(currentAmount);
}

void WheatTradeSystem::ConsumeDiscount() {
    NegotiationDiscountSystem* negotiation = negotiationDiscountSystem.get();
    if (negotiation && negotiation->CurrentDiscountPercent() > 0) negotiation->ClearDiscount();
}

}  // namespace farm
