/*
 * Builds a scene with two labels and a wallet for the currency tests. Stored balances and the
 * configure hook must be set before LaunchWallet, which is when the wallet picks them up. The
 * accessors find objects by name at each call and dereference the result, so they need a launched
 * scene that still holds the object.
 */
#pragma once
#include "core_fixture.h"

namespace farm::test {

/// A wallet with both labels: "Money" and "Wheat" (text with a rectangle), "Wallet".
class WalletTest : public CoreTest {
  protected:
    static constexpr Color kLabelColor{0.2f, 0.4f, 0.6f, 1};
    static constexpr Vec3 kLabelScale{2, 2, 2};

    void LaunchWallet() {
        Launch("en", [this](Engine& e) {
            Text& money = AddLabel(e, "Money");
            Text& wheat = AddLabel(e, "Wheat");
            auto& w = e.CreateObject("Wallet").AddComponent<CurrencyStorage>();
            w.moneyText = &money;
            w.wheatText = &wheat;
            // Runs after the labels are assigned, so a hook can also replace or clear them.
            if (configure) configure(w);
        });
    }
    static Text& AddLabel(Engine& e, const char* name) {
        GameObject& o = e.CreateObject(name);
        o.SetLocalScale(kLabelScale);
        o.AddComponent<RectTransform>();
        Text& t = o.AddComponent<Text>();
        t.color = kLabelColor;
        return t;
    }

    CurrencyStorage& wallet() { return *engine().Find("Wallet")->GetComponent<CurrencyStorage>(); }
    Text& label(const char* name) { return *engine().Find(name)->GetComponent<Text>(); }
    CurrencyStorage::AnimatedText& moneyAnim() { return *wallet().moneyAnim; }
    CurrencyStorage::AnimatedText& wheatAnim() { return *wallet().wheatAnim; }

    /// Applied to the wallet before it wakes.
    std::function<void(CurrencyStorage&)> configure;
};

}  // namespace farm::test
