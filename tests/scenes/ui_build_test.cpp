// The shared builders of the scene's UI pieces, on a canvas of one unit per pixel.
#include "scenes/ui_build.h"

#include <string>
#include <vector>

#include "scene_fixture.h"
#include "tests/ui/ui_fixture.h"

namespace farm::test {
namespace {

// Builds on a bare canvas instead of the full scene, so each builder is measured alone and its
// sizes can be compared with screen pixels directly.
class UiBuildTest : public UiTest {
  protected:
    UiBuildTest() : canvas(MakeCanvas().gameObject()) {}
    // Centred on the canvas with a fixed size, so the expected edges follow from `size` alone.
    GameObject& Panel(const char* name, Vec2 size) {
        return MakePanel(engine(), name, canvas, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, size));
    }
    static Rect RectOf(const GameObject& object) {
        return object.GetComponent<RectTransform>()->ScreenRect();
    }
    GameObject& canvas;
};

TEST_F(UiBuildTest, TheCloseButtonSitsInThePanelsTopRightCornerAndATapOnItHidesThePanel) {
    GameObject& panel = Panel("Panel", {800, 600});
    Button& close = BuildCloseButton(engine(), panel);
    HideOnClick(close, panel);
    Frames(1);
    const Rect p = RectOf(panel), c = RectOf(close.gameObject());
    // The gap to the panel's right edge is 16, and the next check asks the same of the top edge: y
    // grows upwards, so y + height is the top.
    EXPECT_NEAR(c.x + c.width, p.x + p.width - 16, 0.5f);
    EXPECT_NEAR(c.y + c.height, p.y + p.height - 16, 0.5f);
    EXPECT_NEAR(c.width, kCloseButtonSize.x, 0.5f);
    GameObject* caption = close.gameObject().Find("Caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<Text>()->text, "X");

    // A tap at the button's middle goes through the pointer path, so it also shows that nothing
    // lies over the button.
    Tap({c.x + c.width / 2, c.y + c.height / 2});
    EXPECT_FALSE(panel.activeSelf());
}

TEST_F(UiBuildTest, AButtonThatHidesAPanelAlreadyGoneDoesNothing) {
    GameObject& panel = Panel("Panel", {400, 300});
    // The button sits on a second panel, so that destroying the first one leaves it alive to be
    // clicked.
    GameObject& other = Panel("Other", {200, 100});
    Button& button = MakeButton(engine(), "Button", other, UiBox::Full());
    HideOnClick(button, panel);
    engine().Destroy(&panel);
    // Gives the destruction a frame to be carried out before the click.
    Frames(1);
    button.Click();
    EXPECT_TRUE(other.activeSelf());
    EXPECT_EQ(engine().Find("Canvas/Panel"), nullptr);
}

TEST_F(UiBuildTest, MeterSegmentsRunLeftToRightAtTheirPitchLowestFirstInsideTheMeter) {
    constexpr int kCount = 10;
    constexpr float kPitch = 58;
    constexpr Vec2 kSize{48, 90};
    // Exactly ten pitches wide, 580, so the segments and their gaps fill the meter with nothing
    // left over.
    GameObject& meter = MakeUi(engine(), "Meter", canvas,
                               UiBox::Pinned({0.5f, 0.5f}, {0, 0}, {kPitch * kCount, kSize.y}));
    std::vector<Ref<Image>> segments;
    AddMeterSegments(engine(), meter, kCount, kSize, kPitch, segments);
    Frames(1);
    ASSERT_EQ(segments.size(), static_cast<size_t>(kCount));
    const Rect m = RectOf(meter);
    // The outer gaps are half a pitch's spare room each, as between two segments.
    const float margin = (kPitch - kSize.x) / 2;
    // The margin is (58 - 48) / 2 = 5, so segment 3 starts 5 + 3 * 58 = 179 from the meter's left
    // edge. The last one ends at 5 + 522 + 48 = 575, again 5 short of the edge.
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(i);
        const GameObject& segment = segments[static_cast<size_t>(i)]->gameObject();
        EXPECT_EQ(segment.name(), "Segment" + std::to_string(i));
        const Rect r = RectOf(segment);
        EXPECT_NEAR(r.x, m.x + margin + kPitch * static_cast<float>(i), 0.5f);
        EXPECT_NEAR(r.width, kSize.x, 0.5f);
        EXPECT_TRUE(Inside(r, m));
        EXPECT_FALSE(segments[static_cast<size_t>(i)]->raycastTarget) << "taps reach the panel";
    }
}

TEST_F(UiBuildTest, ABarStartsEmptyAndItsFillStaysInsideTheTrackByTheInsetAsTheTrackGrows) {
    Image& fill = BuildBar(engine(), "Bar", canvas, UiBox::Pinned({0.5f, 0.5f}, {0, 0}, {400, 40}),
                           {1, 0.8f, 0.2f, 1}, {-8, -8});
    EXPECT_EQ(fill.fillAmount, 0);
    EXPECT_EQ(fill.type, Image::Type::Filled);
    EXPECT_EQ(fill.fillMethod, Image::FillMethod::Horizontal);
    // The builder returns the fill; the track is its parent, and that is the object to resize.
    GameObject& bar = *fill.gameObject().parent();
    // The second width shows that the fill is stretched with the track and not given a fixed size:
    // a track of 400 holds a fill of 392, one of 900 a fill of 892. The inset of -8 is shared by
    // both sides, hence 4 at the left. The empty fill amount does not shrink the rectangle.
    for (float width : {400.0f, 900.0f}) {
        SCOPED_TRACE(width);
        bar.GetComponent<RectTransform>()->sizeDelta.x = width;
        Frames(1);
        const Rect track = RectOf(bar), inner = RectOf(fill.gameObject());
        EXPECT_NEAR(inner.x, track.x + 4, 0.5f);
        EXPECT_NEAR(inner.width, width - 8, 0.5f);
        EXPECT_NEAR(inner.height, 40 - 8, 0.5f);
    }
}

}  // namespace
}  // namespace farm::test
