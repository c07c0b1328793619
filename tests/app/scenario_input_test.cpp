// Input steps go through the same path as a player's: held keys, the stick held by a finger,
// taps that must reach the button, and the microphone feed.
#include "tests/app/app_fixture.h"

#include "backends/headless/test_microphone.h"
#include "engine/wav_file.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace farm::test {
namespace {

/// Records what the game saw each frame.
class Probe : public Component {
  public:
    static constexpr const char* kTypeName = "Probe";
    // Not owned, and optional: while it is null the two axis lists stay empty and only the key is
    // recorded.
    Joystick* stick = nullptr;
    // One entry is added per update, so an index is the number of frames since the probe was
    // added.
    std::vector<bool> right;
    std::vector<float> horizontal, vertical;
    // The input is sampled inside the frame, where game code reads it. Looking between steps would
    // miss a key that is pressed and let go within one step.
    void Update() override {
        right.push_back(engine().Get<Input>().GetKey("Right"));
        if (stick) {
            horizontal.push_back(stick->Horizontal());
            vertical.push_back(stick->Vertical());
        }
    }
};

// Builds small pieces of UI inside the running game, so the tests know the exact place and size of
// what a step should hit and do not depend on the game's own layout.
class InputSteps : public AppTest {
  protected:
    /// A canvas of our own over the game's, with a square pad at the screen's lower left.
    GameObject& ProbeCanvas() {
        Engine& engine = *Session().engine();
        GameObject& canvas = engine.CreateObject("ProbeCanvas");
        canvas.AddComponent<RectTransform>();
        // The high order puts this canvas in front, so that the game's own UI does not take the
        // touches meant for the test's objects.
        canvas.AddComponent<Canvas>().sortingOrder = 100;
        return canvas;
    }
    GameObject& UiChild(GameObject& parent, const char* name, Vec2 position, Vec2 size) {
        GameObject& o = Session().engine()->CreateObject(name, &parent);
        auto& rect = o.AddComponent<RectTransform>();
        // With both anchors and the pivot at the parent's lower left corner, the position is that
        // of the child's own lower left corner and the size is absolute, both in canvas units and
        // not in screen pixels.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        // The image gives the rectangle something to hit. The covers in the tests below have
        // nothing else and still stop a touch.
        o.AddComponent<Image>();
        return o;
    }
    Probe& AddProbe() { return Session().engine()->CreateObject("Probe").AddComponent<Probe>(); }
};

// The whole history is compared, which pins both ends of the hold: the key is down in the very
// first frame, up in the fourth, and the step runs no extra frame of its own.
TEST_F(InputSteps, KeyIsHeldForExactlyItsFramesThenLetGo) {
    Probe& probe = AddProbe();
    ASSERT_EQ(Step(Json::parse(R"({"key": "Right", "frames": 3})")).status, StepStatus::Passed);
    ASSERT_EQ(Step(Json::parse(R"({"frames": 2})")).status, StepStatus::Passed);
    EXPECT_EQ(probe.right, (std::vector<bool>{true, true, true, false, false}));
}

TEST_F(InputSteps, JoystickIsHeldAtTheAskedDeflectionThenRecentres) {
    GameObject& canvas = ProbeCanvas();
    GameObject& pad = UiChild(canvas, "Pad", {100, 100}, {200, 200});
    Joystick& stick = pad.AddComponent<Joystick>();
    Probe& probe = AddProbe();
    // Set before any frame runs, so the axis lists get an entry for each of the five frames
    // counted below.
    probe.stick = &stick;
    // The game has a stick of its own: name ours.
    ASSERT_EQ(
        Step(Json::parse(R"({"joystick": [0.5, -0.25], "frames": 4, "object": "ProbeCanvas/Pad"})"))
            .status,
        StepStatus::Passed);
    ASSERT_EQ(Step(Json::parse(R"({"frames": 1})")).status, StepStatus::Passed);
    // Stops here on a wrong count, because the lines below index up to the fifth entry.
    ASSERT_EQ(probe.horizontal.size(), 5u);
    for (int i = 0; i < 4; ++i) {
        // The deflection comes from a finger's position on the pad, so it is compared with a small
        // tolerance, while the rest position below must be exactly zero.
        EXPECT_NEAR(probe.horizontal[i], 0.5f, 1e-4) << "frame " << i;
        EXPECT_NEAR(probe.vertical[i], -0.25f, 1e-4) << "frame " << i;
    }
    EXPECT_EQ(probe.horizontal[4], 0);
    // A centred stick could still be held by a finger resting in its middle; the missing pointer
    // shows that the step lifted it.
    EXPECT_EQ(stick.pointerId(), Joystick::kNoPointer);
}

TEST_F(InputSteps, JoystickUnderACoverIsReported) {
    GameObject& canvas = ProbeCanvas();
    GameObject& pad = UiChild(canvas, "Pad", {100, 100}, {200, 200});
    pad.AddComponent<Joystick>();
    // In canvas units the pad spans 100..300 both ways, well within this cover. The cover need not
    // fill the screen: at a scale of 2/3 it reaches about 853 x 480 pixels.
    UiChild(canvas, "Cover", {0, 0}, {1280, 720});  // later sibling: drawn, and hit, on top
    StepResult r =
        Step(Json::parse(R"({"joystick": [1, 0], "seconds": 0.5, "object": "ProbeCanvas/Pad"})"));
    EXPECT_EQ(r.status, StepStatus::Aborted);
    EXPECT_NE(r.message.find("did not reach the joystick \"ProbeCanvas/Pad\""), std::string::npos)
        << r.message;
}

// The same tap is tried on a free button and on a covered one. The button itself does not change
// between them, so only the route of the touch can make the second fail.
TEST_F(InputSteps, ClickIsARealTapThatMustReachTheButton) {
    GameObject& canvas = ProbeCanvas();
    GameObject& target = UiChild(canvas, "Target", {600, 300}, {80, 40});
    Button& button = target.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&clicks] { ++clicks; });
    int64_t frames = Session().framesRun();
    ASSERT_EQ(Step(Json::parse(R"({"click": "ProbeCanvas/Target"})")).status, StepStatus::Passed);
    EXPECT_EQ(clicks, 1);
    // The step costs two frames, which fits a press and a release seen in separate frames. Scripts
    // that count frames depend on this number.
    EXPECT_EQ(Session().framesRun() - frames, 2);

    UiChild(canvas, "Cover", {0, 0}, {1280, 720});
    StepResult r = Step(Json::parse(R"({"click": "ProbeCanvas/Target"})"));
    EXPECT_EQ(r.status, StepStatus::Aborted);
    EXPECT_NE(r.message.find("did not click \"ProbeCanvas/Target\""), std::string::npos)
        << r.message;
    // Still one: the covered tap must not fall through to the handler while reporting a failure.
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputSteps, PointerStepsFeedTheUiAtAPointOrOnAnObject) {
    GameObject& canvas = ProbeCanvas();
    // The canvas scales 1920 x 1080 to the 1280 x 720 screen: the button covers (400..453,
    // 200..227) in screen pixels.
    GameObject& target = UiChild(canvas, "Target", {600, 300}, {80, 40});
    int clicks = 0;
    target.AddComponent<Button>().onClick.Add([&clicks] { ++clicks; });
    // A frame follows each pointer step so that the UI handles it before the next one arrives. The
    // finger keeps id 3 throughout, and the move to (445, 220) stays within the button's pixels,
    // so the release still counts as a click.
    for (const char* json :
         {R"({"pointer": "down", "on": "ProbeCanvas/Target", "id": 3})", R"({"frames": 1})",
          R"({"pointer": "move", "at": [445, 220], "id": 3})", R"({"frames": 1})",
          R"({"pointer": "up", "at": [445, 220], "id": 3})", R"({"frames": 1})"})
        ASSERT_EQ(Step(Json::parse(json)).status, StepStatus::Passed) << json;
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputSteps, TypeReplacesTheTextOfAnInteractableField) {
    GameObject& canvas = ProbeCanvas();
    InputField& field = UiChild(canvas, "Name", {0, 0}, {300, 60}).AddComponent<InputField>();
    std::vector<std::string> changes;
    field.onValueChanged.Add([&changes](const std::string& text) { changes.push_back(text); });
    // Fills the field without raising the event, so the list of changes starts empty and later
    // holds only what the step caused.
    field.SetTextWithoutNotify("old");
    ASSERT_EQ(Step(Json::parse(R"({"type": "ProbeCanvas/Name", "text": "Zoë"})")).status,
              StepStatus::Passed);
    EXPECT_EQ(field.text(), "Zoë");
    // Exactly one change, with the full text: the step replaces the content in one go and does not
    // append to "old" or type letter by letter.
    EXPECT_EQ(changes, std::vector<std::string>{"Zoë"});

    field.interactable = false;
    StepResult r = Step(Json::parse(R"({"type": "ProbeCanvas/Name", "text": "x"})"));
    EXPECT_EQ(r.status, StepStatus::Aborted);
    EXPECT_EQ(r.message, R"(the input field "ProbeCanvas/Name" is not interactable)");
    EXPECT_EQ(field.text(), "Zoë");
}

