// The outline of a polygon collider into pieces Box2D accepts, alone, without a world.
#include "engine/polygon_decomposition.h"

#include <gtest/gtest.h>

#include <cmath>

namespace farm {
namespace {

double AreaOf(const std::vector<std::array<Vec2, 3>>& tris) {
    double sum = 0;
    // Cross gives twice the signed area, so (0,0), (2,0), (2,2) adds 4 / 2 = 2. A clockwise piece
    // would subtract, so a wrongly wound triangle also shows up as a wrong total.
    for (const auto& t : tris) sum += Cross(t[0], t[1], t[2]) / 2;
    return sum;
}

TEST(PolygonDecomposition, OutlinesSplitIntoCounterClockwiseTrianglesCoveringTheirArea) {
    struct Case {
        const char* name;
        std::vector<Vec2> outline;
        bool convex;
        double area;
    };
    // The L is a 2 by 1 bar with a unit square on top, hence 3. The last case has a point in the
    // middle of a straight side, which must neither make the outline concave nor change its area.
    const Case cases[] = {
        {"square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, true, 4},
        {"L shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, false, 3},
        {"arrow", {{0, 0}, {2, 1}, {0, 2}, {1, 1}}, false, 1},
        {"straight corner", {{0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}}, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(SignedArea(c.outline), c.area);
        EXPECT_EQ(IsConvex(c.outline), c.convex);
        std::vector<std::array<Vec2, 3>> tris;
        Triangulate(c.outline, tris);
        EXPECT_NEAR(AreaOf(tris), c.area, 1e-9);
        // Zero is allowed here, as a point on a straight side may yield a flat piece.
        for (const auto& t : tris) EXPECT_GE(Cross(t[0], t[1], t[2]), 0);
        std::vector<Vec2> reversed(c.outline.rbegin(), c.outline.rend());
        EXPECT_DOUBLE_EQ(SignedArea(reversed), -c.area);
    }
}

TEST(PolygonDecomposition, ABowTieStopsWithoutLoopingOrOverlappingPieces) {
    std::vector<std::array<Vec2, 3>> tris;
    Triangulate({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, tris);
    // Four corners give at most 4 - 2 = 2 triangles, however the crossing edges are cut.
    EXPECT_LE(tris.size(), 2u);
    for (const auto& t : tris) EXPECT_GT(Cross(t[0], t[1], t[2]), 0);
}

TEST(PolygonDecomposition, SlimOrClockwiseTrianglesAreNotSolid) {
    const double weld = 0.0025;
    EXPECT_TRUE(SolidTriangle({0, 0}, {1, 0}, {0, 1}, weld));
    EXPECT_FALSE(SolidTriangle({0, 0}, {0, 1}, {1, 0}, weld)) << "clockwise";
    // Every edge here is at least 1 long, far above the weld, so it is the missing height that
    // rules the triangle out.
    EXPECT_FALSE(SolidTriangle({0, 0}, {1, 0}, {2, 0}, weld)) << "no area";
    EXPECT_FALSE(SolidTriangle({0, 0}, {0.001f, 0}, {0, 1}, weld)) << "an edge under the weld";
    EXPECT_TRUE(PointInTriangle({0.2f, 0.2f}, {0, 0}, {1, 0}, {0, 1}));
    EXPECT_TRUE(PointInTriangle({0.5f, 0}, {0, 0}, {1, 0}, {0, 1})) << "on the edge";
    EXPECT_FALSE(PointInTriangle({1, 1}, {0, 0}, {1, 0}, {0, 1}));
}

}  // namespace
}  // namespace farm
