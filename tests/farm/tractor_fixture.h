#pragma once
// A wallet and a tractor panel with every label, bar and button, on the engine test host.
#include <functional>
#include <memory>
#include <string>

#include "core/currency_storage.h"
#include "engine_fixture.h"
#include "farm/tractor_upgrade_system.h"
#include "platform/storage.h"

namespace farm::test {

inline SpriteRef NamedSprite(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

inline std::string NameOf(const SpriteRef& sprite) {
    return sprite ? sprite->name : "";
}

/// Three phases: 2, 4 and 6 wheat per harvest; 60, 45, 30 s of growth; prices rising by phase.
inline void ThreePhases(TractorUpgradeSystem& t) {
    t.tractorLevels = {{"Rusty", "Oxidado", "Enferrujado", 2, 60, NamedSprite("tractor_1")},
                       {"Runner", "", "  ", 4, 45, NamedSprite("tractor_2")},
                       {"Champion", "Campeón", "Campeão", 6, 30, NamedSprite("tractor_3")}};
    t.phasePrices = {{10, 11, 12, 13}, {20, 21, 22, 23}, {30, 31, 32, 33}};
}

class TractorTest : public EngineTest {
  protected:
    static constexpr std::array<const char*, 4> kBranches = {"Motor", "Tires", "Gasoline",
                                                             "Radiator"};

    /// A new run on the same data folder: wallet with `money`, tractor set up by `configure`.
    void Launch(float money = 100000, std::string lang = "en") {
        Start(lang);
        LoadTestScene(money);
    }
    /// The wallet and the tractor panel as a scene of this run.
    void LoadTestScene(float money) {
        engine().RegisterScene("Test", [this, money](Engine& e) {
            auto& wallet = e.CreateObject("Wallet").AddComponent<CurrencyStorage>();
            wallet.startMoney = money;
            GameObject& panel = e.CreateObject("TractorPanel");
            auto& t = panel.AddComponent<TractorUpgradeSystem>();
            t.currencyStorage = &wallet;
            TractorUpgradeSystem::Upgrade* branches[] = {&t.motor, &t.tires, &t.gasoline,
                                                         &t.radiator};
            for (size_t i = 0; i < 4; ++i) {
                GameObject& b = e.CreateObject(kBranches[i], &panel);
                branches[i]->levelText = &e.CreateObject("Level", &b).AddComponent<Text>();
                branches[i]->priceText = &e.CreateObject("Price", &b).AddComponent<Text>();
                branches[i]->fillImage = &e.CreateObject("Fill", &b).AddComponent<Image>();
                branches[i]->button = &b.AddComponent<Button>();
            }
            t.tractorNameText = &e.CreateObject("Name", &panel).AddComponent<Text>();
            t.wheatBonusText = &e.CreateObject("Bonus", &panel).AddComponent<Text>();
            t.tractorImage = &e.CreateObject("Picture", &panel).AddComponent<Image>();
            t.tractorFillImage = &e.CreateObject("PhaseBar", &panel).AddComponent<Image>();
            t.tractorSpriteRenderer = &e.CreateObject("Tractor").AddComponent<SpriteRenderer>();
            ThreePhases(t);
            if (configure) configure(t);
        });
        engine().LoadScene("Test");
    }

    TractorUpgradeSystem& tractor() {
        return *engine().Find("TractorPanel")->GetComponent<TractorUpgradeSystem>();
    }
    CurrencyStorage& wallet() { return *engine().Find("Wallet")->GetComponent<CurrencyStorage>(); }
    Text& text(const std::string& path) {
        return *engine().Find("TractorPanel/" + path)->GetComponent<Text>();
    }
    Image& image(const std::string& path) {
        return *engine().Find("TractorPanel/" + path)->GetComponent<Image>();
    }
    Button& button(const std::string& branch) {
        return *engine().Find("TractorPanel/" + branch)->GetComponent<Button>();
    }
    /// Buys branch `type` (0..3) `n` times through its operation.
    void Buy(int type, int n = 1) {
        // A switch rather than a table of member pointers: GCC's sanitizer build warns falsely
        // about the table.
        for (int i = 0; i < n; ++i) {
            switch (type) {
                case 0:
                    tractor().UpgradeMotor();
                    break;
                case 1:
                    tractor().UpgradeTires();
                    break;
                case 2:
                    tractor().UpgradeGasoline();
                    break;
                case 3:
                    tractor().UpgradeRadiator();
                    break;
                default:
                    ADD_FAILURE() << "no tractor branch " << type;
            }
        }
    }
    void Store(const std::string& key, int value) {
        engine().prefs().SetInt(key, value);
        engine().prefs().Flush();
    }
    int Stored(const std::string& key, int def = -100) { return engine().prefs().GetInt(key, def); }

    /// Applied to the tractor before it wakes.
    std::function<void(TractorUpgradeSystem&)> configure;
};

}  // namespace farm::test
