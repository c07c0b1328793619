/*
 * Cuts a polygon outline into triangles by clipping ears, and supplies the corner and area tests
 * that go with it. Everything rests on the sign of one cross product, positive for a left turn, so
 * clipping expects a counter-clockwise outline. No state is kept between calls.
 */
#include "engine/polygon_decomposition.h"

namespace farm {

double Cross(Vec2 o, Vec2 a, Vec2 b) {
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

double SignedArea(const std::vector<Vec2>& p) {
    double twice = 0;
    // The modulo closes the outline from last point to first. The unit square from (0,0)
    // counter-clockwise sums 0 + 1 + 1 + 0 = 2, so its area is 1; an empty outline gives 0.
    for (size_t i = 0, n = p.size(); i < n; ++i)
        twice += double(p[i].x) * p[(i + 1) % n].y - double(p[(i + 1) % n].x) * p[i].y;
    return twice / 2;
}

bool IsConvex(const std::vector<Vec2>& p) {
    size_t n = p.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(p[i], p[(i + 1) % n], p[(i + 2) % n]) < 0) return false;
    return true;
}

bool PointInTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool SolidTriangle(Vec2 a, Vec2 b, Vec2 c, double weld) {
    double area = Cross(a, b, c) / 2;
    auto len2 = [](Vec2 u, Vec2 v) {
        return double(u.x - v.x) * (u.x - v.x) + (u.y - v.y) * (u.y - v.y);
    };
    return area > 1e-6 && len2(a, b) > weld * weld && len2(b, c) > weld * weld &&
           len2(c, a) > weld * weld;
}

void Triangulate(std::vector<Vec2> p, std::vector<std::array<Vec2, 3>>& out) {
    while (p.size() > 3) {
        size_t n = p.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            Vec2 a = p[(i + n - 1) % n], b = p[i], c = p[(i + 1) % n];
            // A straight or right-turning corner cannot be an ear.
            if (Cross(a, b, c) <= 0) continue;
            bool empty = true;
            // PointInTriangle counts the edges as inside, so a point merely touching the candidate
            // blocks it too.
            for (size_t j = 0; j < n && empty; ++j)
                if (j != i && j != (i + 1) % n && j != (i + n - 1) % n &&
                    PointInTriangle(p[j], a, b, c))
                    empty = false;
            if (!empty) continue;
            out.push_back({a, b, c});
            p.erase(p.begin() + static_cast<long>(i));
            clipped = true;
            // The indices have shifted and both neighbours have new corners, so the scan restarts.
            break;
        }
        if (!clipped) return;  // self-intersecting outline: keep what was clipped
    }
    // A self-intersecting outline can leave a clockwise rest: no piece of the shape.
    if (p.size() == 3 && Cross(p[0], p[1], p[2]) > 0) out.push_back({p[0], p[1], p[2]});
}

}  // namespace farm
