// The hole overlay's shape: clear inside the circle, a smooth soft edge outside it, full
// coverage beyond; the bands around the mask picture tile the overlay, and the picture holds the
// same curve.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/hole_mask.h"

namespace farm::test {
namespace {

TEST(HoleMask, CoverageIsClearInsideSoftAtTheEdgeAndFullBeyond) {
    const HoleMask hole{{640, 360}, 100, 40};
    struct Case {
        Vec2 at;
        float expected;
    };
    const Case cases[] = {
        {{640, 360}, 0},               // centre
        {{739, 360}, 0},               // inside
        {{640, 460}, 0},               // on the circle
        {{760, 360}, 0.5f},            // half way through the edge: smoothstep(0.5)
        {{640 + 110, 360}, 0.15625f},  // a quarter: smoothstep(0.25)
        {{640, 360 - 140}, 1},         // end of the edge
        {{0, 0}, 1},                   // far corner
    };
    for (const Case& c : cases)
        EXPECT_NEAR(hole.Coverage(c.at), c.expected, 1e-4) << c.at.x << "," << c.at.y;
    const HoleMask hard{{640, 360}, 100, 0};
    EXPECT_EQ(hard.Coverage({740, 360}), 0);
    EXPECT_EQ(hard.Coverage({740.5f, 360}), 1);
}

TEST(HoleMask, ReadsTheMaterialsPropertiesWithSafeDefaults) {
    Material m;
    HoleMask none = HoleMask::Of(m);
    EXPECT_EQ(none.radius, 0);
    EXPECT_EQ(none.softness, HoleMask::kDefaultSoftness);

    m.SetVector(Material::PropertyToID("_HoleCenter"), {300, 200, 0, 0});
    m.SetFloat(Material::PropertyToID("_HoleRadius"), 80);
    m.SetFloat(Material::PropertyToID("_HoleSoftness"), 10);
    HoleMask hole = HoleMask::Of(m);
    EXPECT_EQ(hole.centre.x, 300);
    EXPECT_EQ(hole.centre.y, 200);
    EXPECT_EQ(hole.radius, 80);
    EXPECT_EQ(hole.softness, 10);

    // Values no shape can have read as no hole and a hard edge.
    m.SetFloat(Material::PropertyToID("_HoleRadius"), NAN);
    m.SetFloat(Material::PropertyToID("_HoleSoftness"), -5);
    m.SetVector(Material::PropertyToID("_HoleCenter"), {INFINITY, 200, 0, 0});
    hole = HoleMask::Of(m);
    EXPECT_EQ(hole.radius, 0);
    EXPECT_EQ(hole.softness, 0);
    EXPECT_EQ(hole.centre.x, 0);
}

TEST(HoleOverlayLayout, TheMaskSquareSitsOnTheHoleAndBandsFillTheRest) {
    const PixelRect screen{0, 0, 1280, 720};
    auto area = [](const PixelRect& r) { return static_cast<long>(r.w) * r.h; };
    struct Case {
        const char* what;
        HoleMask hole;
        PixelRect square, shown;
        int bands;
    };
    const Case cases[] = {
        {"inside", {{500, 300}, 100, 40}, {360, 160, 280, 280}, {360, 160, 280, 280}, 4},
        {"rounded to whole pixels",
         {{500.4f, 299.6f}, 99.5f, 0},
         {400, 200, 200, 200},
         {400, 200, 200, 200},
         4},
        {"over the left edge", {{50, 360}, 60, 20}, {-30, 280, 160, 160}, {0, 280, 130, 160}, 3},
        {"past a corner", {{1280, 720}, 30, 10}, {1240, 680, 80, 80}, {1240, 680, 40, 40}, 2},
        {"outside", {{-500, 360}, 60, 20}, {-580, 280, 160, 160}, {}, 1},
        {"no hole", {{640, 360}, 0, 0}, {}, {}, 1},
        {"larger than the screen", {{640, 360}, 2000, 0}, {-1360, -1640, 4000, 4000}, screen, 0},
    };
    for (const Case& c : cases) {
        const HoleOverlayLayout l = HoleOverlayLayout::Of(c.hole, screen);
        EXPECT_EQ(l.square, c.square) << c.what;
        EXPECT_EQ(l.shown, c.shown) << c.what;
        EXPECT_EQ(l.bandCount, c.bands) << c.what;
        // The bands and the shown square tile the screen: no gap, no overlap.
        long total = area(l.shown);
        for (int i = 0; i < l.bandCount; ++i) {
            const PixelRect& b = l.bands[static_cast<size_t>(i)];
            total += area(b);
            EXPECT_GE(b.x, 0) << c.what;
            EXPECT_GE(b.y, 0) << c.what;
            EXPECT_LE(b.x + b.w, 1280) << c.what;
            EXPECT_LE(b.y + b.h, 720) << c.what;
            EXPECT_TRUE(b.x + b.w <= l.shown.x || b.x >= l.shown.x + l.shown.w ||
                        b.y + b.h <= l.shown.y || b.y >= l.shown.y + l.shown.h || l.shown.empty())
                << c.what << " band " << i;
        }
        EXPECT_EQ(total, area(screen)) << c.what;
    }
    EXPECT_EQ(HoleOverlayLayout::Of({{640, 360}, 50, 5}, {}).bandCount, 0);
}

TEST(HoleMaskPicture, HoldsTheClearDiscTheSoftEdgeAndFullCorners) {
    // A 100 px radius with a 40 px edge in a square of 280: one byte per pixel.
    const HoleMask hole{{0, 0}, 100, 40};
    constexpr int n = 280;
    std::vector<uint8_t> alpha(n * n, 7);
    FillHoleMask(hole, n, n, alpha.data(), n, 1, 0);
    auto at = [&](int x, int row) { return alpha[static_cast<size_t>(row * n + x)]; };
    EXPECT_EQ(at(140, 140), 0);       // centre
    EXPECT_EQ(at(140 + 95, 140), 0);  // inside
    EXPECT_EQ(at(0, 0), 255);         // corner, beyond the edge
    EXPECT_EQ(at(279, 279), 255);
    EXPECT_NEAR(at(140 + 120, 140), 128, 4);  // half way through the edge
    // Darker step by step outward, the same in every direction.
    int last = -1;
    for (int d = 96; d < 140; d += 4) {
        EXPECT_GE(at(140 + d, 140), last) << d;
        last = at(140 + d, 140);
        EXPECT_NEAR(at(139 - d, 140), last, 3) << d;
        EXPECT_NEAR(at(140, 139 - d), last, 3) << d;
    }
    // A smaller picture of the same square holds the same curve.
    constexpr int m = 70;
    std::vector<uint8_t> small(m * m * 4, 0);
    FillHoleMask(hole, n, m, small.data(), m * 4, 4, 3);
    EXPECT_EQ(small[(35 * m + 35) * 4 + 3], 0);
    EXPECT_EQ(small[3], 255);
    EXPECT_EQ(small[0], 0);  // only the alpha byte is written
    // Column 65's centre is 262 px across the square, 122 from the hole's centre: smoothstep(0.55).
    EXPECT_NEAR(small[(35 * m + 65) * 4 + 3], 147, 1);
}

}  // namespace
}  // namespace farm::test
