#pragma once
// The plane geometry behind the 2D colliders: a polygon outline into pieces Box2D accepts
// (convex, counter-clockwise, not thinner than the welding distance).
#include <array>
#include <vector>

#include "platform/math.h"

namespace farm {

/// Twice the signed area of the triangle o, a, b: positive when counter-clockwise.
double Cross(Vec2 o, Vec2 a, Vec2 b);
/// The outline's area: positive when counter-clockwise.
double SignedArea(const std::vector<Vec2>& p);
/// A counter-clockwise outline that turns left (or goes straight) at every corner.
bool IsConvex(const std::vector<Vec2>& p);
/// On or inside the counter-clockwise triangle a, b, c.
bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c);
/// A counter-clockwise triangle with some area and every edge longer than `weld`.
bool SolidTriangle(Vec2 a, Vec2 b, Vec2 c, double weld);
/// Ear clipping of a simple counter-clockwise outline into triangles, appended to `out`; a
/// self-intersecting outline keeps what was clipped before it got stuck.
void Triangulate(std::vector<Vec2> p, std::vector<std::array<Vec2, 3>>& out);

}  // namespace farm
