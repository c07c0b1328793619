#pragma once
// Small scenes for the saw and the barn panel on the engine test host, with the input and UI
// event systems so that the saw is dragged the way a player drags it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "core/currency_storage.h"
#include "engine/ui_events.h"
#include "platform/input.h"
#include "platform/storage.h"
#include "tests/engine/engine_fixture.h"

namespace farm::test {

inline SpriteRef MakeSprite(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

/// What a test scene holds.
struct BarnSceneOptions {
    bool saw = true;
    bool barn = false;
    bool wallet = true;
    bool barnKnowsSaw = true;
    bool sawKnowsBarn = true;
};

/// One canvas unit per screen pixel; the canvas centre is the screen centre (960, 540).
///   Canvas/Panel/Plank (600 × 80 at the centre), .../Plank/Saw (80 × 80, SawMiniGame),
///   .../Plank/Wood (the sawdust area), Canvas/Panel/Fill, NotCompleted, Completed, Hint,
///   Canvas/Panel/Sawdust (the inactive template), Canvas/Panel/SawImage, State, Timer,
///   GoldButton, Reward, TimerObject.
/// "Wallet" (CurrencyStorage) and "Barn" (BarnUpgradeSystem, three levels) when asked.
class BarnTest : public EngineTest {
  protected:
    using Options = BarnSceneOptions;
    static constexpr Vec2 kSawScreen{960, 540};

    BarnTest() { Run(); }

    /// A new run on the same data folder: `seed` writes the store as an earlier run left it.
    void Run(Options options = {}, std::function<void(PreferenceStore&)> seed = {}) {
        options_ = options;
        Start();
        InstallUiSystems(engine());
        engine().Get<Screen>() = {1920, 1080};
        if (beforeLoad) beforeLoad();
        if (seed) {
            seed(engine().prefs());
            engine().prefs().Flush();
        }
        engine().RegisterScene("Test", [this](Engine& e) { Build(e); });
        engine().LoadScene("Test");
    }

    void Build(Engine& e) {
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& panel = Rect(e, canvas, "Panel", {0, 0}, {1000, 600});
        GameObject& plank = Rect(e, panel, "Plank", {0, 0}, {600, 80});
        plank.AddComponent<Image>().raycastTarget = false;

        CurrencyStorage* wallet = nullptr;
        if (options_.wallet) wallet = &e.CreateObject("Wallet").AddComponent<CurrencyStorage>();

        SawMiniGame* saw = nullptr;
        if (options_.saw) {
            GameObject& sawObject = Rect(e, plank, "Saw", {0, 0}, {80, 80});
            sawObject.AddComponent<Image>();
            saw = &sawObject.AddComponent<SawMiniGame>();
            saw->config = std::make_shared<SawMiniGameConfig>();
            saw->woodSpawn =
                Rect(e, plank, "Wood", {0, -30}, {200, 40}).GetComponent<RectTransform>();
            GameObject& dust = Rect(e, panel, "Sawdust", {0, 0}, {10, 10});
            dust.AddComponent<Image>().raycastTarget = false;
            dust.SetActive(false);
            saw->sawdustPrefab = &dust;
            Image& fill = Rect(e, panel, "Fill", {0, 200}, {400, 30}).AddComponent<Image>();
            fill.type = Image::Type::Filled;
            fill.raycastTarget = false;
            saw->fillImage = &fill;
            saw->notCompletedObject = &e.CreateObject("NotCompleted", &panel);
            saw->completedObject = &e.CreateObject("Completed", &panel);
            GameObject& hint = Rect(e, panel, "Hint", {0, -100}, {60, 60});
            hint.SetActive(false);
            saw->hint = &hint;
            saw->imgSaw = &Rect(e, panel, "SawImage", {300, 200}, {60, 60}).AddComponent<Image>();
            saw->imgSaw->raycastTarget = false;
            saw->spriteGold = MakeSprite("saw_gold");
            saw->objectReward = &e.CreateObject("Reward", &panel);
            saw->objectTimer = &e.CreateObject("TimerObject", &panel);
            saw->imageState = &e.CreateObject("State", &panel).AddComponent<Image>();
            saw->timerText = &e.CreateObject("Timer", &panel).AddComponent<Text>();
            saw->goldSawButton = &e.CreateObject("GoldButton", &panel).AddComponent<Button>();
        }

        if (options_.barn) {
            GameObject& b = e.CreateObject("Barn");
            auto& barn = b.AddComponent<BarnUpgradeSystem>();
            barn.currencyStorage = wallet;
            barn.levels = {{100, 10, 1, MakeSprite("barn_1")},
                           {200, 20, 2, MakeSprite("barn_2")},
                           {0, 0, 0, MakeSprite("barn_3")}};
            barn.upgradeButton = &e.CreateObject("UpgradeButton", &b).AddComponent<Button>();
            barn.imgBarn = &e.CreateObject("BarnImage", &b).AddComponent<Image>();
            barn.spriteBarn = &e.CreateObject("BarnSprite", &b).AddComponent<SpriteRenderer>();
            barn.imgMoneyState = &e.CreateObject("MoneyState", &b).AddComponent<Image>();
            barn.imgWheatState = &e.CreateObject("WheatState", &b).AddComponent<Image>();
            barn.imgAnimalsState = &e.CreateObject("AnimalsState", &b).AddComponent<Image>();
            barn.moneyText = &e.CreateObject("MoneyText", &b).AddComponent<Text>();
            barn.wheatText = &e.CreateObject("WheatText", &b).AddComponent<Text>();
            barn.animalsText = &e.CreateObject("AnimalsText", &b).AddComponent<Text>();
            barn.repairFillImage = &e.CreateObject("RepairFill", &b).AddComponent<Image>();
            barn.repairConfig = std::make_shared<SawMiniGameConfig>();
            if (saw && options_.barnKnowsSaw) barn.repairMiniGame = saw;
            if (saw && options_.sawKnowsBarn) saw->barnUpgradeSystem = &barn;
            if (configureBarn) configureBarn(barn);
        }
        if (saw && configureSaw) configureSaw(*saw);
    }

    GameObject& Rect(Engine& e, GameObject& parent, const std::string& name, Vec2 at, Vec2 size) {
        GameObject& o = e.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchoredPosition = at;
        rt.sizeDelta = size;
        return o;
    }

    // --- the pointer ---
    Input& input() { return engine().Get<Input>(); }
    void Down(Vec2 at) {
        input().PointerDown(Input::kMouseId, at);
        Frames(1);
    }
    /// Moves the held pointer to `at` and lets the saw settle there.
    void MoveTo(Vec2 at, int frames = 120) {
        input().PointerMove(Input::kMouseId, at);
        Frames(frames);
    }
    void Up(Vec2 at) {
        input().PointerUp(Input::kMouseId, at);
        Frames(1);
    }
    /// A press on the saw where it stands, a drag to `x` offsets (screen pixels from the saw's
    /// rest) in turn, each settled, and the release.
    void Saw(std::initializer_list<float> xs) {
        Vec2 last{kSawScreen.x + saw().SawPosition().x, kSawScreen.y};
        Down(last);
        for (float x : xs) {
            last = {kSawScreen.x + x, kSawScreen.y};
            MoveTo(last);
        }
        Up(last);
    }

    // --- the scene ---
    GameObject& Object(const char* path) { return *engine().Find(path); }
    SawMiniGame& saw() { return *Object("Canvas/Panel/Plank/Saw").GetComponent<SawMiniGame>(); }
    BarnUpgradeSystem& barn() { return *Object("Barn").GetComponent<BarnUpgradeSystem>(); }
    CurrencyStorage& wallet() { return *Object("Wallet").GetComponent<CurrencyStorage>(); }
    Image& image(const char* path) { return *Object(path).GetComponent<Image>(); }
    Text& text(const char* path) { return *Object(path).GetComponent<Text>(); }
    bool active(const char* path) { return Object(path).activeSelf(); }
    PreferenceStore& prefs() { return engine().prefs(); }
    std::string Record() { return prefs().GetString("SawMiniGame_Save_State"); }

    /// Runs in every Run after the engine starts, before the scene loads.
    std::function<void()> beforeLoad;
    /// Applied before the components wake.
    std::function<void(SawMiniGame&)> configureSaw;
    std::function<void(BarnUpgradeSystem&)> configureBarn;

  private:
    Options options_;
};

}  // namespace farm::test
