/*
 * Checks how canvas rectangles turn into screen pixels: the scale factor of the canvas, then
 * anchors, pivots, nesting, object scale and rotation, and finally the way back from screen to
 * local points. Expected corners are written as sums, so the anchor point, offset and size can be
 * read off. Unless a test sets another screen size, the canvas is 1920 x 1080 at scale 1 and its
 * centre is (960, 540).
 */
#include <cmath>

#include "ui_fixture.h"

namespace farm::test {
namespace {

struct ScaleCase {
    int width, height;
    float match;
    float expected;
};

class CanvasScale : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

// The factor is (width / 1920)^(1 - match) * (height / 1080)^match. For 2400 x 1080 at 0.5 the
// ratios are 1.25 and 1, giving sqrt(1.25) = 1.118034.
TEST_P(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    const ScaleCase& c = GetParam();
    SetScreen(c.width, c.height);
    Canvas& canvas = MakeCanvas();
    canvas.referenceResolution = {1920, 1080};
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-4f);
}

// A match of 2 acts as 1, so only the height ratio counts. A screen of zero size has no usable
// logarithm and yields 1.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScale,
    ::testing::Values(ScaleCase{1920, 1080, 0.5f, 1.0f}, ScaleCase{960, 540, 0.5f, 0.5f},
                      ScaleCase{1280, 720, 0.5f, 2.0f / 3.0f}, ScaleCase{1080, 1920, 0.0f, 0.5625f},
                      ScaleCase{1080, 1920, 1.0f, 1920.0f / 1080.0f},
                      // sqrt(0.5625 * 1.7778): the two ratios cancel
                      ScaleCase{1080, 1920, 0.5f, 1.0f}, ScaleCase{2400, 1080, 0.5f, 1.118034f},
                      ScaleCase{2400, 1080, 2.0f, 1.0f},  // match clamped
                      ScaleCase{0, 0, 0.5f, 1.0f}));      // no screen yet

struct AnchorCase {
    // Becomes the suffix of the test's name, so it has to be unique and free of spaces.
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Vec2 bottomLeft, topRight;  // expected, screen pixels on a 1920 x 1080 canvas at scale 1
};

class AnchoredRects : public UiTest, public ::testing::WithParamInterface<AnchorCase> {};

// The corners come in a fixed order: bottom left, top left, top right, bottom right.
TEST_P(AnchoredRects, CornersFollowAnchorsPivotAndOffsets) {
    const AnchorCase& c = GetParam();
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.gameObject(), "R", c.position, c.size);
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    auto corners = rt.GetWorldCorners();
    ExpectNear(corners[0].xy(), c.bottomLeft);
    ExpectNear(corners[1].xy(), {c.bottomLeft.x, c.topRight.y});
    ExpectNear(corners[2].xy(), c.topRight);
    ExpectNear(corners[3].xy(), {c.topRight.x, c.bottomLeft.y});
}

// The size is added to the span between the anchors: "StretchedInset" is 1920 - 40 = 1880 wide,
// from 20 to 1900. With both anchors on one point the size stands alone: "TopRightCorner" has its
// pivot at (1920 - 10, 1080 - 20) = (1910, 1060) and reaches 200 left and 100 down from it.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchoredRects,
    ::testing::Values(
        AnchorCase{"Stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1920, 1080}},
        AnchorCase{"StretchedInset",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {0, 0},
                   {-40, -20},
                   {20, 10},
                   {1900, 1070}},
        AnchorCase{"Centred",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {10, -20},
                   {200, 100},
                   {870, 470},
                   {1070, 570}},
        AnchorCase{"TopRightCorner",
                   {1, 1},
                   {1, 1},
                   {1, 1},
                   {-10, -20},
                   {200, 100},
                   {1710, 960},
                   {1910, 1060}},
        AnchorCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {5, 6}, {50, 40}, {5, 6}, {55, 46}},
        AnchorCase{
            "BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 100}, {20, 10}, {1900, 110}},
        AnchorCase{"PivotOffCentre",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 1},
                   {0, 0},
                   {100, 50},
                   {960, 490},
                   {1060, 540}}),
    [](const auto& info) { return std::string(info.param.name); });

