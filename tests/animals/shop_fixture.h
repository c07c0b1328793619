/*
 * Builds a complete shop scene on the test engine and gives tests short ways to reach its parts. A
 * test first adjusts catalogue, configure and beforeScene, then calls Launch, which starts an
 * engine, runs beforeScene, builds the scene and runs one frame. Stored values outlive a launch
 * because each run uses the same data folder, while scene objects do not. The accessors therefore
 * look their objects up by name on each call instead of keeping pointers.
 */
#pragma once
// A shop panel on the engine test host: wallet with labels, panel switcher with four groups
// (group 3 is "RecordPanel"), a recorder, and a catalogue set up per test.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "animals/animal_purchase_system.h"
#include "animals/voice_animal_recorder.h"
#include "core/currency_storage.h"
#include "core/game_settings_ui.h"
#include "platform/handle.h"
#include "platform/storage.h"
#include "services/ad_mediator.h"
#include "tests/engine/engine_fixture.h"
#include "ui/panel_switcher.h"

namespace farm::test {

using AnimalData = AnimalPurchaseSystem::AnimalData;

/// Grants or refuses every video, and counts the requests.
class ScriptedAds : public AdMediator {
  public:
    bool grant = true;
    int requests = 0;
    // Answers before returning, so a test can check the outcome right after the purchase call. An
    // empty callback is skipped.
    void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) override {
        ++requests;
        if (grant && onRewarded) onRewarded();
        if (!grant && onFailed) onFailed();
    }
};

inline AnimalData Animal(std::string name, VoiceAnimalType type, int money, int wheat,
                         int perTick = 5, float interval = 3) {
    AnimalData a;
    a.animalName = std::move(name);
    a.voiceAnimalType = type;
    a.moneyPrice = money;
    a.wheatPrice = wheat;
    a.moneyPerTick = perTick;
    a.incomeIntervalSeconds = interval;
    a.animalDescription = {"A friend", "Друг", "Un amigo", ""};
    return a;
}

// Changes to catalogue, configure or beforeScene take effect at the next Launch. Use ads only
// after a launch with ads, since other launches do not set it.
class ShopTest : public EngineTest {
  protected:
    // The order must match the targets array in Build, which pairs the two by index. The names are
    // also the object names that label() looks up under "Shop".
    static constexpr const char* kLabels[] = {
        "Name", "Description", "MoneyPrice", "WheatPrice", "PerSecond", "Buy", "TotalIncome"};

    /// A new run on the same data folder: the scene is built, woken and its first frame run.
    void Launch(bool withWallet = true, bool withAds = false) {
        Start();
        // Sits between Start and LoadScene so that the hook gets the new engine while no scene
        // object exists yet.
        if (beforeScene) beforeScene();
        engine().RegisterScene(
            "Test", [this, withWallet, withAds](Engine& e) { Build(e, withWallet, withAds); });
        engine().LoadScene("Test");
        Frames(1);
    }
    void Build(Engine& e, bool withWallet, bool withAds) {
        if (withAds) ads = &e.CreateObject("Ads").AddComponent<ScriptedAds>();
        CurrencyStorage* w = nullptr;
        if (withWallet) {
            GameObject& walletObject = e.CreateObject("Wallet");
            w = &walletObject.AddComponent<CurrencyStorage>();
            w->moneyText = &e.CreateObject("MoneyLabel", &walletObject).AddComponent<Text>();
            w->wheatText = &e.CreateObject("WheatLabel", &walletObject).AddComponent<Text>();
        }
        GameObject& panels = e.CreateObject("Panels");
        auto& switcher = panels.AddComponent<PanelSwitcher>();
        for (const char* name : {"ShopPanel", "TabletPanel", "InfoPanel", "RecordPanel"}) {
            GameObject& p = e.CreateObject(name, &panels);
            switcher.allObjects.emplace_back(&p);
            // Each group shows just its own panel, so the group index equals the position in the
            // name list and "RecordPanel" becomes 3.
            switcher.groups.push_back({{&p}, {}});
            p.SetActive(std::string(name) == "ShopPanel");
        }
        auto& rec = e.CreateObject("VoiceRecorder").AddComponent<VoiceAnimalRecorder>();
        GameObject& shopObject = e.CreateObject("Shop");
        auto& s = shopObject.AddComponent<AnimalPurchaseSystem>();
        // Stays null when the launch asked for no wallet, which lets a test run the shop without
        // one.
        s.currencyStorage = w;
        s.panelSwitcher = &switcher;
        s.voiceRecorder = &rec;
        // Addresses of the shop's label fields in the order of kLabels; a field added here needs
        // its name at the same index there.
        Ref<Text>* targets[] = {&s.textAnimalName,       &s.textAnimalDescription,
                                &s.textAnimalMoneyPrice, &s.textAnimalWheatPrice,
                                &s.textMoneyInSecond,    &s.textBuy,
                                &s.textTotalIncome};
        for (size_t i = 0; i < std::size(kLabels); ++i)
            *targets[i] = Ref<Text>(&e.CreateObject(kLabels[i], &shopObject).AddComponent<Text>());
        s.iconAnimal = &e.CreateObject("Icon", &shopObject).AddComponent<Image>();
        s.defaultAvatar = Sprite("locked");
        s.inputAnimalName = &e.CreateObject("NameInput", &shopObject).AddComponent<InputField>();
        for (int i = 0; i < 3; ++i)
            s.rerecordObjects.emplace_back(
                &e.CreateObject("Rerecord" + std::to_string(i), &shopObject));
        s.objectPriceMoney = &e.CreateObject("PriceMoney", &shopObject);
        s.objectPriceWheat = &e.CreateObject("PriceWheat", &shopObject);
        s.objectReward = &e.CreateObject("Reward", &shopObject);
        // Drops whatever entries the component starts with, so that indices in tests are positions
        // in catalogue.
        s.animals.clear();
        for (const AnimalData& a : catalogue) s.animals.emplace_back(a);
        // Comes last so that a test can override any wiring made above, and still before the
        // shop's first frame.
        if (configure) configure(s);
    }

