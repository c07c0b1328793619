// Collider geometry in world space, from the object's transform: what bounds, the walkability
// test and a collider outside the physics world read.
#include <algorithm>
#include <cmath>

#include "platform/physics2d.h"

namespace farm {

namespace {

// Smallest side or radius, in world units, that counts as a size. PolygonCollider2D squares it to
// compare areas.
constexpr float kMinSize = 1e-4f;

Vec2 World(const GameObject& o, Vec2 local) {
    return o.TransformPoint(Vec3(local)).xy();
}

// The larger axis without its sign, so that a mirrored circle keeps a positive radius.
float ScaleOf(const GameObject& o) {
    Vec3 s = o.lossyScale();
    return std::max(std::fabs(s.x), std::fabs(s.y));
}

}  // namespace

// BuildFixtures relies on this test to keep empty shapes out of Box2D. Each side must pass: a long
// box without height has no area.
bool BoxCollider2D::HasArea() const {
    Vec3 s = gameObject().lossyScale();
    return std::fabs(size.x * s.x) > kMinSize && std::fabs(size.y * s.y) > kMinSize;
}

void BoxCollider2D::GetWorldShape(WorldShape& out) const {
    const GameObject& o = gameObject();
    Vec2 h = size * 0.5f;
    out.kind = WorldShape::Kind::Polygon;
    out.points.resize(4);
    out.points[0] = World(o, offset + Vec2{-h.x, -h.y});
    out.points[1] = World(o, offset + Vec2{h.x, -h.y});
    out.points[2] = World(o, offset + Vec2{h.x, h.y});
    out.points[3] = World(o, offset + Vec2{-h.x, h.y});
}

bool CircleCollider2D::HasArea() const {
    // The radius keeps its sign, so a negative one counts as no area.
    return radius * ScaleOf(gameObject()) > kMinSize;
}

void CircleCollider2D::GetWorldShape(WorldShape& out) const {
    out.kind = WorldShape::Kind::Circle;
    // The caller may reuse the shape, so corners of an earlier polygon are dropped.
    out.points.clear();
    out.center = World(gameObject(), offset);
    out.radius = radius * ScaleOf(gameObject());
}

bool PolygonCollider2D::HasArea() const {
    if (points.size() < 3) return false;
    double twice = 0;
    for (size_t i = 0, n = points.size(); i < n; ++i) {
        Vec2 a = points[i], b = points[(i + 1) % n];
        // Shoelace sum, twice the signed area: a square from (0,0) to (2,2) adds up to 8, so its
        // area is 4. An outline that crosses itself can cancel out to zero.
        twice += double(a.x) * b.y - double(b.x) * a.y;
    }
    Vec3 s = gameObject().lossyScale();
    // Scaling multiplies an area by both factors, so the points need no transforming.
    return std::fabs(twice * s.x * s.y) / 2 > kMinSize * kMinSize;
}

void PolygonCollider2D::GetWorldShape(WorldShape& out) const {
    out.kind = WorldShape::Kind::Polygon;
    out.points.resize(points.size());
    for (size_t i = 0; i < points.size(); ++i)
        out.points[i] = World(gameObject(), offset + points[i]);
}

// Computed without the world's shape list so that it allocates nothing: every call of the
// walkability test reads it.
Bounds2D Collider2D::bounds() const {
    const GameObject& o = gameObject();
    // Starts inside out, so the first point sets all four limits; if none is added, minX stays
    // above maxX.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    auto add = [&](Vec2 p) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    };
    if (auto* box = dynamic_cast<const BoxCollider2D*>(this)) {
        Vec2 h = box->size * 0.5f;
        for (Vec2 c : {Vec2{-h.x, -h.y}, Vec2{h.x, -h.y}, Vec2{h.x, h.y}, Vec2{-h.x, h.y}})
            add(World(o, offset + c));
    } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(this)) {
        Vec2 c = World(o, offset);
        float r = circle->radius * ScaleOf(o);
        add(c - Vec2{r, r});
        add(c + Vec2{r, r});
    } else if (auto* poly = dynamic_cast<const PolygonCollider2D*>(this)) {
        for (Vec2 p : poly->points) add(World(o, offset + p));
    }
    // No point was added, as with an empty polygon: the result is a box of no size at the object.
    if (minX > maxX) {
        Vec2 at = o.position().xy();
        return {at, {0, 0}};
    }
    // Centre and half size: limits 1 and 4 give 2.5 and 1.5.
    return {{(minX + maxX) / 2, (minY + maxY) / 2}, {(maxX - minX) / 2, (maxY - minY) / 2}};
}

// A disabled rigid body counts as none, and Box2DWorld::Attach then makes the collider static.
Rigidbody2D* Collider2D::attachedRigidbody() const {
    Rigidbody2D* rb = GetComponent<Rigidbody2D>();
    return rb && rb->isActiveAndEnabled() ? rb : nullptr;
}

}  // namespace farm