// The local rectangle has the pivot as its origin: 0.25 of 100 lies to the left and the full 50
// below. The canvas scale of 0.5 does not enter, so the canvas itself still measures 1920 x 1080.
TEST_F(UiTest, RectIsRelativeToThePivotInCanvasUnits) {
    SetScreen(960, 540);  // canvas scale 0.5
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.gameObject(), "R", {0, 0}, {100, 50});
    rt.pivot = {0.25f, 1};
    EXPECT_EQ(rt.rect(), (Rect{-25, -50, 100, 50}));
    RectTransform& canvasRect = *canvas.gameObject().GetComponent<RectTransform>();
    EXPECT_EQ(canvasRect.rect(), (Rect{-960, -540, 1920, 1080}));
}

// The box's offset of 100 and width of 200 shrink to 50 and 100 pixels around the screen centre
// (480, 270). The stretched rectangle takes its size from the anchors and still covers the whole
// screen.
TEST_F(UiTest, CanvasScaleShrinksEverythingButAFullScreenStretch) {
    SetScreen(960, 540);
    Canvas& canvas = MakeCanvas();
    RectTransform& full = MakeRect(canvas.gameObject(), "Full", {}, {});
    full.Fill();
    RectTransform& box = MakeRect(canvas.gameObject(), "Box", {100, 0}, {200, 100});
    auto f = full.GetWorldCorners();
    ExpectNear(f[0].xy(), {0, 0});
    ExpectNear(f[2].xy(), {960, 540});
    auto b = box.GetWorldCorners();
    ExpectNear(b[0].xy(), {480 + 50 - 50, 270 - 25});
    ExpectNear(b[2].xy(), {480 + 50 + 50, 270 + 25});
}

TEST_F(UiTest, NestedRectsLayOutInsideTheirParentRect) {
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect(canvas.gameObject(), "Panel", {100, 0}, {400, 400});
    // A plain object between two rectangles does not count as a parent rectangle.
    auto& plain = engine().CreateObject("Plain", &panel.gameObject());
    RectTransform& child = MakeRect(plain, "Child", {10, 0}, {50, 50});
    // Anchored to the panel's bottom left corner at (1060 - 200, 540 - 200) = (860, 340), so the
    // offset of 10 puts the child's left edge at 870.
    child.anchorMin = child.anchorMax = {0, 0};
    child.pivot = {0, 0};
    auto c = child.GetWorldCorners();
    ExpectNear(c[0].xy(), {1060 - 200 + 10, 540 - 200});
    ExpectNear(c[2].xy(), {1060 - 200 + 60, 540 - 150});
}

// The pivot sits on the middle of the left edge, so scaling by 1.5 leaves that edge in place and
// grows the label 150 to the right and 30 up and down. The child's offset of 10 and width of 20
// become 15 and 30.
TEST_F(UiTest, ObjectScaleAppliesAboutThePivotAndCarriesToChildren) {
    Canvas& canvas = MakeCanvas();
    RectTransform& label = MakeRect(canvas.gameObject(), "Label", {0, 0}, {100, 40});
    label.pivot = {0, 0.5f};
    label.gameObject().SetLocalScale({1.5f, 1.5f, 1});
    auto c = label.GetWorldCorners();
    ExpectNear(c[0].xy(), {960, 540 - 30});
    ExpectNear(c[2].xy(), {960 + 150, 540 + 30});
    RectTransform& child = MakeRect(label.gameObject(), "Child", {10, 0}, {20, 20});
    child.anchorMin = child.anchorMax = {0, 0.5f};
    ExpectNear(child.ScreenPosition(), {960 + 15, 540});
    auto cc = child.GetWorldCorners();
    EXPECT_NEAR(cc[2].x - cc[0].x, 30, 1e-3f);
}

