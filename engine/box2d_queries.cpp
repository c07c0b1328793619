// The world's queries: points and circles against the fixtures, a collider's nearest point and
// the distance between two colliders.
#include <algorithm>
#include <cmath>
#include <span>

#include "engine/box2d_convert.h"
#include "engine/box2d_world.h"

namespace farm {

using box2d::B2;
using box2d::Collide;
using box2d::ProxyOf;
using box2d::ShapeDistance;
using box2d::ShapeRadius;
using box2d::V2;

namespace {

/// Gathers the colliders of the fixtures a query reports, each once, until `out` is full.
class CollectingQuery : public b2QueryCallback {
  public:
    CollectingQuery(LayerMask mask, std::span<Collider2D*> out) : mask_(mask), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        auto* rec = reinterpret_cast<Box2DWorld::ColliderRec*>(f->GetUserData().pointer);
        // A fixture without a record is skipped; an empty span ends the query, since returning
        // false tells Box2D to stop.
        if (!rec || out_.empty()) return !out_.empty();
        Collider2D* col = rec->col;
        if (!(mask_ & LayerBit(col->gameObject().layer)) || !Touches(f)) return true;
        // A collider may own several fixtures, so one already gathered is not added again.
        for (int i = 0; i < count; ++i)
            if (out_[i] == col) return true;
        out_[count++] = col;
        // Stops the search as soon as the span is full; colliders not yet visited are then left
        // out.
        return count < static_cast<int>(out_.size());
    }
    int count = 0;

  protected:
    // The exact test. Box2D reports fixtures by bounding box, so a reported one may still miss the
    // point or circle.
    virtual bool Touches(b2Fixture* f) const = 0;

  private:
    LayerMask mask_;
    std::span<Collider2D*> out_;
};

class PointQuery final : public CollectingQuery {
  public:
    PointQuery(b2Vec2 p, LayerMask mask, std::span<Collider2D*> out)
        : CollectingQuery(mask, out), p_(p) {}

  private:
    bool Touches(b2Fixture* f) const override { return f->TestPoint(p_); }
    b2Vec2 p_;
};

// Counts a fixture as touched when its distance to the circle's edge is zero, so one that just
// meets the edge is included.
class CircleQuery final : public CollectingQuery {
  public:
    CircleQuery(b2Vec2 c, float r, LayerMask mask, std::span<Collider2D*> out)
        : CollectingQuery(mask, out) {
        b2CircleShape shape;
        shape.m_p = c;
        shape.m_radius = r;
        proxy_.Set(&shape, 0);  // a circle's proxy points at its own centre: copy it
        centre_ = c;
        // The local shape dies with the constructor, so the proxy must point at the member
        // instead. For the same reason a copy of this object would point into the original.
        proxy_.m_vertices = &centre_;
        // The centre is already in world coordinates, so the circle needs no transform of its own.
        xf_.SetIdentity();
    }

  private:
    bool Touches(b2Fixture* f) const override {
        b2DistanceOutput d =
            ShapeDistance(ProxyOf(f->GetShape()), f->GetBody()->GetTransform(), proxy_, xf_);
        return d.distance <= 0;
    }
    b2DistanceProxy proxy_;
    b2Vec2 centre_;
    b2Transform xf_;
};

}  // namespace

int Box2DWorld::OverlapPoint(Vec2 point, LayerMask mask, std::span<Collider2D*> results) {
    if (results.empty()) return 0;
    PointQuery q(B2(point), mask, results);
    // A tiny box around the point finds the candidates; TestPoint decides, so the margin does not
    // widen the result.
    b2AABB box;
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    world_.QueryAABB(&q, box);
    return q.count;
}

int Box2DWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask,
                              std::span<Collider2D*> results) {
    // Written as a negation so that a NaN radius is refused along with negative ones; 0 is allowed
    // and acts as a point.
    if (results.empty() || !(radius >= 0)) return 0;
    CircleQuery q(B2(center), radius, mask, results);
    // The circle's bounding box: centre (3, 1) and radius 2 give (1, -1) to (5, 3). A small
    // fixture near (4.9, 2.9) is a candidate, but Touches rejects it, being about 2.7 away.
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    world_.QueryAABB(&q, box);
    return q.count;
}

bool Box2DWorld::ColliderContains(const Collider2D& col, Vec2 point) const {
    const ColliderRec* rec = RecOf(col);
    if (!rec) return false;
    for (b2Fixture* f : rec->fixtures)
        if (f->TestPoint(B2(point))) return true;
    return false;
}

