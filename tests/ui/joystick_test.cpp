/*
 * Drives a joystick component through simulated pointer events on a real canvas and checks the
 * axis values it reports together with where its knob ends up. The fixture turns offsets from the
 * pad's centre into screen positions and runs one frame after each event, so a test reads the
 * stick once the event has been processed. A gesture follows the order press, drag, release, and
 * the pointer id passed along ties those events to one finger.
 */
#include <cmath>

#include "ui_fixture.h"

namespace farm::test {
namespace {

// A 200 x 200 pad in the middle of a 1920 x 1080 screen (centre 960, 540), knob in the middle.
class JoystickTest : public UiTest {
  protected:
    JoystickTest() {
        Canvas& canvas = MakeCanvas();
        auto& pad = MakeImage(canvas.gameObject(), "Pad", {0, 0}, {200, 200}).gameObject();
        knob = MakeImage(pad, "Knob", {0, 0}, {80, 80}).GetComponent<RectTransform>();
        stick = &pad.AddComponent<Joystick>();
        // The knob is a child of the pad and starts at its centre, so its anchoredPosition reads
        // directly as the deflection in canvas units.
        stick->handle = knob;
    }
    void Press(Vec2 offset, int id = 0) {
        input().PointerDown(id, Vec2{960, 540} + offset);
        Frames(1);
    }
    void Drag(Vec2 offset, int id = 0) {
        input().PointerMove(id, Vec2{960, 540} + offset);
        Frames(1);
    }
    void Release(int id = 0) {
        input().PointerUp(id, {0, 0});
        Frames(1);
    }
    Joystick* stick = nullptr;
    RectTransform* knob = nullptr;
};

TEST_F(JoystickTest, PressInsideDeflectsByPadRadii) {
    Press({50, -25});
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), -0.25f, 1e-5f);
    ExpectNear(knob->anchoredPosition, {50, -25});
}

TEST_F(JoystickTest, DragBeyondTheRimIsClampedToLengthOne) {
    Press({0, 0});
    Drag({100, 100});
    // (100, 100) over the radius of 100 gives (1, 1), whose length is about 1.414. Scaled back to
    // length 1, each axis becomes about 0.707, which is the square root of 0.5.
    EXPECT_NEAR(stick->Horizontal(), std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(stick->Vertical(), std::sqrt(0.5f), 1e-5f);
    Drag({600, 0});  // far outside the pad: the drag still steers
    EXPECT_NEAR(stick->Horizontal(), 1, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0, 1e-5f);
    ExpectNear(knob->anchoredPosition, {100, 0});
}

TEST_F(JoystickTest, ReleaseRecentresTheKnob) {
    Press({80, 0});
    Release();
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(stick->Vertical(), 0);
    EXPECT_EQ(knob->anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(stick->pointerId(), Joystick::kNoPointer);
}

TEST_F(JoystickTest, HandleRangeAndDeadZoneShapeTheOutput) {
    stick->handleRange = 0.5f;
    stick->deadZone = 0.2f;
    Press({10, 0});  // 0.1 of the radius: inside the dead zone
    EXPECT_EQ(stick->Horizontal(), 0);
    Drag({60, 0});
    // The output stays 0.6 and is not stretched over the range beyond the dead zone, which would
    // give (0.6 - 0.2) / 0.8 = 0.5. handleRange shortens the knob's travel alone: 60 * 0.5 = 30.
    EXPECT_NEAR(stick->Horizontal(), 0.6f, 1e-5f);
    ExpectNear(knob->anchoredPosition, {30, 0});
}

TEST_F(JoystickTest, SecondFingerDoesNotTakeOverTheStick) {
    Press({50, 0}, 0);
    Press({-50, 0}, 1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    // Lifting the finger that does not own the stick must leave the deflection of finger 0 as it
    // was.
    Release(1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
    Release(0);
    EXPECT_EQ(stick->Horizontal(), 0);
}

TEST_F(JoystickTest, MouseWorksLikeAFinger) {
    // 640 is 100 above the centre at 540, a full radius, so screen y grows upwards here.
    input().PointerDown(Input::kMouseId, {960, 640});
    Frames(1);
    EXPECT_NEAR(stick->Vertical(), 1, 1e-5f);
    input().PointerUp(Input::kMouseId, {960, 640});
    Frames(1);
    EXPECT_EQ(stick->Vertical(), 0);
}

TEST_F(JoystickTest, CanvasScaleIsAccountedFor) {
    SetScreen(960, 540);  // scale 0.5: the pad is 100 px wide around (480, 270)
    // 25 px over the scaled radius of 50 px gives 0.5. Dividing by the unscaled 100 would give
    // 0.25.
    input().PointerDown(0, {480 + 25, 270});
    Frames(1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-5f);
}

TEST_F(JoystickTest, DisablingReleases) {
    Press({50, 0});
    stick->SetEnabled(false);
    // No frame runs after SetEnabled, so the reset has to happen inside that call.
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(knob->anchoredPosition, (Vec2{0, 0}));
}

TEST_F(JoystickTest, PressOutsideThePadDoesNothing) {
    Press({150, 0});
    EXPECT_EQ(stick->Horizontal(), 0);
    EXPECT_EQ(stick->pointerId(), Joystick::kNoPointer);
}

}  // namespace
}  // namespace farm::test
