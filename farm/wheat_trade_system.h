#pragma once
// The trader's buy and sell logic: the player types an amount of wheat, sees what buying and
// selling it costs and earns, and trades at unit prices chosen by the negotiated discount, which
// one trade uses up. Money and wheat move only through the wallet.
#include <cstdint>
#include <string>

#include "core/currency_storage.h"
#include "farm/negotiation_discount_system.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class WheatTradeSystem : public Component {
  public:
    static constexpr const char* kTypeName = "WheatTradeSystem";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<WheatTradeSystem>& d);

    // --- settings ---
    Ref<CurrencyStorage> currencyStorage;
    Ref<InputField> amountInput;
    Ref<NegotiationDiscountSystem> negotiationDiscountSystem;  ///< searched when not set
    Ref<Text> buyPriceText;
    Ref<Text> sellPriceText;
    int defaultBuyPricePerUnit = 12;
    int defaultSellPricePerUnit = 6;
    int lowTierBuyPricePerUnit = 11;
    int lowTierSellPricePerUnit = 7;
    int mediumTierBuyPricePerUnit = 10;
    int mediumTierSellPricePerUnit = 7;
    int highTierBuyPricePerUnit = 9;
    int highTierSellPricePerUnit = 8;

    // --- runtime ---
    int currentAmount = 0;  ///< the parsed amount, never negative

    /// A sale went through: the amount of wheat sold.
    Event<int> Sold;
    /// The money the last sale brought, at the price it was made for (0 before any sale).
    int64_t LastSaleEarnings() const { return _lastSaleEarnings; }

    // --- hooks ---
    void Awake() override;
    void OnDestroy() override;

    // --- operations ---
    void Buy();
    void Sell();

    // --- for the scene and tests ---
    int GetDiscountPercent() const;
    void GetCurrentUnitPrices(int& buyPricePerUnit, int& sellPricePerUnit) const;
    void OnAmountChanged(const std::string& text);
    void UpdatePrices();

  private:
    int64_t _lastSaleEarnings = 0;
    void OnDiscountChanged(int percent);
    void ConsumeDiscount();

    Subscription _amountChanged;
    Subscription _discountChanged;
};

}  // namespace farm
