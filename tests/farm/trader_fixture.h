/*
 * Builds the trader scene in code and lets a test act on it as a player would. Launch registers
 * and loads the scene, Type fills in the amount, and Negotiate plays a signal through one full
 * recording. The accessors look objects up by name under the panel, so they work only after Launch
 * has run. The negotiation's events go into the journal as text, in the order they fire, which
 * lets a test check both which events came and their sequence.
 */
#pragma once
// The trader's panel on the engine test host: a wallet, the negotiation with its labels, faces,
// meter and sale marks, and the trade with its amount field, price labels and buttons.
#include <functional>
#include <string>

#include "core/currency_storage.h"
#include "farm/negotiation_discount_system.h"
#include "farm/wheat_trade_system.h"
#include "meter_fixture.h"
#include "tractor_fixture.h"

namespace farm::test {

class TraderTest : public MicTest {
  protected:
    // The builder takes money and wheat by value because the engine runs it when the scene loads,
    // through LoadScene. Every component is wired before the closing Frames(1), so the first frame
    // already sees a complete panel.
    void Launch(float money = 0, int wheat = 0) {
        engine().RegisterScene("Test", [this, money, wheat](Engine& e) {
            auto& wallet = e.CreateObject("Wallet").AddComponent<CurrencyStorage>();
            wallet.startMoney = money;
            wallet.startWheat = wheat;
            GameObject& panel = e.CreateObject("TraderPanel");
            auto& n = panel.AddComponent<NegotiationDiscountSystem>();
            n.negotiationButton = &e.CreateObject("Haggle", &panel).AddComponent<Button>();
            n.negotiationButtonImage = &n.negotiationButton->gameObject().AddComponent<Image>();
            n.negotiationStateText = &e.CreateObject("State", &panel).AddComponent<Text>();
            n.characterImage = &e.CreateObject("Face", &panel).AddComponent<Image>();
            n.normalSprite = NamedSprite("normal");
            n.worriedSprite = NamedSprite("worried");
            n.scaredSprite = NamedSprite("scared");
            n.discountTexts = {&e.CreateObject("Percent", &panel).AddComponent<Text>()};
            n.rozuReplyText = &e.CreateObject("Reply", &panel).AddComponent<Text>();
            n.defaultRozuReply = {"hello", "привет", "hola", "olá"};
            n.replyNothingLoudness = {"nothing", "", "nada", ""};
            n.replyLowLoudness = {"low", "", "bajo", "baixo"};
            n.replyMediumLoudness = {"medium", "", "medio", "médio"};
            n.replyHighLoudness = {"high", "", "alto", "alto"};
            n.saleForSold = &e.CreateObject("SaleSell", &panel);
            n.saleForBuy = &e.CreateObject("SaleBuy", &panel);
            n.meter.segments = MakeSegments(10);
            // All three events share one journal: the recording marks and each percentage as a
            // decimal string, so their relative order can be compared as one list.
            n.onRecordStart.Add([this] { journal.push_back("start"); });
            n.onRecordStop.Add([this] { journal.push_back("stop"); });
            n.OnDiscountChanged.Add([this](int p) { journal.push_back(std::to_string(p)); });

            auto& t = panel.AddComponent<WheatTradeSystem>();
            t.currencyStorage = &wallet;
            t.amountInput = &e.CreateObject("Amount", &panel).AddComponent<InputField>();
            t.buyPriceText = &e.CreateObject("BuyPrice", &panel).AddComponent<Text>();
            t.sellPriceText = &e.CreateObject("SellPrice", &panel).AddComponent<Text>();
            Button* buy = &e.CreateObject("BuyButton", &panel).AddComponent<Button>();
            // The buy button is the one control handed to the negotiation for locking, so a test
            // can watch it during a recording.
            n.disableWhileRecording = {buy};
            // Runs last in the builder, so a test can replace any default set above, and still
            // before the first frame.
            if (configure) configure(n, t);
        });
        engine().LoadScene("Test");
        Frames(1);
    }

    NegotiationDiscountSystem& negotiation() {
        return *engine().Find("TraderPanel")->GetComponent<NegotiationDiscountSystem>();
    }
    WheatTradeSystem& trade() {
        return *engine().Find("TraderPanel")->GetComponent<WheatTradeSystem>();
    }
    CurrencyStorage& wallet() { return *engine().Find("Wallet")->GetComponent<CurrencyStorage>(); }
    // The reference points into the live Text component: it follows later label changes, but must
    // not be kept across another Launch.
    const std::string& text(const std::string& name) {
        return engine().Find("TraderPanel/" + name)->GetComponent<Text>()->text;
    }
    bool active(const std::string& name) {
        return engine().Find("TraderPanel/" + name)->activeSelf();
    }
    void Type(const std::string& amount) {
        engine().Find("TraderPanel/Amount")->GetComponent<InputField>()->SetText(amount);
    }
    /// A whole negotiation with a steady signal of RMS `amplitude` (0: silence).
    void Negotiate(float amplitude) {
        // The signal is set before Record is called, so the recording hears it from its start.
        if (amplitude > 0)
            Feed(amplitude);
        else
            mic->FeedSilence();
        negotiation().Record();
        Frames(250);  // 4 s and a little
    }

    // Set it before Launch; it stays set, so a later Launch in the same test applies it again.
    // Empty means the defaults.
    std::function<void(NegotiationDiscountSystem&, WheatTradeSystem&)> configure;
};

}  // namespace farm::test
