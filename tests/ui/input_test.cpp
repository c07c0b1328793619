/*
 * Checks how raw key, pointer and text events become the state that game code reads. Events are
 * fed in at any time but show only after the next frame, and a press and release that arrive
 * together are spread over two frames so that neither is lost. The tests therefore feed events,
 * run frames and then read. The axis tests pass a step of 0.1 seconds to follow the ramps by hand,
 * and the last part runs a table of key combinations.
 */
#include "ui_fixture.h"

namespace farm::test {
namespace {

class InputTest : public UiTest {};

// GetKey stays true while the key is held, whereas GetKeyDown and GetKeyUp are true for a single
// frame each. A key that was never fed reads as not held.
TEST_F(InputTest, FedKeysShowFromTheNextFrameWithOneFrameEdges) {
    input().SetKey("Space", true);
    EXPECT_FALSE(input().GetKey("Space"));
    Frames(1);
    EXPECT_TRUE(input().GetKey("space"));  // names ignore case
    EXPECT_TRUE(input().GetKeyDown("Space"));
    Frames(1);
    EXPECT_TRUE(input().GetKey("Space"));
    EXPECT_FALSE(input().GetKeyDown("Space"));
    input().SetKey("Space", false);
    Frames(1);
    EXPECT_FALSE(input().GetKey("Space"));
    EXPECT_TRUE(input().GetKeyUp("Space"));
    Frames(1);
    EXPECT_FALSE(input().GetKeyUp("Space"));
    EXPECT_FALSE(input().GetKey("NeverSeen"));
}

// Both events wait for the same frame. Taking just the final state would lose the tap, so the
// release is put off to the frame after.
TEST_F(InputTest, TapBetweenTwoFramesIsDownForOneFrameThenUp) {
    input().SetKey("Return", true);
    input().SetKey("Return", false);
    Frames(1);
    EXPECT_TRUE(input().GetKeyDown("Return"));
    EXPECT_TRUE(input().GetKey("Return"));
    Frames(1);
    EXPECT_TRUE(input().GetKeyUp("Return"));
    EXPECT_FALSE(input().GetKey("Return"));
}

TEST_F(InputTest, MouseTapKeepsThePressPositionForThePressFrame) {
    // The three events arrive within one frame. The press frame has to report where the press
    // happened, (10, 20), or a click would land on whatever is under the later position.
    input().PointerDown(Input::kMouseId, {10, 20});
    input().PointerMove(Input::kMouseId, {30, 40});
    input().PointerUp(Input::kMouseId, {30, 40});
    Frames(1);
    EXPECT_TRUE(input().GetMouseButtonDown(0));
    EXPECT_TRUE(input().GetMouseButton(0));
    ExpectNear(input().mousePosition(), {10, 20});
    Frames(1);
    EXPECT_TRUE(input().GetMouseButtonUp(0));
    EXPECT_FALSE(input().GetMouseButton(0));
    ExpectNear(input().mousePosition(), {30, 40});
    EXPECT_EQ(input().touchCount(), 0);  // the mouse is not a touch
}

// Button 1 must not count as button 0, and a number that was never pressed reads as up.
TEST_F(InputTest, OtherMouseButtonsAreSeparate) {
    input().SetMouseButton(1, true);
    Frames(1);
    EXPECT_TRUE(input().GetMouseButtonDown(1));
    EXPECT_FALSE(input().GetMouseButton(0));
    EXPECT_FALSE(input().GetMouseButton(7));
}

TEST_F(InputTest, TouchPhasesAdvanceFrameByFrame) {
    input().PointerDown(3, {100, 100});
    Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 3);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Began);
    Frames(1);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Stationary);
    // Two moves within a frame merge into one: the last position counts, and the delta is taken
    // from the previous frame, (120 - 100, 105 - 100) = (20, 5).
    input().PointerMove(3, {110, 100});
    input().PointerMove(3, {120, 105});
    Frames(1);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Moved);
    ExpectNear(input().GetTouch(0).position, {120, 105});
    ExpectNear(input().GetTouch(0).deltaPosition, {20, 5});
    Frames(1);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Stationary);
    ExpectNear(input().GetTouch(0).deltaPosition, {0, 0});
    // The lifted touch stays in the list for one more frame as Ended, so game code can see where
    // it ended, and is gone in the frame after.
    input().PointerUp(3, {125, 105});
    Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Ended);
    ExpectNear(input().GetTouch(0).position, {125, 105});
    Frames(1);
    EXPECT_EQ(input().touchCount(), 0);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Canceled);  // out of range
}

