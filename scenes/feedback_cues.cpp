/*
 * Plays small pops on pictures and figures when the barn, the tractor or an animal purchase moves
 * forward, and floats a sale's earnings up from the sell button. BuildFeedbackArea finds the
 * systems and collects the objects to pop, so both must exist before it runs; what it cannot find
 * is skipped. From then on Start takes a snapshot of the counters and Update compares a fresh one
 * with it. Sales bypass this polling: the trade system's Sold event spawns their text directly.
 */
#include "scenes/feedback_cues.h"

#include <string>

#include "animals/animal_purchase_system.h"
#include "barn/barn_upgrade_system.h"
#include "farm/tractor_upgrade_system.h"
#include "farm/wheat_trade_system.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/ui_build.h"
#include "ui/floating_fade_spawner.h"
#include "ui/place_after_text.h"
#include "world/interactable_2d.h"

namespace farm {

namespace {

void PlayAll(const std::vector<Ref<ScalePop>>& pops) {
    // A reference that no longer yields a pop is skipped, so the lists need no upkeep when an
    // object goes away.
    for (const Ref<ScalePop>& p : pops)
        if (ScalePop* pop = p.get()) pop->Play();
}

/// The picture of a world object: its "Sprite" child when it has one.
GameObject* PictureAt(Engine& engine, const char* path) {
    GameObject* object = engine.Find(path);
    if (!object) return nullptr;
    GameObject* sprite = object->Find("Sprite");
    return sprite ? sprite : object;
}

constexpr const char* kSellRowPath = "Canvas/TraderPanel/Sell";
constexpr Vec2 kSaleTextBox{240, 70};
constexpr Vec2 kSaleTextAt{-134, 40};  ///< over the sell button, from the row's right end
constexpr float kSaleCoinSize = 56;
constexpr float kSaleRise = -90;  ///< canvas units: the text rises as it fades

/// A sale's earnings float up from the sell button with their coin.
void WireSaleText(Engine& engine, WheatTradeSystem& trade) {
    GameObject* row = engine.Find(kSellRowPath);
    if (!row) return;
    // The template waits in a hidden holder the row's size, so that its clones, made in the row
    // itself, are the only "SaleText" there.
    GameObject& templates = MakeUi(engine, "SaleTemplates", *row, UiBox::Full());
    templates.SetActive(false);
    GameObject& text =
        MakeUi(engine, "SaleText", templates, UiBox::Pinned({1, 0.5f}, kSaleTextAt, kSaleTextBox));
    Text& label = AddText(text, "+0", 48, Text::Align::Center, palette::kAmount);
    label.bold = true;
    label.wrap = false;
    label.raycastTarget = false;
    GameObject& coin = MakeUi(engine, "Coin", text,
                              UiBox::Pinned({0, 0.5f}, {0, 0}, {kSaleCoinSize, kSaleCoinSize}));
    Image& coinImage = AddImage(coin, "coin");
    coinImage.raycastTarget = false;
    coinImage.preserveAspect = true;
    auto& after = coin.AddComponent<PlaceAfterText>();
    after.label = &label;
    after.gap = 6;

    auto& spawner = row->AddComponent<FloatingFadeSpawner>();
    spawner.prefab = &text;
    spawner.spawnPoint = &text;
    spawner.parent = row;
    spawner.moveDistance = kSaleRise;
    spawner.duration = 1;
    // The handler keeps references and checks both, so a sale reported after the spawner or the
    // trade system is gone does nothing. It ignores the event's number and reads LastSaleEarnings,
    // which therefore has to be up to date before Sold is raised; earnings of 30 show as "+30".
    trade.Sold.Add(
        [target = Ref<FloatingFadeSpawner>(&spawner), from = Ref<WheatTradeSystem>(&trade)](int) {
            FloatingFadeSpawner* s = target.get();
            const WheatTradeSystem* t = from.get();
            if (s && t) s->Spawn("+" + std::to_string(t->LastSaleEarnings()));
        });
}

void AddPop(std::vector<Ref<ScalePop>>& pops, GameObject* object) {
    // Accepting null lets callers pass a lookup's result straight in.
    if (object) pops.emplace_back(&PopOf(*object));
}

}  // namespace

// Reuses the object's pop when it has one, so an object put in several lists still carries a
// single ScalePop.
ScalePop& PopOf(GameObject& object) {
    if (ScalePop* pop = object.GetComponent<ScalePop>()) return *pop;
    return object.AddComponent<ScalePop>();
}

void FeedbackCues::Declare(Declaration<FeedbackCues>&) {}

FeedbackCues::Counters FeedbackCues::Read() const {
    Counters c;
    // A system that is absent leaves its counters as Counters sets them up.
    if (const BarnUpgradeSystem* b = barn.get()) {
        c.barnLevel = b->CurrentBarnLevel();
        c.barnLevels = b->MaxBarnLevel();
    }
    if (const TractorUpgradeSystem* t = tractor.get()) {
        c.tractorLevel = t->tractorLevel;
        c.tractorProgress = t->tractorProgress;
    }
    if (const AnimalPurchaseSystem* a = shop.get()) c.pendingPurchase = a->HasPendingPurchase();
    return c;
}

void FeedbackCues::Start() {
    // What the save brought back is no news: only changes from here on pop.
    _seen = Read();
    _started = true;
    // Update refreshes the barn display only on a change, so the loaded level has to be shown once
    // here.
    ShowBarnLevel(_seen);
}

void FeedbackCues::Update() {
    if (!_started) return;
    const Counters now = Read();
    // A change in either number refreshes the display, but only a higher level pops.
    if (now.barnLevel != _seen.barnLevel || now.barnLevels != _seen.barnLevels) {
        ShowBarnLevel(now);
        if (now.barnLevel > _seen.barnLevel) PlayAll(barnPops);
    }
    // Progress is compared only within one level. Going from level 1 with progress 4 to level 2
    // with progress 0 plays phasePops, while progress 2 to 3 on the same level plays upgradePops;
    // a lower level plays neither.
    if (now.tractorLevel > _seen.tractorLevel)
        PlayAll(phasePops);
    else if (now.tractorLevel == _seen.tractorLevel && now.tractorProgress > _seen.tractorProgress)
        PlayAll(upgradePops);
    // Only the step from no purchase to a pending one pops, so a purchase that stays pending over
    // many updates pops once.
    if (now.pendingPurchase && !_seen.pendingPurchase) PlayAll(purchasePops);
    // Stored last, since every comparison above needs the previous values.
    _seen = now;
}

void FeedbackCues::ShowBarnLevel(const Counters& c) {
    // The prompt names the barn by its picture, which changes with the level.
    if (const BarnUpgradeSystem* b = barn.get();
        b && c.barnLevel >= 1 && c.barnLevel <= static_cast<int>(b->levels.size()))
        if (const SpriteRef& sprite = b->levels[static_cast<size_t>(c.barnLevel - 1)].barnSprite)
            if (Interactable2D* it = barnInteractable.get())
                for (Interactable2D::StageData& stage : it->stages) stage.promptSprite = sprite;
    Text* figure = barnLevelFigure.get();
    // Without a barn the counters describe nothing, so the label keeps its text.
    if (!figure || !barn) return;
    std::string text = std::to_string(c.barnLevel) + "/" + std::to_string(c.barnLevels);
    // Written only when it differs, so an unchanged label is left alone.
    if (figure->text != text) figure->text = std::move(text);
}

void BuildFeedbackArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    auto& cues = engine.CreateObject("FeedbackCues").AddComponent<FeedbackCues>();
    cues.barn = engine.FindFirst<BarnUpgradeSystem>(true);
    cues.tractor = engine.FindFirst<TractorUpgradeSystem>(true);
    cues.shop = engine.FindFirst<AnimalPurchaseSystem>(true);

