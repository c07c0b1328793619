// Pulse, sway, the button press and the name label, stepped frame by frame.
#include <gtest/gtest.h>

#include "effects/button_script.h"
#include "effects/character_name_label.h"
#include "effects/endless_z_rotation.h"
#include "effects/popup_loop_2d.h"
#include "platform/operations.h"
#include "tests/engine/engine_fixture.h"

namespace farm::test {
namespace {

// Steps the effects through frames of 1/60 s on a manual clock and compares the resulting scale,
// rotation or position with values worked out by hand. Frame counts add up within a test, so an
// expected value depends on the frames run before it. The button tests share a fixture whose
// script has already run one frame; the label test sets its component up through a registered
// operation.
class MotionEffectsTest : public EngineTest {};

TEST_F(MotionEffectsTest, PopupGrowsToItsPeakAtHalfACycleAndBack) {
    GameObject& flower = engine().CreateObject("Flower");
    flower.SetLocalScale({2, 2, 1});
    flower.AddComponent<PopupLoop2D>();  // 20 % over 0.6 s
    struct Step {
        int frames;       // at 60 per second
        float expectedX;  // 2 × (1 + 0.2 × smoothstep(s))
    };
    // After 9 frames the phase is 0.25: s = 0.5, smoothstep 0.5 -> 2.2. After 18: s = 1 -> 2.4.
    // After 27: s = 0.5 again -> 2.2. After 36: a whole cycle, back to 2.
    const Step steps[] = {{9, 2.2f}, {9, 2.4f}, {9, 2.2f}, {9, 2.0f}, {18, 2.4f}};
    // The last row is checked at frame 54, one and a half cycles of 36 frames, which shows that
    // the pulse repeats. Z starts at half of X and must stay so.
    for (const Step& s : steps) {
        Frames(s.frames);
        EXPECT_NEAR(flower.localScale().x, s.expectedX, 2e-3);
        EXPECT_NEAR(flower.localScale().y, s.expectedX, 2e-3);
        EXPECT_NEAR(flower.localScale().z, s.expectedX / 2, 1e-3) << "the whole scale pulses";
    }
}

TEST_F(MotionEffectsTest, PopupWithoutGrowthOrCycleKeepsItsSize) {
    // Set up before they wake, as a scene builder does.
    GameObject& still = engine().CreateObject("Still");
    still.SetActive(false);
    still.AddComponent<PopupLoop2D>().scalePercent = 0;
    still.SetActive(true);
    GameObject& broken = engine().CreateObject("Broken");
    broken.SetActive(false);
    broken.AddComponent<PopupLoop2D>().cycleDuration = 0;
    broken.SetActive(true);
    // Fifty frames cover more than a default cycle of 36, and checking after each one catches a
    // pulse that is back at rest by the end.
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        ASSERT_FLOAT_EQ(still.localScale().x, 1);
        ASSERT_FLOAT_EQ(broken.localScale().x, 1);
    }
}

TEST(EndlessZRotationCurve, SwingsFromMinusToPlusAndBack) {
    struct Case {
        float time, angle;
    };
    // The swing is linear with a period of 2: at 2.25 the angle is -20 + 0.25 × 40 = -10.
    const Case cases[] = {{0, -20}, {0.5f, 0},    {1, 20}, {1.5f, 0},
                          {2, -20}, {2.25f, -10}, {3, 20}, {-0.5f, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(EndlessZRotation::AngleAt(c.time, 20), c.angle, 1e-4) << "t = " << c.time;
}

TEST_F(MotionEffectsTest, SwayTurnsAboutTheStartRotation) {
    GameObject& sign = engine().CreateObject("Sign");
    // A start angle other than zero tells a sway about the start from one about zero: the ends are
    // 10 + 20 = 30 and 10 - 20 = -10.
    sign.SetLocalRotation(Quat::FromEulerZ(10));
    auto& sway = sign.AddComponent<EndlessZRotation>();
    sway.speed = 2;  // a whole swing there and back every second
    Frames(15);      // 0.25 s: time value 0.5, the middle of the swing
    EXPECT_NEAR(sign.localRotation().EulerZ(), 10, 0.05);
    Frames(15);  // 0.5 s: the far end
    EXPECT_NEAR(sign.localRotation().EulerZ(), 30, 0.05);
    Frames(30);  // 1 s: back at the start of the swing
    EXPECT_NEAR(sign.localRotation().EulerZ(), -10, 0.05);
}

class ButtonScriptTest : public EngineTest {
  protected:
    ButtonScriptTest() {
        object = &engine().CreateObject("Buy");
        object->SetLocalScale({2, 2, 1});
        button = &object->AddComponent<Button>();
        (void)button->onClick.Add([this] { ++clicks; });
        press = &object->AddComponent<ButtonScript>();
        Frames(1);  // the first frame remembers the scale
    }
    GameObject* object;
    Button* button;
    ButtonScript* press;
    int clicks = 0;
};

TEST_F(ButtonScriptTest, AClickShrinksAtOnceAndGrowsBackOverTheAnimation) {
    button->Click();
    EXPECT_FLOAT_EQ(object->localScale().x, 1.6f);
    Frames(3);  // 0.05 s: half way back
    EXPECT_NEAR(object->localScale().x, 1.8f, 1e-3);
    // Seven frames in all, one more than the 0.1 s animation takes, so rounding in the summed time
    // cannot leave it unfinished.
    Frames(4);
    EXPECT_FLOAT_EQ(object->localScale().x, 2.0f);
    EXPECT_FALSE(press->animating());
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonScriptTest, ASecondClickWithinTheAnimationDoesNotRestartIt) {
    button->Click();
    Frames(3);
    button->Click();
    EXPECT_NEAR(object->localScale().x, 1.8f, 1e-3) << "no new shrink";
    EXPECT_EQ(clicks, 2) << "the button's own action still runs";
    // This is frame 7 since the first click. An animation restarted at frame 3 would run until
    // frame 9 and still be below 2 here.
    Frames(4);
    EXPECT_FLOAT_EQ(object->localScale().x, 2.0f);
    button->Click();  // after the animation a click shrinks again
    EXPECT_FLOAT_EQ(object->localScale().x, 1.6f);
}

TEST_F(MotionEffectsTest, NameLabelFollowsItsCharacterAndStaysWhenItGoes) {
    const Operations& ops = engine().Get<Operations>();
    GameObject& cow = engine().CreateObject("Cow");
    cow.SetLocalPosition({1, 2, 0});
    GameObject& label = engine().CreateObject("CowName");
    label.AddComponent<Text>();
    auto& name = label.AddComponent<CharacterNameLabel>();

    const Operations::Entry* init = ops.Find("CharacterNameLabel.Init");
    ASSERT_NE(init, nullptr);
    std::string error;
    // Init takes the character's object name, then the text to show; a name that matches no object
    // must fail and appear in the error.
    EXPECT_FALSE(init->fn(name, Json::array({"Nobody", "Daisy"}), error));
    EXPECT_NE(error.find("Nobody"), std::string::npos);
    ASSERT_TRUE(init->fn(name, Json::array({"Cow", "Daisy"}), error)) << error;
    EXPECT_EQ(label.GetComponent<Text>()->text, "Daisy");

    Frames(1);
    EXPECT_FLOAT_EQ(label.position().x, 1);
    // The label sits 1.2 above the character: 2 + 1.2.
    EXPECT_FLOAT_EQ(label.position().y, 3.2f);
    cow.SetLocalPosition({5, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(label.position().x, 5);

    engine().Destroy(&cow);
    // The label must get through frames without a target and keep its last position.
    Frames(2);
    EXPECT_EQ(name.target(), nullptr);
    EXPECT_FLOAT_EQ(label.position().x, 5);
}

}  // namespace
}  // namespace farm::test