// Like the mouse tap: the Began frame keeps the down position (5, 5), and the later move shows up
// together with Ended.
TEST_F(InputTest, QuickTouchBeginsAtItsDownPositionAndEndsNextFrame) {
    input().PointerDown(0, {5, 5});
    input().PointerMove(0, {9, 9});
    input().PointerUp(0, {9, 9});
    Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Began);
    ExpectNear(input().GetTouch(0).position, {5, 5});
    Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Ended);
    ExpectNear(input().GetTouch(0).position, {9, 9});
}

// Index order is the order of arrival, not of finger ids, so 7 stays ahead of 2.
TEST_F(InputTest, TouchesKeepTheOrderTheyBeganIn) {
    input().PointerDown(7, {1, 1});
    input().PointerDown(2, {2, 2});
    Frames(1);
    ASSERT_EQ(input().touchCount(), 2);
    EXPECT_EQ(input().GetTouch(0).fingerId, 7);
    EXPECT_EQ(input().GetTouch(1).fingerId, 2);
    // A cancelled touch also keeps its place for one frame. After that finger 2 moves up to index
    // 0, so an index does not identify a finger from frame to frame; fingerId does.
    input().PointerCancel(7);
    input().PointerMove(5, {0, 0});  // a finger never seen down is ignored
    Frames(1);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Canceled);
    Frames(1);
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 2);
}

// The held key gets a normal up edge, but the touch ends as Canceled, not Ended, so it is not
// taken for a finished tap. The mouse is released too and does not appear among the touches.
TEST_F(InputTest, ReleaseAllLiftsEverythingHeld) {
    input().SetKey("Left", true);
    input().PointerDown(Input::kMouseId, {1, 1});
    input().PointerDown(4, {2, 2});
    Frames(1);
    input().ReleaseAll();
    Frames(1);
    EXPECT_FALSE(input().GetKey("Left"));
    EXPECT_TRUE(input().GetKeyUp("Left"));
    EXPECT_FALSE(input().GetMouseButton(0));
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, Touch::Canceled);
}

// Typed text passes through as UTF-8 and is cleared after its frame. Backspace adds its mark on
// the press itself, after the text that was fed before it.
TEST_F(InputTest, TypedTextLastsOneFrameAndBackspaceAddsAMark) {
    input().AddText("hé");
    input().SetKey("Backspace", true);
    Frames(1);
    EXPECT_EQ(input().inputString(), "hé\b");
    input().SetKey("Backspace", true);  // still held: no second mark
    Frames(1);
    EXPECT_EQ(input().inputString(), "");
}

// --- axes ---

