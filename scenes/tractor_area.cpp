#include <array>

#include "core/currency_storage.h"
#include "farm/tractor_upgrade_system.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/farm_objects.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"
#include "world/interactable_2d.h"

namespace farm {

namespace {

using TractorData = TractorUpgradeSystem::TractorData;
using TractorPhasePrice = TractorUpgradeSystem::TractorPhasePrice;

// The panel: the name across the top with the phase bar under it, the tractor's picture and
// its wheat per harvest on the left, the four branches as rows on the right.
constexpr Vec2 kPanelSize{1180, 760};
constexpr float kTitleHeight = 80;
constexpr Vec2 kPhaseBarSize{760, 34};
constexpr float kPhaseBarY = -118;
constexpr Vec2 kPictureSize{300, 300};
constexpr Vec2 kPicturePosition{60, 20};
constexpr float kRowsLeft = 420;
constexpr float kRowsTop = -200;
constexpr float kRowPitch = 126;
constexpr Vec2 kRowSize{720, 110};
constexpr Vec2 kWorldTractorSize{2.6f, 2.0f};
constexpr Color kBarFill{0.98f, 0.78f, 0.22f, 1};

/// Five tractors, each a little stronger: more wheat per harvest and a shorter growth. The
/// prices rise faster than the harvest, so that the last phases take days of play (see the
/// farm production note for the reckoning).
std::vector<TractorData> Phases(Engine& engine) {
    std::vector<TractorData> phases = {
        {"Old Rusty", "Viejo Oxidado", "Velho Enferrujado", 2, 60, {}},
        {"Field Hand", "Peón de Campo", "Ajudante de Campo", 3, 50, {}},
        {"Harvester", "Cosechador", "Colhedor", 5, 45, {}},
        {"Big Red", "Gran Rojo", "Grande Vermelho", 8, 40, {}},
        {"Golden King", "Rey Dorado", "Rei Dourado", 12, 30, {}},
    };
    for (size_t i = 0; i < phases.size(); ++i)
        phases[i].sprite = Art(engine, "tractor_" + std::to_string(i + 1));
    return phases;
}

std::vector<TractorPhasePrice> Prices() {
    // motor, tires, gasoline, radiator
    return {{40, 30, 20, 30},
            {120, 100, 80, 100},
            {300, 260, 220, 260},
            {700, 620, 540, 620},
            {1600, 1400, 1200, 1400}};
}

texts::Translations Branch(int type) {
    static const std::array<texts::Translations, 4> names = {{
        {"Motor", "Мотор", "Motor", "Motor"},
        {"Tires", "Шины", "Neumáticos", "Pneus"},
        {"Gasoline", "Бензин", "Gasolina", "Gasolina"},
        {"Radiator", "Радиатор", "Radiador", "Radiador"},
    }};
    return names[static_cast<size_t>(type)];
}
texts::Translations BuyCaption() {
    return {"Buy", "Купить", "Comprar", "Comprar"};
}

/// A horizontal bar in the tractor's gold, its fill inside the track's rim; returns the fill.
Image& BuildGoldBar(Engine& engine, GameObject& parent, const char* name, const UiBox& box) {
    return BuildBar(engine, name, parent, box, kBarFill, {-8, -8});
}

/// One branch row: caption, level, progress bar, price with its coin, buy button.
void BuildBranch(MainSceneContext& scene, GameObject& panel, TractorUpgradeSystem& tractor,
                 int type, const char* name, void (TractorUpgradeSystem::*operation)()) {
    Engine& engine = scene.engine;
    const float y = kRowsTop - kRowPitch * static_cast<float>(type);
    GameObject& row =
        MakeUi(engine, name, panel, {{0, 1}, {0, 1}, {0, 1}, {kRowsLeft, y}, kRowSize});
    AddImage(row, "panel", palette::kBar).raycastTarget = false;

    GameObject& caption =
        MakeUi(engine, "Caption", row, UiBox::Pinned({0, 1}, {20, -8}, {240, 50}));
    AddText(caption, "", 36, Text::Align::Left, palette::kText).bold = true;
    texts::AddLocalized(caption, Branch(type));

    TractorUpgradeSystem::Upgrade* upgrade = tractor.UpgradeOfType(type);
    upgrade->levelText =
        &AddFigure(engine, "Level", row, UiBox::Pinned({0, 1}, {270, -8}, {126, 50}), 32);
    upgrade->fillImage =
        &BuildGoldBar(engine, row, "Bar", UiBox::Pinned({0, 0}, {20, 14}, {370, 30}));

    GameObject& coin = MakeUi(engine, "Coin", row, UiBox::Pinned({0, 0.5f}, {404, 0}, {48, 48}));
    AddImage(coin, "coin").raycastTarget = false;
    upgrade->priceText =
        &AddFigure(engine, "Price", row, UiBox::Pinned({0, 0.5f}, {458, 0}, {100, 60}), 36);

    Button& button = BuildCaptionButton(
        engine, "BuyButton", row, UiBox::Pinned({1, 0.5f}, {-10, 0}, {150, 84}), 32, BuyCaption());
    upgrade->button = &button;
    WireClick(button, tractor, operation);
}

/// The panel, hidden until the player opens it.
GameObject& BuildPanel(MainSceneContext& scene, TractorUpgradeSystem& tractor) {
    Engine& engine = scene.engine;
    GameObject& panel = MakePanel(engine, "TractorPanel", *scene.canvas,
                                  UiBox::Pinned({0.5f, 0.5f}, {0, -40}, kPanelSize));

    tractor.tractorNameText = &AddFigure(engine, "Name", panel, UiBox::TopStrip(kTitleHeight, 14),
                                         48, Text::Align::Center);
    tractor.tractorFillImage = &BuildGoldBar(
        engine, panel, "PhaseBar", UiBox::Pinned({0.5f, 1}, {0, kPhaseBarY}, kPhaseBarSize));

    tractor.tractorImage =
        &AddPicture(engine, "Picture", panel,
                    UiBox::Pinned({0, 0.5f}, kPicturePosition, kPictureSize), "tractor_1");

    GameObject& bonus =
        MakeUi(engine, "WheatBonus", panel, UiBox::Pinned({0, 0.5f}, {90, -190}, {240, 80}));
    GameObject& icon = MakeUi(engine, "Icon", bonus, UiBox::Pinned({0, 0.5f}, {0, 0}, {72, 72}));
    AddImage(icon, "wheat").raycastTarget = false;
    tractor.wheatBonusText =
        &AddFigure(engine, "Amount", bonus, UiBox::Pinned({0, 0.5f}, {90, 0}, {150, 72}), 48);

    using T = TractorUpgradeSystem;
    BuildBranch(scene, panel, tractor, 0, "Motor", &T::UpgradeMotor);
    BuildBranch(scene, panel, tractor, 1, "Tires", &T::UpgradeTires);
    BuildBranch(scene, panel, tractor, 2, "Gasoline", &T::UpgradeGasoline);
    BuildBranch(scene, panel, tractor, 3, "Radiator", &T::UpgradeRadiator);

    HideOnClick(BuildCloseButton(engine, panel), panel);
    return panel;
}

/// The tractor's sprite in the world: the one the farm's objects gave it, else a new one.
SpriteRenderer& WorldSprite(Engine& engine, GameObject& tractorObject) {
    if (GameObject* sprite = tractorObject.Find("Sprite"))
        if (auto* renderer = sprite->GetComponent<SpriteRenderer>()) return *renderer;
    GameObject& sprite = engine.CreateObject("Sprite", &tractorObject);
    sprite.SetLocalPosition(Vec3(Vec2{0, kWorldTractorSize.y / 2}));
    auto& renderer = sprite.AddComponent<SpriteRenderer>();
    renderer.drawSize = kWorldTractorSize;
    return renderer;
}

}  // namespace

void BuildTractorArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    // The component lives on the tractor in the world, which is always active, so that the
    // plots read the stored phase from the first frame on, with the panel still closed.
    GameObject& tractorObject =
        farm_layout::Spot(engine, farm_layout::kTractorPath, farm_layout::kTractor);
    auto& tractor = tractorObject.AddComponent<TractorUpgradeSystem>();
    tractor.currencyStorage = engine.FindFirst<CurrencyStorage>(true);
    tractor.tractorLevels = Phases(engine);
    tractor.phasePrices = Prices();
    tractor.tractorSpriteRenderer = &WorldSprite(engine, tractorObject);
    if (!scene.canvas) {
        engine.log().Error("MainScene: the tractor panel needs the canvas; built without it.");
        return;
    }
    GameObject& panel = BuildPanel(scene, tractor);
    panel.SetActive(false);
    if (tractorObject.GetComponent<Interactable2D>())
        farm_objects::PlugPanel(engine, farm_layout::kTractorPath, panel);
}

}  // namespace farm
