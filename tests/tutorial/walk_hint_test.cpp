/*
 * Checks a line of help text that is visible only while a chosen tutorial step is open and whose
 * wording follows the input device and the language. The fixture builds the scene objects by hand
 * and wires them to the hint component; the tests then change the device, the language or the step
 * and read the text back from the canvas. Device and step changes are given frames to run before
 * they are checked, while language changes are checked at once.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/input_system.h"
#include "platform/input.h"
#include "tutorial/tutorial_walk_hint.h"
#include "tutorial_fixture.h"

namespace farm::test {
namespace {

// A walk step, then another; the hint line on the canvas follows the walk step only.
class WalkHintTest : public TutorialTest {
  protected:
    WalkHintTest() {
        // Controller and touch state are fed in through the engine's input, so its system is
        // registered before the scene is built.
        beforeScene = [](Engine& e) { e.AddSystem(std::make_shared<InputSystem>()); };
        configure = [](Tutorial& t) {
            t.steps = {WaitingStep("Walk"), WaitingStep("Other")};
            Engine& e = t.engine();
            GameObject& box = e.CreateObject("WalkHint", e.Find("Canvas"));
            box.AddComponent<RectTransform>();
            Text& text = box.AddComponent<Text>();
            GameObject& controls = e.CreateObject("TouchControls");
            auto& touch = controls.AddComponent<ShowOnTouchScreen>();
            // The stick is a child of the touch controls; once it shows, the hint switches to the
            // touch wording.
            touch.target = &e.CreateObject("Joystick", &controls);
            auto& hint = e.CreateObject("HintControl").AddComponent<TutorialWalkHint>();
            hint.tutorial = &t;
            hint.stepIds = {"Walk"};
            hint.hintRoot = &box;
            hint.hintText = &text;
            hint.touchControls = &touch;
            // The tests read the first text for English, the third for Spanish and the fourth for
            // Portuguese. The touch hint has no fourth text, which sets up the fallback to
            // "stick".
            hint.keyboardHint = {"keys", "", "teclas", "teclas-pt"};
            hint.touchHint = {"stick", "", "palanca", ""};
            hint.controllerHint = {"pad", "", "mando", ""};
        };
    }
    bool Shown() { return engine().Find("Canvas/WalkHint")->activeSelf(); }
    std::string Hint() { return engine().Find("Canvas/WalkHint")->GetComponent<Text>()->text; }
    Input& input() { return engine().Get<Input>(); }
};

TEST_F(WalkHintTest, SaysHowToWalkOnThisDeviceWhileTheWalkStepIsOpen) {
    Launch();
    Frames(1);
    ASSERT_TRUE(tutorial().IsCurrentStepId("Walk"));
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Hint(), "keys") << "no touch screen, no controller: the keys and the mouse";
    ChangeLanguage(Lang::Spanish);
    EXPECT_EQ(Hint(), "teclas");

    input().SetControllerCount(1);
    Frames(2);
    EXPECT_EQ(Hint(), "mando") << "a controller plugged in mid-step";
    input().SetControllerCount(0);
    Frames(2);
    EXPECT_EQ(Hint(), "teclas") << "and pulled out again";

    // The pointer is not released afterwards, and no controller is connected any more, so the
    // touch wording stays for the remaining checks.
    input().PointerDown(0, {10, 10});  // a first touch: the on-screen stick shows
    Frames(2);
    EXPECT_EQ(Hint(), "palanca");
    ChangeLanguage(Lang::Portuguese);
    EXPECT_EQ(Hint(), "stick") << "no Portuguese text: the English one";

    tutorial().CompleteCurrentStep();
    Frames(1);
    EXPECT_TRUE(tutorial().IsCurrentStepId("Other"));
    EXPECT_FALSE(Shown());
}

TEST_F(WalkHintTest, HiddenWhenTheTutorialIsOver) {
    // The capture copies the old callback before the assignment replaces it, so the new one can
    // call it without calling itself.
    configure = [base = configure](Tutorial& t) {
        base(t);
        // The hint still lists only "Walk", which no longer exists among the steps, so it never
        // has a reason to show.
        t.steps = {WaitingStep("Other")};
    };
    Launch();
    Frames(1);
    EXPECT_FALSE(Shown());
    // The text is filled in even though the line is hidden.
    EXPECT_EQ(Hint(), "keys");
}

}  // namespace
}  // namespace farm::test
