#include <algorithm>
#include <string>
#include <vector>

#include "core/currency_storage.h"
#include "farm/tractor_upgrade_system.h"
#include "farm/wheat_plots_system.h"
#include "platform/engine.h"
#include "platform/numbers.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/farm_objects.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"
#include "ui/fit_between_neighbours.h"
#include "ui/floating_fade_spawner.h"
#include "ui/follow_world_point.h"
#include "ui/place_after_text.h"
#include "ui/shrink_to_fit.h"
#include "world/interactable_2d.h"
#include "world/y_sort.h"

namespace farm {

namespace {

using PlotView = WheatPlotsSystem::PlotView;

// Tuning of the plots: cheap to plant, so that wheat pays from the first tractor on.
constexpr float kPlantPrice = 10;
constexpr int kGrowSeconds = 60;  // used only without the tractor

// Labels over each plot, on a canvas under the main one so that panels cover them.
constexpr Vec2 kLabelSize{320, 70};
constexpr float kLabelLift = -0.2f;  // world units below the plot's centre
constexpr int kWorldLabelsOrder = -10;
constexpr Color kLabelBacking{0.27f, 0.18f, 0.10f, 0.55f};
constexpr float kCoinSize = 40;
constexpr float kCoinGap = 12;       // also the price's room from the backing's edge
constexpr float kLabelGap = 24;      // canvas units between the labels of neighbouring plots
constexpr float kLabelMargin = 12;   // between a label's text and its backing's sides
constexpr float kSmallestFont = 20;  // the game's legibility floor

// "+N" wheat at a harvest and "-price" at a planting rise from the plot and fade, drawn over the
// plot labels and under the panels.
constexpr const char* kFloatTemplatesPath = "PlotFloatTemplates";
constexpr Vec2 kFloatBox{220, 64};
constexpr float kFloatIconSize = 52;
constexpr Vec3 kFloatStart{0, 0.5f, 0};
constexpr float kFloatRise = -1.2f;  // world units: the text rises as it fades
constexpr float kFloatSeconds = 1.1f;

// The timer panel: the plot's picture and its time side by side, the meter under them with the
// boost indicator at its right end, the skip button at the bottom.
constexpr Vec2 kPanelSize{860, 600};
constexpr float kTitleHeight = 70;
constexpr Vec2 kPictureSize{180, 180};  // clear of the title above and the hint below
constexpr int kSegmentCount = 10;
constexpr Vec2 kSegmentSize{48, 90};
constexpr float kSegmentPitch = 58;
constexpr float kMeterY = -40;
constexpr Vec2 kBoostSize{90, 90};
constexpr Vec2 kSkipSize{340, 100};

WheatPlotsSystem::LocalizedText PlantLabel() {
    return {"Plant Wheat", "Посадить пшеницу", "Plantar trigo", "Plantar trigo"};
}
WheatPlotsSystem::LocalizedText CollectLabel() {
    return {"Collect Wheat", "Собрать пшеницу", "Cosechar trigo", "Colher trigo"};
}
texts::Translations TimerTitle() {
    return {"Wheat is growing", "Пшеница растёт", "El trigo crece", "O trigo está crescendo"};
}
texts::Translations ShoutHint() {
    return {"Shout to make it grow faster!", "Кричи, чтобы росла быстрее!",
            "¡Grita para que crezca más rápido!", "Grite para crescer mais rápido!"};
}
texts::Translations SkipCaption() {
    return {"Skip", "Пропустить", "Saltar", "Pular"};
}

/// The plot's ground sprite: the one the farm's objects gave it, else a new one.
SpriteRenderer& GroundSprite(Engine& engine, GameObject& plot) {
    if (GameObject* sprite = plot.Find("Sprite"))
        if (auto* renderer = sprite->GetComponent<SpriteRenderer>()) return *renderer;
    GameObject& sprite = engine.CreateObject("Sprite", &plot);
    auto& renderer = sprite.AddComponent<SpriteRenderer>();
    renderer.drawSize = {farm_layout::kPlotSize, farm_layout::kPlotSize};
    return renderer;
}

Text& BuildPlotLabel(Engine& engine, GameObject& parent, const char* name, Color color) {
    return AddFigure(engine, name, parent, UiBox::Full(), 34, Text::Align::Center, color);
}

/// A plot label's own shrink-to-fit: narrow screens give it less room than its full size.
void ShrinkWithin(Text& text) {
    auto& fit = text.gameObject().AddComponent<ShrinkToFit>();
    fit.margin = kLabelMargin;
    fit.minFontSize = kSmallestFont;
}

/// "WorldLabels": the canvas of labels that stand over the world's objects.
GameObject& WorldLabels(Engine& engine) {
    if (GameObject* found = engine.Find("WorldLabels")) return *found;
    return MakeCanvas(engine, "WorldLabels", kWorldLabelsOrder).gameObject();
}

PlotView BuildPlot(Engine& engine, GameObject& labels, size_t index) {
    const std::string name = "Plot" + std::to_string(index + 1);
    GameObject& plot = farm_layout::Spot(engine, std::string(farm_layout::kPlotsPath) + "/" + name,
                                         farm_layout::kPlots[index]);
    PlotView view;
    SpriteRenderer& ground = GroundSprite(engine, plot);
    view.wheatEarth = &ground;
    // Tall wheat sorts by height against the player and the animals; the plots switch it.
    auto& sort = ground.gameObject().AddComponent<YSort>();
    sort.pivot = &plot;
    view.ySort = &sort;
    view.interactable = plot.GetComponent<Interactable2D>();
    view.plantPrice = kPlantPrice;
    view.growSeconds = kGrowSeconds;

    // Centred on the plot: the follower places the label's pivot on the plot's point.
    GameObject& over =
        MakeUi(engine, name, labels, {{0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, kLabelSize});
    // A dark backing keeps the label readable over ripe wheat, and is the plot's tap target.
    AddImage(over, "panel", kLabelBacking);
    over.AddComponent<Button>();
    auto& follow = over.AddComponent<FollowWorldPoint>();
    follow.target = Ref<GameObject>(&plot);
    follow.offset = {0, kLabelLift, 0};
    // As wide as it is where the plots stand far enough apart on screen, narrower where not.
    auto& apart = over.AddComponent<FitBetweenNeighbours>();
    apart.target = Ref<GameObject>(&plot);
    apart.toNeighbour = {farm_layout::kPlots[1].x - farm_layout::kPlots[0].x, 0, 0};
    apart.gap = kLabelGap;
    apart.maxWidth = kLabelSize.x;
    Text& plant = BuildPlotLabel(engine, over, "PlantText", palette::kText);
    view.plantText = &plant;
    // The price's coin follows the text; the text gives up the coin's room on its right so that
    // text and coin together stay centred on the plot.
    RectTransform& plantRect = *plant.gameObject().GetComponent<RectTransform>();
    plantRect.sizeDelta.x = -(kCoinSize + kCoinGap);
    plantRect.anchoredPosition.x = -(kCoinSize + kCoinGap) / 2;
    GameObject& coin = MakeUi(engine, "Coin", plant.gameObject(),
                              UiBox::Pinned({0, 0.5f}, {0, 0}, {kCoinSize, kCoinSize}));
    Image& coinImage = AddImage(coin, "coin");
    coinImage.raycastTarget = false;
    coinImage.preserveAspect = true;
    auto& after = coin.AddComponent<PlaceAfterText>();
    after.label = &plant;
    after.gap = kCoinGap;
    after.minFontSize = kSmallestFont;
    view.timerText = &BuildPlotLabel(engine, over, "TimerText", palette::kAmount);
    view.collectText = &BuildPlotLabel(engine, over, "CollectText", palette::kAmount);
    ShrinkWithin(*view.timerText);
    ShrinkWithin(*view.collectText);
    return view;
}

/// A floating text the plots' spawners clone: a figure with its icon after it.
GameObject& BuildFloatTemplate(Engine& engine, GameObject& templates, const char* name,
                               const char* iconSprite, Color color) {
    GameObject& holder = engine.CreateObject(name, &templates);
    holder.AddComponent<Canvas>().sortingOrder = kWorldLabelsOrder + 1;
    GameObject& element =
        MakeUi(engine, "Text", holder, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kFloatBox));
    Text& text = AddText(element, "+0", 46, Text::Align::Center, color);
    text.bold = true;
    text.wrap = false;
    element.AddComponent<FollowWorldPoint>();
    GameObject& icon = MakeUi(engine, "Icon", element,
                              UiBox::Pinned({0, 0.5f}, {0, 0}, {kFloatIconSize, kFloatIconSize}));
    Image& image = AddImage(icon, iconSprite);
    image.raycastTarget = false;
    image.preserveAspect = true;
    auto& after = icon.AddComponent<PlaceAfterText>();
    after.label = &text;
    after.gap = 6;
    return holder;
}

FloatingFadeSpawner& BuildFloatSpawner(Engine& engine, GameObject& plot, const char* name,
                                       GameObject& prefab, GameObject& parent) {
    GameObject& point = engine.CreateObject(name, &plot);
    point.SetLocalPosition(kFloatStart);
    auto& spawner = point.AddComponent<FloatingFadeSpawner>();
    spawner.prefab = &prefab;
    spawner.parent = &parent;
    spawner.moveDistance = kFloatRise;
    spawner.duration = kFloatSeconds;
    return spawner;
}

/// The plot's own feedback: the harvest's wheat and the planting's price float up from it.
void WireFloatingTexts(Engine& engine, WheatPlotsSystem& plots, GameObject& plotsObject) {
    GameObject& templates = engine.CreateObject(kFloatTemplatesPath);
    templates.SetActive(false);
    GameObject& harvest =
        BuildFloatTemplate(engine, templates, "HarvestText", "wheat", palette::kAmount);
    GameObject& planting =
        BuildFloatTemplate(engine, templates, "PlantCostText", "coin", palette::kText);
    std::vector<Ref<FloatingFadeSpawner>> gains, costs;
    for (size_t i = 0; i < farm_layout::kPlots.size(); ++i) {
        GameObject* plot = plotsObject.Find("Plot" + std::to_string(i + 1));
        if (!plot) return;
        gains.emplace_back(
            &BuildFloatSpawner(engine, *plot, "HarvestSpawner", harvest, plotsObject));
        costs.emplace_back(
            &BuildFloatSpawner(engine, *plot, "PlantCostSpawner", planting, plotsObject));
    }
    auto spawnAt = [](const std::vector<Ref<FloatingFadeSpawner>>& spawners, int index,
                      std::string text) {
        if (index < 0 || static_cast<size_t>(index) >= spawners.size()) return;
        if (FloatingFadeSpawner* s = spawners[static_cast<size_t>(index)].get())
            s->Spawn(std::move(text));
    };
    const Ref<WheatPlotsSystem> system(&plots);
    plots.Harvested.Add([system, gains, spawnAt](int index) {
        if (const WheatPlotsSystem* p = system.get())
            spawnAt(gains, index, "+" + std::to_string(p->GetRewardAmount()));
    });
    plots.Planted.Add([system, costs, spawnAt](int index) {
        if (const WheatPlotsSystem* p = system.get())
            spawnAt(costs, index,
                    "\u2212" + std::to_string(RoundToInt(std::max(0.0f, p->GetPlantPrice(index)))));
    });
}

Button& BuildButton(Engine& engine, GameObject& parent, const char* name, const UiBox& box,
                    const char* iconSprite, texts::Translations caption) {
    Button& button = MakeButton(engine, name, parent, box);
    AddPicture(engine, "Icon", button.gameObject(), UiBox::Pinned({0, 0.5f}, {16, 0}, {64, 64}),
               iconSprite);
    AddCaption(engine, button.gameObject(), UiBox::Stretch({40, 0}, {-96, 0}), 34,
               std::move(caption));
    return button;
}

/// Walking up to a plot and pressing interact: plant when empty, the timer while growing,
/// harvest when ripe (the plot's stage follows its state).
void PlugPlotStages(MainSceneContext& scene, WheatPlotsSystem& plots, int index) {
    const std::string path =
        std::string(farm_layout::kPlotsPath) + "/Plot" + std::to_string(index + 1);
    GameObject* plot = scene.engine.Find(path);
    if (!plot || !plot->GetComponent<Interactable2D>()) return;  // a scene without the world
    using W = WheatPlotsSystem;
    farm_objects::PlugOperation(scene.engine, path, 0, plots, &W::Interact, index);
    farm_objects::PlugOperation(scene.engine, path, 1, plots, &W::OpenWheatTimerForPlot, index);
    farm_objects::PlugOperation(scene.engine, path, 2, plots, &W::Interact, index);
}

void BuildTimerPanel(MainSceneContext& scene, WheatPlotsSystem& plots) {
    Engine& engine = scene.engine;
    GameObject& panel = MakePanel(engine, "WheatTimerPanel", *scene.canvas,
                                  UiBox::Pinned({0.5f, 0.5f}, {0, -40}, kPanelSize));
    plots.wheatTimer = &panel;

    AddTitle(engine, panel, kTitleHeight, 10, 44, TimerTitle());

    GameObject& picture =
        MakeUi(engine, "Picture", panel, UiBox::Pinned({0.5f, 0.5f}, {-200, 130}, kPictureSize));
    Image& image = AddImage(picture, "wheat_0");
    image.raycastTarget = false;
    image.preserveAspect = true;
    plots.wheatEarthImage = &image;

    GameObject& time =
        MakeUi(engine, "Time", panel, UiBox::Pinned({0.5f, 0.5f}, {130, 120}, {380, 130}));
    Text& timeText = AddText(time, "", 96, Text::Align::Center, palette::kAmount);
    timeText.bold = true;
    timeText.wrap = false;
    plots.timerTextDuplicate = &timeText;

    GameObject& hint =
        MakeUi(engine, "Hint", panel, UiBox::Pinned({0.5f, 0.5f}, {0, 10}, {780, 50}));
    AddText(hint, "", 32).wrap = false;
    texts::AddLocalized(hint, ShoutHint());

    const float meterWidth = kSegmentPitch * kSegmentCount;
    GameObject& meter = MakeUi(engine, "Meter", panel,
                               UiBox::Pinned({0.5f, 0.5f}, {-kBoostSize.x / 2, kMeterY - 40},
                                             {meterWidth, kSegmentSize.y}));
    AddMeterSegments(engine, meter, kSegmentCount, kSegmentSize, kSegmentPitch,
                     plots.meter.segments);

    // Bobs up and down beside the meter while the player is loud.
    GameObject& boost =
        MakeUi(engine, "Boost", panel,
               UiBox::Pinned({0.5f, 0.5f}, {meterWidth / 2 + 10, kMeterY - 40}, kBoostSize));
    Image& boostImage = AddImage(boost, "mic");
    boostImage.raycastTarget = false;
    boostImage.preserveAspect = true;
    plots.boost = boost.GetComponent<RectTransform>();

    Button& skip = BuildButton(engine, panel, "SkipButton",
                               UiBox::Pinned({0.5f, 0}, {0, 30}, kSkipSize), "play", SkipCaption());
    WireClick(skip, plots, &WheatPlotsSystem::TrySkipSelectedWheatTimerByReward);

    WireClick(BuildCloseButton(engine, panel), plots, &WheatPlotsSystem::CloseWheatTimer);
}

}  // namespace

void BuildPlotsArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& plotsObject = farm_layout::Spot(engine, farm_layout::kPlotsPath, {0, 0});
    auto& plots = plotsObject.AddComponent<WheatPlotsSystem>();
    plots.currencyStorage = engine.FindFirst<CurrencyStorage>(true);
    plots.tractorUpgradeSystem = engine.FindFirst<TractorUpgradeSystem>(true);
    plots.dirtSprite = Art(engine, "wheat_0");
    plots.sproutSprite = Art(engine, "wheat_1");
    plots.greenWheatSprite = Art(engine, "wheat_2");
    plots.ripeWheatSprite = Art(engine, "wheat_3");
    plots.plantLabel = PlantLabel();
    plots.collectLabel = CollectLabel();

    GameObject& labels = WorldLabels(engine);
    for (size_t i = 0; i < farm_layout::kPlots.size(); ++i) {
        plots.plots.push_back(BuildPlot(engine, labels, i));
        // A tap on the label does what walking up and pressing interact does: plant or harvest,
        // and open the timer of a growing plot.
        PlugPlotStages(scene, plots, static_cast<int>(i));
        GameObject* over = labels.Find("Plot" + std::to_string(i + 1));
        over->GetComponent<Button>()->onClick.Add(
            [target = Ref<WheatPlotsSystem>(&plots), index = static_cast<int>(i)] {
                WheatPlotsSystem* p = target.get();
                if (!p) return;
                if (p->GetState(index) == WheatPlotsSystem::PlotState::Growing)
                    p->OpenWheatTimerForPlot(index);
                else
                    p->Interact(index);
            });
    }

    WireFloatingTexts(engine, plots, plotsObject);

    if (!scene.canvas) {
        engine.log().Error("MainScene: the wheat timer panel needs the canvas; built without it.");
        return;
    }
    BuildTimerPanel(scene, plots);
}

}  // namespace farm