TEST_F(InputTest, AxisRampsUpAtSensitivityAndFallsBackAtGravity) {
    // The axis moves by 3 per second, so 0.3 in a step of 0.1. Four steps would make 1.2 and are
    // capped at 1. After the release one step gives 0.7, and five more stop at exactly 0 without
    // passing it. The raw axis jumps at once.
    input().SetKey("Right", true);
    Frames(1, 0.1);
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.3f, 1e-5f);
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 1);
    Frames(3, 0.1);
    EXPECT_NEAR(input().GetAxis("Horizontal"), 1.0f, 1e-5f);  // capped at the target
    input().SetKey("Right", false);
    Frames(1, 0.1);
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.7f, 1e-5f);
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), 0);
    Frames(5, 0.1);
    EXPECT_EQ(input().GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, AxisSnapsToZeroWhenTheDirectionReverses) {
    input().SetKey("D", true);
    Frames(2, 0.1);
    EXPECT_NEAR(input().GetAxis("Horizontal"), 0.6f, 1e-5f);
    input().SetKey("D", false);
    // Without the snap the value would fall from 0.6 to 0.3 and still point right. Starting again
    // from 0 gives -0.3 in the first frame.
    input().SetKey("A", true);
    Frames(1, 0.1);
    EXPECT_NEAR(input().GetAxis("Horizontal"), -0.3f, 1e-5f);
}

TEST_F(InputTest, ControllerStickCountsAsItIsWhereItIsStrongerThanTheKeys) {
    EXPECT_EQ(input().controllerCount(), 0);
    input().SetControllerCount(1);
    input().SetPadStick({0.5f, -2});  // out of range: held to -1
    Frames(1, 0.1);
    EXPECT_EQ(input().controllerCount(), 1);
    EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 0.5f) << "not smoothed, as a stick is read";
    EXPECT_FLOAT_EQ(input().GetAxis("Vertical"), -1);
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), 0.5f);

    // Keys held as well: per axis the source further from 0 is read; the keys' own ramp goes on.
    input().SetKey("Left", true);
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(input().GetAxis("Horizontal"), 0.5f) << "the keys have ramped to -0.3 only";
    EXPECT_FLOAT_EQ(input().GetAxisRaw("Horizontal"), -1);
    // Three steps in total bring the keys to -0.9, which is now further from 0 than the stick's
    // 0.5, so the keys take over.
    Frames(2, 0.1);
    EXPECT_NEAR(input().GetAxis("Horizontal"), -0.9f, 1e-5f);

    input().ReleaseAll();  // focus lost: the stick lets go too
    Frames(1, 0.1);
    EXPECT_EQ(input().padStick(), Vec2{});
    EXPECT_EQ(input().GetAxis("Vertical"), 0);
}

// One row of the table: the keys held together, in any letter case, and the raw axis values they
// must give.
struct AxisKeysCase {
    std::vector<const char*> keys;
    float horizontal, vertical;
};

class AxisKeys : public UiTest, public ::testing::WithParamInterface<AxisKeysCase> {};

TEST_P(AxisKeys, ArrowsAndWasdDriveTheRawAxes) {
    for (const char* k : GetParam().keys) input().SetKey(k, true);
    // One frame is enough, because the raw axes are not ramped.
    Frames(1);
    EXPECT_EQ(input().GetAxisRaw("Horizontal"), GetParam().horizontal);
    EXPECT_EQ(input().GetAxisRaw("Vertical"), GetParam().vertical);
    // Jump is not driven by these keys, not even by Space in the last row, and reads 0.
    EXPECT_EQ(input().GetAxis("Jump"), 0);
}

// Two keys for the same direction do not add up: A with Left gives -1, not -2. Opposite keys
// cancel to 0, and the two axes work independently, as W with Right shows.
INSTANTIATE_TEST_SUITE_P(Keys, AxisKeys,
                         ::testing::Values(AxisKeysCase{{"Left"}, -1, 0},
                                           AxisKeysCase{{"A"}, -1, 0}, AxisKeysCase{{"d"}, 1, 0},
                                           AxisKeysCase{{"Up"}, 0, 1}, AxisKeysCase{{"S"}, 0, -1},
                                           AxisKeysCase{{"W", "Right"}, 1, 1},
                                           AxisKeysCase{{"Left", "Right"}, 0, 0},
                                           AxisKeysCase{{"A", "Left"}, -1, 0},
                                           AxisKeysCase{{"Space"}, 0, 0}));

}  // namespace
}  // namespace farm::test
