// The guide's placing rules on their own: where the world arrow goes for a player anywhere on
// the screen, where the panel arrow stands beside a control, and where the talking form moves.
#include <gtest/gtest.h>

#include <vector>

#include "tutorial/universal_tutorial_pointer_guide.h"

namespace farm {
namespace {

using Guide = TutorialPointerGuide;
constexpr Rect kScreen{0, 0, 1080, 2400};

bool Inside(const Rect& r, const Rect& s) {
    return r.x >= s.x && r.y >= s.y && r.x + r.width <= s.x + s.width &&
           r.y + r.height <= s.y + s.height;
}

TEST(PointerGuideLayout, TheWorldArrowStandsOverThePlayerAndKeepsInsideTheScreen) {
    struct Case {
        const char* name;
        Vec2 head, feet;
        Vec2 expected;
    };
    const Vec2 box{300, 200};
    const Case cases[] = {
        {"middle", {540, 1300}, {540, 1100}, {540, 1400}},
        {"at the top: under the feet", {540, 2350}, {540, 2150}, {540, 2050}},
        {"at the left edge", {20, 1300}, {20, 1100}, {150, 1400}},
        {"at the right edge", {1075, 1300}, {1075, 1100}, {930, 1400}},
        {"off the bottom", {540, -100}, {540, -300}, {540, 100}},
    };
    for (const Case& c : cases) {
        const Vec2 at = Guide::PointerPlace(kScreen, c.head, c.feet, box);
        EXPECT_FLOAT_EQ(at.x, c.expected.x) << c.name;
        EXPECT_FLOAT_EQ(at.y, c.expected.y) << c.name;
    }
}

TEST(PointerGuideLayout, ThePanelArrowStandsBesideItsControlClearOfTheOthers) {
    const Vec2 arrow{100, 100};
    const Rect control{500, 1000, 200, 100};
    // Room on the left: there, pointing right.
    Guide::ArrowPlace p = Guide::ArrowBeside(kScreen, control, arrow, 10);
    EXPECT_FLOAT_EQ(p.centre.x, 440);
    EXPECT_FLOAT_EQ(p.centre.y, 1050);
    EXPECT_FLOAT_EQ(p.angle, 0);
    // Another control on the left and on the right: over it, pointing down.
    const std::vector<Rect> row{{250, 1000, 200, 100}, {750, 1000, 200, 100}};
    p = Guide::ArrowBeside(kScreen, control, arrow, 10, row);
    EXPECT_FLOAT_EQ(p.centre.x, 600);
    EXPECT_FLOAT_EQ(p.centre.y, 1160);
    EXPECT_LT(p.angle, -89);
    EXPECT_GT(p.angle, -91);
    // At the screen's left edge: on its right, pointing left.
    p = Guide::ArrowBeside(kScreen, {20, 1000, 200, 100}, arrow, 10);
    EXPECT_FLOAT_EQ(p.centre.x, 280);
    EXPECT_FLOAT_EQ(p.angle, 180);
}

TEST(PointerGuideLayout, TheFormLeavesThePanelOrAtLeastItsCloseButtonAndControl) {
    const Rect home{20, 2000, 1040, 300};
    // Clear of the panel already: it stays.
    EXPECT_EQ(Guide::PlaceForm(kScreen, home, {100, 400, 880, 1400}, {}, 16), home);
    // Over a panel with room below it: it goes off the panel, at full size.
    const Rect panel{40, 700, 1000, 1650};
    const std::vector<Rect> keep{{900, 2250, 100, 80}, {400, 800, 280, 100}};
    Rect r = Guide::PlaceForm(kScreen, home, panel, keep, 16);
    EXPECT_FLOAT_EQ(r.width, home.width);
    EXPECT_FALSE(Guide::Overlaps(r, panel)) << r.x << " " << r.y;
    EXPECT_TRUE(Inside(r, kScreen));
    // A panel filling the screen: clear of the close button and the control, inside the screen,
    // and never below the smallest size that keeps its text legible.
    const Rect landscape{0, 0, 1280, 720};
    const Rect homeWide{20, 500, 830, 133};
    const Rect full{228, 75, 825, 520};
    const std::vector<Rect> trader{{996, 535, 47, 47}, {845, 120, 160, 60}};
    r = Guide::PlaceForm(landscape, homeWide, full, trader, 16);
    for (const Rect& k : trader) EXPECT_FALSE(Guide::Overlaps(r, k));
    EXPECT_TRUE(Inside(r, landscape));
    EXPECT_GE(r.width, homeWide.width * 0.7f);
}

}  // namespace
}  // namespace farm
