#include "barn/saw_mini_game.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/barn_panels.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"

namespace farm {

namespace {

// A wide panel: the title and the gold saw box on top, the plank across the middle with the saw
// resting on it, the hint under the saw, then the status line and the repair bar at the bottom.
// The plank is wider than the saw's reach on both sides (the saw's default 250 units each way).
constexpr Vec2 kPanelSize{1200, 720};
constexpr float kTitleHeight = 80;
constexpr Vec2 kPlankSize{1000, 200};
constexpr Vec2 kPlankPosition{0, 20};
constexpr Vec2 kSawSize{280, 160};
constexpr Vec2 kSawOnPlank{0, 40};
constexpr Vec2 kWoodSpawnSize{640, 50};
constexpr Vec2 kWoodSpawnOnPlank{0, -10};
constexpr Vec2 kSawdustSize{26, 26};
constexpr Vec2 kHintSize{110, 110};
constexpr Vec2 kHintOnPlank{0, -70};
constexpr float kStatusY = -180;
constexpr Vec2 kStatusSize{900, 60};
constexpr Vec2 kBarSize{800, 50};
constexpr float kBarY = -265;
constexpr Vec2 kGoldBoxSize{230, 80};
// The gold saw's own colour for its state mark.
constexpr Color kGold{1.0f, 0.80f, 0.22f, 1};

texts::Translations Title() {
    return {"Repair the barn", "Почини амбар", "Repara el granero", "Conserte o celeiro"};
}
texts::Translations HowTo() {
    return {"Hold the saw and drag it back and forth", "Зажми пилу и води её туда-сюда",
            "Mantén la sierra y arrástrala de un lado a otro",
            "Segure a serra e arraste-a para lá e para cá"};
}
texts::Translations Done() {
    return {"Repaired!", "Починено!", "¡Reparado!", "Consertado!"};
}

/// The gold saw box: its state mark, the time left ("∞": the gold saw is permanent) and the
/// reward and timer marks a timed saw would show.
void BuildGoldSawBox(Engine& engine, GameObject& panel, SawMiniGame& game) {
    GameObject& box =
        MakeUi(engine, "GoldSaw", panel, UiBox::Pinned({0, 1}, {24, -12}, kGoldBoxSize));
    Image& state = AddImage(box, "button");
    game.imageState = &state;
    Button& button = box.AddComponent<Button>();
    game.goldSawButton = &button;

    AddPicture(engine, "Icon", box, UiBox::Pinned({0, 0.5f}, {10, 0}, {60, 60}), "saw_gold");

    GameObject& timer = MakeUi(engine, "Timer", box, UiBox::Stretch({35, 0}, {-80, 0}));
    Text& timerText = AddText(timer, "", 44, Text::Align::Center, {0.27f, 0.18f, 0.10f, 1});
    timerText.bold = true;
    game.timerText = &timerText;

    GameObject& reward = MakeUi(engine, "Reward", box, UiBox::Pinned({1, 0.5f}, {-8, 0}, {50, 50}));
    AddImage(reward, "play").raycastTarget = false;
    game.objectReward = &reward;
    GameObject& clock =
        MakeUi(engine, "TimerMark", box, UiBox::Pinned({1, 0.5f}, {-8, 0}, {50, 50}));
    AddImage(clock, "lock").raycastTarget = false;
    game.objectTimer = &clock;
}

}  // namespace

SawPanel BuildSawPanel(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& panel = MakePanel(engine, "SawPanel", *scene.canvas,
                                  UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kPanelSize));

    AddTitle(engine, panel, kTitleHeight, 10, 46, Title());

    GameObject& plank =
        MakeUi(engine, "Plank", panel, UiBox::Pinned({0.5f, 0.5f}, kPlankPosition, kPlankSize));
    AddImage(plank, "plank").raycastTarget = false;

    // Sawdust flies from the cut line the saw travels along, under the saw.
    GameObject& wood = MakeUi(engine, "WoodSpawn", plank,
                              UiBox::Pinned({0.5f, 0.5f}, kWoodSpawnOnPlank, kWoodSpawnSize));
    GameObject& sawdust =
        MakeUi(engine, "SawdustTemplate", panel, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, kSawdustSize));
    AddImage(sawdust, "sawdust").raycastTarget = false;
    sawdust.SetActive(false);

    Image& hint = AddPicture(engine, "Hint", plank,
                             UiBox::Pinned({0.5f, 0.5f}, kHintOnPlank, kHintSize), "arrow");

    // The saw takes the presses: its picture is its handle.
    GameObject& sawObject =
        MakeUi(engine, "Saw", plank, UiBox::Pinned({0.5f, 0.5f}, kSawOnPlank, kSawSize));
    Image& sawImage = AddImage(sawObject, "saw");
    sawImage.preserveAspect = true;
    auto& game = sawObject.AddComponent<SawMiniGame>();
    game.saw = sawObject.GetComponent<RectTransform>();
    game.woodSpawn = wood.GetComponent<RectTransform>();
    game.sawdustPrefab = &sawdust;
    game.hint = &hint.gameObject();
    game.imgSaw = &sawImage;
    game.spriteGold = Art(engine, "saw_gold");
    game.colorActive = kGold;

    GameObject& notDone = MakeUi(engine, "NotCompleted", panel,
                                 UiBox::Pinned({0.5f, 0.5f}, {0, kStatusY}, kStatusSize));
    AddText(notDone, "", 36);
    texts::AddLocalized(notDone, HowTo());
    game.notCompletedObject = &notDone;

    GameObject& done =
        MakeUi(engine, "Completed", panel, UiBox::Pinned({0.5f, 0.5f}, {0, kStatusY}, kStatusSize));
    GameObject& check =
        MakeUi(engine, "Icon", done, UiBox::Pinned({0.5f, 0.5f}, {-150, 0}, {56, 56}));
    AddImage(check, "check").raycastTarget = false;
    AddCaption(engine, done, UiBox::Full(), 42, Done(), kGold);
    game.completedObject = &done;
    done.SetActive(false);

    game.fillImage = &BuildBar(engine, "RepairBar", panel,
                               UiBox::Pinned({0.5f, 0.5f}, {0, kBarY}, kBarSize), kGold);

    BuildGoldSawBox(engine, panel, game);

    Button& closeButton = BuildCloseButton(engine, panel);
    HideOnClick(closeButton, panel);

    panel.SetActive(false);
    return {panel, game, closeButton};
}

}  // namespace farm
