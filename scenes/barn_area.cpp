#include <memory>

#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "core/currency_storage.h"
#include "scenes/areas.h"
#include "scenes/barn_panels.h"
#include "scenes/farm_layout.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"

namespace farm {

namespace {

// The barn's picture stands on its position: the footprint is the lower part of the sprite.
constexpr Vec2 kBarnDrawSize{4.2f, 4.0f};
constexpr float kBarnFootprintHeight = 2.2f;
constexpr Vec2 kOpenerSize{220, 96};
constexpr Vec2 kOpenerOffset{-24, 24};

struct LevelRow {
    int money, wheat, animals;
    const char* sprite;
};

// Five levels; the last one's requirements are never asked for. The shop gives the first animal
// for free, so even the first step asks for one bought.
constexpr LevelRow kLevels[] = {
    {50, 10, 2, "barn_1"},    {200, 40, 3, "barn_2"}, {600, 100, 5, "barn_3"},
    {1500, 250, 8, "barn_4"}, {0, 0, 0, "barn_5"},
};

texts::Translations OpenerCaption() {
    return {"Barn", "Амбар", "Granero", "Celeiro"};
}

/// The barn's sprite in the world: the world area's when it made one, else a new one.
SpriteRenderer& BarnSprite(Engine& engine, GameObject& barn) {
    const std::string path = std::string(farm_layout::kBarnPath) + "/Sprite";
    if (GameObject* sprite = engine.Find(path))
        if (auto* renderer = sprite->GetComponent<SpriteRenderer>()) return *renderer;
    GameObject& child = engine.CreateObject("Sprite", &barn);
    child.localPosition = Vec3(Vec2{0, kBarnDrawSize.y / 2 - kBarnFootprintHeight / 2});
    auto& renderer = child.AddComponent<SpriteRenderer>();
    renderer.sprite = Art(engine, kLevels[0].sprite);
    renderer.drawSize = kBarnDrawSize;
    return renderer;
}

void AddOpener(MainSceneContext& scene, GameObject& panel) {
    Engine& engine = scene.engine;
    GameObject& opener = MakeUi(engine, "BarnButton", *scene.canvas,
                                UiBox::Pinned({1, 0}, kOpenerOffset, kOpenerSize));
    AddImage(opener, "button", palette::kButton);
    GameObject& label =
        MakeUi(engine, "Caption", opener, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    AddText(label, "", 36, Text::Align::Center, palette::kPanel).bold = true;
    texts::AddLocalized(label, OpenerCaption());
    opener.AddComponent<Button>().onClick.Add([target = Ref<GameObject>(&panel)] {
        if (GameObject* p = target.get()) p->SetActive(!p->activeSelf());
    });
}

}  // namespace

void BuildBarnArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    if (!scene.canvas) {
        engine.log().Error("MainScene: the barn panels need the canvas; not built.");
        return;
    }
    GameObject& barnObject = farm_layout::Spot(engine, farm_layout::kBarnPath, farm_layout::kBarn);
    auto& barn = barnObject.AddComponent<BarnUpgradeSystem>();
    barn.spriteBarn = &BarnSprite(engine, barnObject);
    if (GameObject* wallet = engine.Find("Wallet"))
        barn.currencyStorage = wallet->GetComponent<CurrencyStorage>();
    for (const LevelRow& row : kLevels)
        barn.levels.push_back({row.money, row.wheat, row.animals, Art(engine, row.sprite)});
    auto config = std::make_shared<SawMiniGameConfig>();
    barn.repairConfig = config;

    // The barn panel first, so that the saw's panel, opened from it, draws over it.
    BarnPanel barnPanel = BuildBarnPanel(scene, barn);
    SawPanel sawPanel = BuildSawPanel(scene);
    SawMiniGame& saw = sawPanel.game;
    saw.config = config;
    saw.barnUpgradeSystem = &barn;
    barn.repairMiniGame = &saw;
    // The saw's panel takes the barn panel's place while it is open, and gives it back.
    Ref<GameObject> barnRef(&barnPanel.panel), sawRef(&sawPanel.panel);
    barnPanel.repairButton.onClick.Add([barnRef, sawRef] {
        if (GameObject* p = barnRef.get()) p->SetActive(false);
        if (GameObject* p = sawRef.get()) p->SetActive(true);
    });
    sawPanel.closeButton.onClick.Add([barnRef] {
        if (GameObject* p = barnRef.get()) p->SetActive(true);
    });

    // Temporary: opens the panel until walking up to the barn does.
    AddOpener(scene, barnPanel.panel);
}

}  // namespace farm
