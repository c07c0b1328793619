#include <memory>

#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "core/currency_storage.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/barn_panels.h"
#include "scenes/farm_layout.h"
#include "scenes/farm_objects.h"
#include "scenes/ui_build.h"

namespace farm {

namespace {

// The barn's picture stands on its position: the footprint is the lower part of the sprite.
constexpr Vec2 kBarnDrawSize{4.2f, 4.0f};
constexpr float kBarnFootprintHeight = 2.2f;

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

/// The barn's sprite in the world: the world area's when it made one, else a new one.
SpriteRenderer& BarnSprite(Engine& engine, GameObject& barn) {
    const std::string path = std::string(farm_layout::kBarnPath) + "/Sprite";
    if (GameObject* sprite = engine.Find(path))
        if (auto* renderer = sprite->GetComponent<SpriteRenderer>()) return *renderer;
    GameObject& child = engine.CreateObject("Sprite", &barn);
    child.SetLocalPosition(Vec3(Vec2{0, kBarnDrawSize.y / 2 - kBarnFootprintHeight / 2}));
    auto& renderer = child.AddComponent<SpriteRenderer>();
    renderer.sprite = Art(engine, kLevels[0].sprite);
    renderer.drawSize = kBarnDrawSize;
    return renderer;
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

    // Walking up to the barn and pressing the interact button opens its panel.
    farm_objects::PlugPanel(engine, farm_layout::kBarnPath, barnPanel.panel);
}

}  // namespace farm