// Takes the nearest point over all the collider's fixtures; a point inside or on the edge is its
// own answer. On false, `out` is left unchanged.
bool Box2DWorld::ColliderClosestPoint(const Collider2D& col, Vec2 point, Vec2& out) const {
    const ColliderRec* rec = RecOf(col);
    if (!rec || rec->fixtures.empty()) return false;
    b2Vec2 p = B2(point);
    // Built by hand as a single vertex without radius. It points at the local p, which must
    // outlive the loop.
    b2DistanceProxy dot;
    dot.m_vertices = &p;
    dot.m_count = 1;
    dot.m_radius = 0;
    b2Transform identity;
    identity.SetIdentity();
    float best = INFINITY;
    for (b2Fixture* f : rec->fixtures) {
        b2DistanceOutput d =
            ShapeDistance(ProxyOf(f->GetShape()), f->GetBody()->GetTransform(), dot, identity);
        // No other fixture can be nearer than zero, so the search ends here.
        if (d.distance <= 0) {
            out = point;
            return true;
        }
        if (d.distance < best) {
            best = d.distance;
            out = V2(d.pointA);
        }
    }
    return true;
}

// Compares every pair of fixtures and keeps the smallest signed distance: positive for a gap,
// negative for an overlap's depth. The normal points from a towards b. A collider without a record
// or fixtures gives the default result.
ColliderDistance2D Box2DWorld::Distance(const Collider2D& a, const Collider2D& b) {
    ColliderDistance2D r;
    const ColliderRec* ra = RecOf(a);
    const ColliderRec* rb = RecOf(b);
    if (!ra || !rb || ra->fixtures.empty() || rb->fixtures.empty()) return r;
    r.isValid = true;
    r.distance = INFINITY;
    for (b2Fixture* fa : ra->fixtures)
        for (b2Fixture* fb : rb->fixtures) {
            const b2Transform& xa = fa->GetBody()->GetTransform();
            const b2Transform& xb = fb->GetBody()->GetTransform();
            b2DistanceOutput d =
                ShapeDistance(ProxyOf(fa->GetShape()), xa, ProxyOf(fb->GetShape()), xb);
            float dist = d.distance;
            Vec2 pa = V2(d.pointA), pb = V2(d.pointB);
            Vec2 n = pb - pa;
            if (dist <= 0) {
                // Overlapping: the depth comes from the contact manifold's separations.
                b2Manifold m;
                const b2Shape* sa = fa->GetShape();
                const b2Shape* sb = fb->GetShape();
                bool swapped = false;
                // Collide takes a polygon and a circle only in that order, so the pair is swapped,
                // and the transforms below follow.
                if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon) {
                    std::swap(sa, sb);
                    swapped = true;
                }
                const b2Transform& xs = swapped ? xb : xa;
                const b2Transform& xt = swapped ? xa : xb;
                // b2Distance does not go below zero, so touching shapes stay at 0 unless the
                // manifold shows a depth.
                dist = 0;
                if (Collide(m, sa, xs, sb, xt) && m.pointCount > 0) {
                    b2WorldManifold wm;
                    // ShapeRadius gives 0 for polygons, which keeps their skin out of the measured
                    // depth.
                    wm.Initialize(&m, xs, ShapeRadius(sa), xt, ShapeRadius(sb));
                    for (int i = 0; i < m.pointCount; ++i)
                        if (wm.separations[i] < dist) {
                            dist = wm.separations[i];
                            Vec2 mid = V2(wm.points[i]);
                            // Box2D's normal runs from the first shape to the second; after a swap
                            // it is turned round to run from a to b again.
                            Vec2 wn = V2(wm.normal) * (swapped ? -1.0f : 1.0f);
                            // Puts each point on its own collider's surface. With a depth of -0.4,
                            // normal (1, 0) and the midpoint at x = 5, pa lies at 5.2 and pb at
                            // 4.8.
                            pa = mid - wn * (dist / 2);
                            pb = mid + wn * (dist / 2);
                            n = wn;
                        }
                }
            }
            // The deepest overlap wins over shallower ones and over gaps: -0.4 beats -0.1, which
            // beats 0.3.
            if (dist < r.distance) {
                r.distance = dist;
                r.pointA = pa;
                r.pointB = pb;
                float len = n.Length();
                // Points that coincide give no direction, so the normal stays zero instead of
                // dividing by zero.
                r.normal = len > 0 ? n * (1 / len) : Vec2{};
            }
        }
    return r;
}

}  // namespace farm
