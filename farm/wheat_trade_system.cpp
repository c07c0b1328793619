#include "farm/wheat_trade_system.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/numbers.h"
#include "platform/operations.h"

namespace farm {

namespace {

/// True when `value` is a float exactly: the wallet keeps money as a float, and a total it
/// cannot hold would be rounded, creating or losing money.
bool ExactInFloat(double value) {
    return static_cast<double>(static_cast<float>(value)) == value;
}

void SetNumber(const Ref<Text>& label, int64_t value) {
    Text* text = label.get();
    if (!text) return;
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
    if (!negotiationDiscountSystem)
        negotiationDiscountSystem = engine().FindFirst<NegotiationDiscountSystem>(true);
    if (InputField* input = amountInput.get())
        _amountChanged = input->onValueChanged.Subscribe(
            [this](const std::string& text) { OnAmountChanged(text); });
    if (NegotiationDiscountSystem* negotiation = negotiationDiscountSystem.get())
        _discountChanged = negotiation->OnDiscountChanged.Subscribe(
            [this](int percent) { OnDiscountChanged(percent); });
    const InputField* input = amountInput.get();
    OnAmountChanged(input ? input->text() : std::string());
}

void WheatTradeSystem::OnDestroy() {
    _amountChanged = Subscription();
    _discountChanged = Subscription();
}

void WheatTradeSystem::OnAmountChanged(const std::string& text) {
    int value = 0;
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
    SetNumber(buyPriceText, n * buy);
    SetNumber(sellPriceText, n * sell);
}

void WheatTradeSystem::Buy() {
    CurrencyStorage* wallet = currencyStorage.get();
    if (!wallet || currentAmount <= 0) return;
    int buy = 0, sell = 0;
    GetCurrentUnitPrices(buy, sell);
    const double cost = static_cast<double>(currentAmount) * buy;
    const double money = wallet->Money();
    if (cost > money) {
        // The wallet refuses: spending a cost it would round could take less than the price.
        if (ExactInFloat(cost))
            wallet->SpendMoney(static_cast<float>(cost));
        else
            wallet->FlashMoney();
        return;
    }
    if (currentAmount > std::numeric_limits<int>::max() - wallet->Wheat() || !ExactInFloat(cost) ||
        !ExactInFloat(money - cost)) {
        engine().log().Warning("WheatTradeSystem: buying " + std::to_string(currentAmount) +
                               " wheat would overflow the wallet; nothing traded.");
        return;
    }
    if (!wallet->SpendMoney(static_cast<float>(cost))) return;
    wallet->AddWheat(currentAmount);
    ConsumeDiscount();
    UpdatePrices();
}

void WheatTradeSystem::Sell() {
    CurrencyStorage* wallet = currencyStorage.get();
    if (!wallet || currentAmount <= 0) return;
    int buy = 0, sell = 0;
    GetCurrentUnitPrices(buy, sell);
    // Checked before the wheat goes: a sale whose money cannot arrive whole is no sale.
    const double earnings = static_cast<double>(currentAmount) * sell;
    if (currentAmount <= wallet->Wheat()) {
        if (sell <= 0) {
            engine().log().Warning(
                "WheatTradeSystem: the sell price is not above 0; nothing traded.");
            return;
        }
        if (!ExactInFloat(earnings) || !ExactInFloat(wallet->Money() + earnings)) {
            engine().log().Warning("WheatTradeSystem: selling " + std::to_string(currentAmount) +
                                   " wheat would overflow the wallet; nothing traded.");
            return;
        }
    }
    if (!wallet->SpendWheat(currentAmount)) return;
    wallet->AddMoney(static_cast<float>(earnings));
    ConsumeDiscount();
    UpdatePrices();
}

void WheatTradeSystem::ConsumeDiscount() {
    NegotiationDiscountSystem* negotiation = negotiationDiscountSystem.get();
    if (negotiation && negotiation->CurrentDiscountPercent() > 0) negotiation->ClearDiscount();
}

}  // namespace farm