TEST_F(InputSteps, MicrophoneHearsAWavBesideTheScriptOrNothing) {
    // 1600 samples at 16000 a second make a tenth of a second of sound at a constant level.
    std::vector<int16_t> samples(1600, 8000);
    std::string error;
    // The file is written to the script's folder while the step names it without a path, so the
    // step passes only if names are resolved against that folder.
    ASSERT_TRUE(WriteWav16MonoFile((dir() / "shout.wav").string(), 16000, samples, error)) << error;
    ASSERT_EQ(Step(Json::parse(R"({"mic": "shout.wav"})")).status, StepStatus::Passed);
    EXPECT_EQ(Session().microphone().mode(), TestMicrophone::Mode::Samples);
    ASSERT_EQ(Step(Json::parse(R"({"mic": "none"})")).status, StepStatus::Passed);
    // "none" means that no device is there at all, unlike "silence", which keeps a microphone that
    // hears nothing.
    EXPECT_TRUE(Session().microphone().ListDevices().empty());
    ASSERT_EQ(Step(Json::parse(R"({"mic": "silence"})")).status, StepStatus::Passed);
    EXPECT_EQ(Session().microphone().mode(), TestMicrophone::Mode::Silence);

    StepResult missing = Step(Json::parse(R"({"mic": "absent.wav"})"));
    EXPECT_EQ(missing.status, StepStatus::Aborted);
    EXPECT_NE(missing.message.find("absent.wav"), std::string::npos) << missing.message;
}

}  // namespace
}  // namespace farm::test
