// The farm's usable objects, the player and the interact button with its prompt. Positions come
// from farm_layout; each object gets a solid footprint (so the player walks around it), an
// interaction zone on the Interactable layer, stages with their prompts and an action list that
// the gameplay areas plug their panels into (scenes/farm_objects.h).
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/physics2d.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"
#include "world/interact_event_executor.h"
#include "world/interactable_2d.h"
#include "world/pad_interact.h"
#include "world/player_interact_2d.h"
#include "world/player_move_2d.h"
#include "world/world_layers.h"
#include "world/y_sort.h"

namespace farm {

namespace {

namespace layers = world_layers;
using Text4 = Interactable2D::LocalizedText;

struct StageSpec {
    const char* icon;
    Text4 text;
};

struct ObjectSpec {
    const char* path;
    Vec2 at;
    const char* sprite;
    Vec2 drawSize;
    Vec2 solid;  ///< footprint that blocks walking, at the sprite's base; zero: walk over it
    Vec2 zone;   ///< interaction zone around the footprint
    std::vector<StageSpec> stages;
    const char* actionName;  ///< label of the executor's actions
};

// How far the interaction zone reaches beyond the footprint, so that a player who stands
// against the object is inside it.
constexpr float kZoneMargin = 0.35f;

// Prompt texts.
Text4 ShopText() {
    return {"Animal shop", "Магазин животных", "Tienda de animales", "Loja de animais"};
}
Text4 TraderText() {
    return {"Trade wheat", "Торговать пшеницей", "Comerciar trigo", "Negociar trigo"};
}
Text4 BarnText() {
    return {"Upgrade the barn", "Улучшить амбар", "Mejorar el granero", "Melhorar o celeiro"};
}
Text4 TractorText() {
    return {"Upgrade the tractor", "Улучшить трактор", "Mejorar el tractor", "Melhorar o trator"};
}
// Plot stages follow the plot's state: Idle 0, Growing 1, Ready 2.
std::vector<StageSpec> PlotStages() {
    return {{"wheat_0", {"Plant wheat", "Посадить пшеницу", "Plantar trigo", "Plantar trigo"}},
            {"wheat_1",
             {"Wheat timer", "Таймер пшеницы", "Temporizador del trigo", "Temporizador do trigo"}},
            {"wheat_3", {"Harvest", "Собрать урожай", "Cosechar", "Colher"}}};
}

SpriteRenderer& AddSprite(GameObject& o, const char* name, Vec2 drawSize, Vec2 at = {}) {
    GameObject& child = o.engine().CreateObject("Sprite", &o);
    child.SetLocalPosition(Vec3(at));
    auto& r = child.AddComponent<SpriteRenderer>();
    r.sprite = Art(o.engine(), name);
    r.drawSize = drawSize;
    return r;
}

void BuildObject(MainSceneContext& scene, const ObjectSpec& spec) {
    Engine& engine = scene.engine;
    GameObject& o = farm_layout::Spot(engine, spec.path, spec.at);
    // The sprite stands on the object's position: its base is the footprint.
    bool solid = spec.solid.x > 0 && spec.solid.y > 0;
    SpriteRenderer& picture = AddSprite(o, spec.sprite, spec.drawSize,
                                        {0, solid ? spec.drawSize.y / 2 - spec.solid.y / 2 : 0});
    if (solid) {
        auto& sort = picture.gameObject().AddComponent<YSort>();
        sort.pivot = &o;
    }
    if (solid) {
        o.layer = layers::kObstacle;
        o.AddComponent<BoxCollider2D>().size = spec.solid;
    }
    GameObject& zone = engine.CreateObject("Interact", &o);
    zone.layer = layers::kInteractable;
    auto& zoneBox = zone.AddComponent<BoxCollider2D>();
    zoneBox.isTrigger = true;
    zoneBox.size = spec.zone;

    auto& interactable = o.AddComponent<Interactable2D>();
    auto& executor = o.AddComponent<InteractEventExecutor>();
    for (size_t i = 0; i < spec.stages.size(); ++i) {
        Interactable2D::StageData stage;
        stage.promptSprite = Art(engine, spec.stages[i].icon);
        stage.promptText = spec.stages[i].text;
        interactable.stages.push_back(std::move(stage));
        InteractEventExecutor::ActionData action;
        action.displayName = std::string(spec.actionName) + " " + std::to_string(i);
        action.actionType = InteractEventExecutor::ActionType::SetSceneObjectActive;
        executor.actions.push_back(std::move(action));
    }
    for (size_t i = 0; i < interactable.stages.size(); ++i)
        WireEvent(interactable.stages[i].onInteract, executor,
                  &InteractEventExecutor::ExecuteActionByIndex, static_cast<int>(i));
}

Vec2 Grow(Vec2 size) {
    return {size.x + 2 * kZoneMargin, size.y + 2 * kZoneMargin};
}

void BuildPlayer(MainSceneContext& scene, PlayerInteract2D*& interact) {
    Engine& engine = scene.engine;
    GameObject& player =
        farm_layout::Spot(engine, farm_layout::kPlayerPath, farm_layout::kPlayerStart);
    player.layer = layers::kPlayer;
    player.tag = "Player";
    auto& body = player.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    body.freezeRotation = true;
    body.interpolation = Rigidbody2D::Interpolation::Interpolate;
    // The feet: the box the walkability test and the obstacles see.
    player.AddComponent<BoxCollider2D>().size = {0.6f, 0.36f};
    SpriteRenderer& picture = AddSprite(player, "farmer", {1.2f, 1.2f}, {0, 0.48f});
    auto& sort = picture.gameObject().AddComponent<YSort>();
    sort.pivot = &player;  // the feet
    auto& move = player.AddComponent<PlayerMove2D>();
    move.spriteRenderer = &picture;
    move.defualtSprite = picture.sprite;
    move.activeFrame1 = Art(engine, "farmer_walk1");
    move.activeFrame2 = Art(engine, "farmer_walk2");
    move.walkableMask = layers::kWalkableMask;
    interact = &player.AddComponent<PlayerInteract2D>();
    interact->interactableMask = layers::kInteractableMask;
}

// The interact button in the bottom right corner and its prompt to its left.
void BuildInteractUi(MainSceneContext& scene, PlayerInteract2D& interact) {
    Engine& engine = scene.engine;
    GameObject& canvas = *scene.canvas;
    GameObject& buttonObject =
        MakeUi(engine, "InteractButton", canvas, UiBox::Pinned({1, 0}, {-60, 60}, {220, 220}));
    AddImage(buttonObject, "interact");
    interact.interactButton = &buttonObject.AddComponent<Button>();
    buttonObject.AddComponent<PadInteract>().interactButton = interact.interactButton;

    GameObject& prompt =
        MakeUi(engine, "InteractPrompt", canvas, UiBox::Pinned({1, 0}, {-300, 110}, {560, 120}));
    AddImage(prompt, "panel", palette::kPanel).raycastTarget = false;
    Image& iconImage =
        AddPicture(engine, "Icon", prompt, UiBox::Pinned({0, 0.5f}, {16, 0}, {96, 96}), "white");
    GameObject& label = MakeUi(engine, "Label", prompt, UiBox::Stretch({56, 0}, {-136, 0}));
    Text& text = AddText(label, "", 40, Text::Align::Left, palette::kText);
    text.bold = true;
    interact.promptRoot = &prompt;
    interact.promptImage = &iconImage;
    interact.promptText = &text;
}

}  // namespace

void BuildFarmObjects(MainSceneContext& scene) {
    namespace L = farm_layout;
    std::vector<ObjectSpec> objects = {
        {L::kShopPath,
         L::kShop,
         "shop_stall",
         {3.2f, 2.8f},
         {3.0f, 1.4f},
         Grow({3.0f, 1.4f}),
         {{"coin", ShopText()}},
         "Open animal shop"},
        {L::kTraderStallPath,
         L::kTraderStall,
         "trader_stall",
         {3.2f, 2.8f},
         {3.0f, 1.4f},
         Grow({3.0f, 1.4f}),
         {{"wheat", TraderText()}},
         "Open trade"},
        {L::kBarnPath,
         L::kBarn,
         "barn_1",
         {4.2f, 4.0f},
         {4.0f, 2.2f},
         Grow({4.0f, 2.2f}),
         {{"barn_1", BarnText()}},
         "Open barn"},
        {L::kTractorPath,
         L::kTractor,
         "tractor_1",
         {2.6f, 2.0f},
         {2.4f, 1.2f},
         Grow({2.4f, 1.2f}),
         {{"tractor", TractorText()}},
         "Open tractor"},
    };
    for (const ObjectSpec& spec : objects) BuildObject(scene, spec);
    farm_layout::Spot(scene.engine, L::kPlotsPath, {0, 0});
    std::vector<std::string> plotPaths;
    for (size_t i = 0; i < L::kPlots.size(); ++i)
        plotPaths.push_back(std::string(L::kPlotsPath) + "/Plot" + std::to_string(i + 1));
    for (size_t i = 0; i < L::kPlots.size(); ++i) {
        // A plot is walked over, not around: no footprint; the zone is the whole plot.
        ObjectSpec plot{plotPaths[i].c_str(),
                        L::kPlots[i],
                        "wheat_0",
                        {L::kPlotSize, L::kPlotSize},
                        {0, 0},
                        {L::kPlotSize, L::kPlotSize},
                        PlotStages(),
                        "Plot stage"};
        BuildObject(scene, plot);
    }
    farm_layout::Spot(scene.engine, L::kAnimalsPath, {0, 0});

    PlayerInteract2D* interact = nullptr;
    BuildPlayer(scene, interact);
    BuildInteractUi(scene, *interact);
}

}  // namespace farm