    static SpriteRef Sprite(const std::string& name) {
        auto s = std::make_shared<farm::Sprite>();
        s->name = name;
        return s;
    }
    // Flushed so that the next Launch finds the value; to shape a start, call it before Launch.
    void Store(const std::string& key, int value) {
        engine().prefs().SetInt(key, value);
        engine().prefs().Flush();
    }
    void StoreMoney(float value) {
        engine().prefs().SetFloat("Money", value);
        engine().prefs().Flush();
    }

    AnimalPurchaseSystem& shop() {
        return *engine().Find("Shop")->GetComponent<AnimalPurchaseSystem>();
    }
    CurrencyStorage& wallet() { return *engine().Find("Wallet")->GetComponent<CurrencyStorage>(); }
    VoiceAnimalRecorder& recorder() {
        return *engine().Find("VoiceRecorder")->GetComponent<VoiceAnimalRecorder>();
    }
    std::string label(const char* name) {
        return engine().Find(std::string("Shop/") + name)->GetComponent<Text>()->text;
    }
    InputField& input() { return *engine().Find("Shop/NameInput")->GetComponent<InputField>(); }
    bool active(const std::string& path) { return engine().Find(path)->activeSelf(); }
    // The default of -99 tells an absent key from a stored 0.
    int pref(const std::string& key, int def = -99) { return engine().prefs().GetInt(key, def); }
    bool has(const std::string& key) { return engine().prefs().HasKey(key); }
    // Gives an empty string when the image has no sprite, so a test can compare names without a
    // null check.
    std::string iconName() {
        const SpriteRef& s = engine().Find("Shop/Icon")->GetComponent<Image>()->sprite;
        return s ? s->name : "";
    }
    int Logged(LogLevel level, const std::string& text) {
        int n = 0;
        // Counts exact matches only: each line adds 1 when both level and full text agree,
        // otherwise 0.
        for (const LogLine& line : engine().log().Lines())
            n += line.level == level && line.text == text;
        return n;
    }

    // The three differ in price and in income: Rex needs money and wheat and earns 5 / 3 per
    // second, Tom needs money only and earns 5 / 2.5 = 2, Dolly is free and earns 3.
    std::vector<AnimalData> catalogue = {Animal("Rex", VoiceAnimalType::Dog, 100, 2),
                                         Animal("Tom", VoiceAnimalType::Cat, 50, 0, 5, 2.5f),
                                         Animal("Dolly", VoiceAnimalType::Sheep, 0, 0, 3, 1)};
    std::function<void(AnimalPurchaseSystem&)> configure;
    /// Runs on the fresh engine before the test scene loads (process-wide services).
    std::function<void()> beforeScene;
    ScriptedAds* ads = nullptr;
};

}  // namespace farm::test
