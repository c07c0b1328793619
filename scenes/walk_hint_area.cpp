// The line that says how to walk while the tutorial asks for a walk: low in the middle of the
// screen, above the interact button's height, clear of the talking form and the player.
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/ui_build.h"
#include "tutorial/tutorial_walk_hint.h"
#include "tutorial/universal_tutorial_2d.h"
#include "tutorial/universal_tutorial_pointer_guide.h"
#include "world/show_on_touch_screen.h"

namespace farm {

namespace {

constexpr float kHintBottom = 390;  // above the joystick (to 370) and the interact button (to 280)
constexpr float kHintHeight = 100;  // two lines of the hint where a phone's screen is narrow
constexpr float kHintMargin = 40;   // canvas units from each side
constexpr Color kHintColor{0.20f, 0.13f, 0.07f, 0.85f};

}  // namespace

void BuildWalkHint(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject* tutorialRoot = engine.Find("Canvas/Tutorial");
    auto* tutorial = engine.FindFirst<UniversalTutorial2D>(true);
    if (!tutorialRoot || !tutorial) {
        engine.log().Error("Walk hint: no tutorial to follow.");
        return;
    }
    GameObject& box =
        MakeUi(engine, "WalkHint", *tutorialRoot,
               {{0, 0}, {1, 0}, {0.5f, 0}, {0, kHintBottom}, {-2 * kHintMargin, kHintHeight}});
    AddImage(box, "panel", kHintColor).raycastTarget = false;  // taps go to the farm below
    GameObject& line = MakeUi(engine, "Text", box, UiBox::Stretch({}, {-40, -10}));
    Text& text = AddText(line, "", 36, Text::Align::Center, palette::kAmount);
    text.bold = true;

    // On the tutorial's root, which stays active: the box it shows and hides is its own.
    auto& hint = tutorialRoot->AddComponent<TutorialWalkHint>();
    hint.tutorial = tutorial;
    hint.stepIds = {"WalkToPlots", "WalkToTrader"};
    hint.hintRoot = &box;
    hint.hintText = &text;
    hint.touchControls = engine.FindFirst<ShowOnTouchScreen>(true);
    hint.guide = engine.FindFirst<TutorialPointerGuide>(true);
    if (!hint.guide.get()) engine.log().Error("Walk hint: no pointer guide to tell an open panel.");
    hint.keyboardHint = {
        "Walk with the arrow keys or WASD, or hold the mouse button down on the ground.",
        "Ходи стрелками или WASD, или зажми кнопку мыши на земле.",
        "Camina con las flechas o WASD, o mantén pulsado el ratón sobre el suelo.",
        "Ande com as setas ou WASD, ou segure o botão do mouse sobre o chão."};
    hint.touchHint = {"Walk with the joystick in the bottom left corner.",
                      "Ходи джойстиком в левом нижнем углу.",
                      "Camina con el joystick de la esquina inferior izquierda.",
                      "Ande com o joystick no canto inferior esquerdo."};
    hint.controllerHint = {"Walk with the left stick or the d-pad. A uses, B closes.",
                           "Ходи левым стиком или крестовиной. A — действие, B — закрыть.",
                           "Camina con el stick izquierdo o la cruceta. A usa, B cierra.",
                           "Ande com o analógico esquerdo ou o direcional. A usa, B fecha."};
}

}  // namespace farm