// A turn by 90 degrees takes (x, y) to (-y, x) about the pivot: the top right corner (100, 10)
// goes to (-10, 100) and the bottom left (0, -10) to (10, 0).
TEST_F(UiTest, RotationTurnsCornersAboutThePivot) {
    Canvas& canvas = MakeCanvas();
    RectTransform& arrow = MakeRect(canvas.gameObject(), "Arrow", {0, 0}, {100, 20});
    arrow.pivot = {0, 0.5f};
    arrow.gameObject().SetLocalRotation(Quat::FromEulerZ(90));
    auto c = arrow.GetWorldCorners();
    // The far end of the arrow now points up the screen.
    ExpectNear(c[2].xy(), {960 - 10, 540 + 100});
    ExpectNear(c[0].xy(), {960 + 10, 540});
}

// Uneven parent scale, a child rotation and a canvas scale of 2/3 are combined, so the way back
// works only if it inverts the complete chain of transforms.
TEST_F(UiTest, ScreenAndLocalPointsRoundTrip) {
    SetScreen(1280, 720);
    Canvas& canvas = MakeCanvas();
    RectTransform& panel = MakeRect(canvas.gameObject(), "Panel", {-200, 100}, {600, 300});
    panel.gameObject().SetLocalScale({0.8f, 1.25f, 1});
    RectTransform& item = MakeRect(panel.gameObject(), "Item", {30, -40}, {120, 60});
    item.pivot = {0.2f, 0.7f};
    item.gameObject().SetLocalRotation(Quat::FromEulerZ(30));
    auto corners = item.GetWorldCorners();
    Rect r = item.rect();
    Vec2 local;
    ASSERT_TRUE(item.ScreenPointToLocalPoint(corners[2].xy(), local));
    ExpectNear(local, {r.x + r.width, r.y + r.height});
    // The screen position of a rectangle is that of its pivot, which is the local origin.
    ASSERT_TRUE(item.ScreenPointToLocalPoint(item.ScreenPosition(), local));
    ExpectNear(local, {0, 0});
    Vec2 centre = (corners[0].xy() + corners[2].xy()) * 0.5f;
    EXPECT_TRUE(item.ContainsScreenPoint(centre));
    // A point a tenth of the half diagonal beyond the corner lies just outside the turned
    // rectangle.
    EXPECT_FALSE(item.ContainsScreenPoint(corners[2].xy() + (corners[2].xy() - centre) * 0.1f));

    item.SetScreenPosition({700, 300});
    ExpectNear(item.ScreenPosition(), {700, 300});
}

// A scale of 0 on x flattens the rectangle to a line, so no local point can be worked out from a
// screen point. The conversion reports failure and leaves its output untouched, which the preset
// (7, 7) makes visible.
TEST_F(UiTest, CollapsedRectCannotConvertScreenPoints) {
    Canvas& canvas = MakeCanvas();
    RectTransform& rt = MakeRect(canvas.gameObject(), "R", {0, 0}, {10, 10});
    rt.gameObject().SetLocalScale({0, 1, 1});
    Vec2 local{7, 7};
    EXPECT_FALSE(rt.ScreenPointToLocalPoint({960, 540}, local));
    EXPECT_EQ(local, (Vec2{7, 7}));
    EXPECT_FALSE(rt.ContainsScreenPoint({960, 540}));
    Vec2 before = rt.anchoredPosition;
    RectTransform& child = MakeRect(rt.gameObject(), "C", {1, 1}, {1, 1});
    // Moving the child needs a conversion into its collapsed parent, so the call changes neither
    // the child nor the parent.
    child.SetScreenPosition({0, 0});
    EXPECT_EQ(child.anchoredPosition, (Vec2{1, 1}));
    EXPECT_EQ(rt.anchoredPosition, before);
}

}  // namespace
}  // namespace farm::test