    if (BarnUpgradeSystem* b = cues.barn.get()) {
        if (Image* picture = b->imgBarn.get()) AddPop(cues.barnPops, &picture->gameObject());
    }
    // One barn upgrade pops the panel's picture, the barn in the world and the level figure
    // together, as far as each was found.
    AddPop(cues.barnPops, PictureAt(engine, farm_layout::kBarnPath));
    if (GameObject* barnObject = engine.Find(farm_layout::kBarnPath))
        cues.barnInteractable = barnObject->GetComponent<Interactable2D>();
    if (GameObject* level = engine.Find("Canvas/BarnPanel/Level/Figure")) {
        cues.barnLevelFigure = level->GetComponent<Text>();
        AddPop(cues.barnPops, level);
    }

    if (TractorUpgradeSystem* t = cues.tractor.get()) {
        if (Image* picture = t->tractorImage.get()) AddPop(cues.phasePops, &picture->gameObject());
        if (Image* fill = t->tractorFillImage.get()) AddPop(cues.upgradePops, &fill->gameObject());
    }
    AddPop(cues.phasePops, PictureAt(engine, farm_layout::kTractorPath));

    // The trade system is not kept in the cues, because its sales arrive by event and need no
    // snapshot.
    if (WheatTradeSystem* trade = engine.FindFirst<WheatTradeSystem>(true))
        WireSaleText(engine, *trade);

    if (AnimalPurchaseSystem* a = cues.shop.get())
        if (Image* icon = a->iconAnimal.get()) AddPop(cues.purchasePops, &icon->gameObject());
}

}  // namespace farm
