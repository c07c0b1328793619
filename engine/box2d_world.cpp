#include "engine/box2d_world.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/polygon_decomposition.h"
#include "platform/operations.h"

namespace farm {

namespace {

b2Vec2 B2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V2(b2Vec2 v) {
    return {v.x, v.y};
}
float Radians(float degrees) {
    return degrees * kPi / 180.0f;
}
float Degrees(float radians) {
    return radians * 180.0f / kPi;
}

b2BodyType TypeOf(Rigidbody2D::BodyType t) {
    switch (t) {
        case Rigidbody2D::BodyType::Kinematic:
            return b2_kinematicBody;
        case Rigidbody2D::BodyType::Static:
            return b2_staticBody;
        case Rigidbody2D::BodyType::Dynamic:
            break;
    }
    return b2_dynamicBody;
}

// Distances without Box2D's polygon skin, so that an edge is where the collider says it is.
b2DistanceProxy ProxyOf(const b2Shape* shape) {
    b2DistanceProxy p;
    p.Set(shape, 0);
    if (shape->GetType() == b2Shape::e_polygon) p.m_radius = 0;
    return p;
}

b2DistanceOutput ShapeDistance(const b2DistanceProxy& a, const b2Transform& xfA,
                               const b2DistanceProxy& b, const b2Transform& xfB) {
    b2DistanceInput in;
    in.proxyA = a;
    in.proxyB = b;
    in.transformA = xfA;
    in.transformB = xfB;
    in.useRadii = true;
    b2SimplexCache cache;
    cache.count = 0;
    b2DistanceOutput out;
    b2Distance(&out, &cache, &in);
    return out;
}

float ShapeRadius(const b2Shape* s) {
    return s->GetType() == b2Shape::e_circle ? s->m_radius : 0.0f;
}

// Contact manifold of two overlapping shapes; false for pairs this world never builds.
bool Collide(b2Manifold& m, const b2Shape* a, const b2Transform& xfA, const b2Shape* b,
             const b2Transform& xfB) {
    auto ta = a->GetType(), tb = b->GetType();
    if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon)
        b2CollidePolygons(&m, static_cast<const b2PolygonShape*>(a), xfA,
                          static_cast<const b2PolygonShape*>(b), xfB);
    else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle)
        b2CollidePolygonAndCircle(&m, static_cast<const b2PolygonShape*>(a), xfA,
                                  static_cast<const b2CircleShape*>(b), xfB);
    else if (ta == b2Shape::e_circle && tb == b2Shape::e_circle)
        b2CollideCircles(&m, static_cast<const b2CircleShape*>(a), xfA,
                         static_cast<const b2CircleShape*>(b), xfB);
    else
        return false;
    return true;
}

// A triangle Box2D accepts: not thinner than its welding distance.
bool Solid(Vec2 a, Vec2 b, Vec2 c) {
    return SolidTriangle(a, b, c, 0.5 * b2_linearSlop);
}

}  // namespace

// --- world ---

Box2DWorld::Box2DWorld(Engine& engine) : engine_(engine), world_(B2(gravity)) {
    world_.SetContactListener(this);
    contacts_.reserve(64);
    delivering_.reserve(64);
}

Box2DWorld::~Box2DWorld() {
    // Components that outlive the world (engine teardown order) must not reach into it.
    for (auto& c : colliders_) c->col->handle = 0;
    for (auto& b : bodies_) b->rb->handle = 0;
}

void Box2DWorld::Quit(Engine&) {}

Box2DWorld& Box2DWorldOf(Engine& engine) {
    if (Box2DWorld* w = engine.registry().Find<Box2DWorld>()) return *w;
    return engine.AddSystem(std::make_shared<Box2DWorld>(engine));
}

Physics2D& Physics2D::Of(Engine& engine) {
    return Box2DWorldOf(engine);
}

// --- bodies ---

void Box2DWorld::AddBody(Rigidbody2D& rb) {
    if (rb.handle) return;
    GameObject& o = rb.gameObject();
    auto rec = std::make_unique<BodyRec>();
    rec->rb = &rb;
    b2BodyDef def;
    def.type = TypeOf(rb.bodyType);
    Vec3 at = o.position();
    def.position = {at.x, at.y};
    def.angle = Radians(o.rotation().EulerZ());
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = rb.freezeRotation;
    def.linearDamping = rb.linearDamping;
    rec->body = world_.CreateBody(&def);
    rec->prev = rec->curr = at.xy();
    rec->prevAngle = rec->currAngle = def.angle;
    rec->written = at;
    rec->writtenVersion = o.world().version;
    rb.handle = reinterpret_cast<uintptr_t>(rec.get());
    bodies_.push_back(std::move(rec));
    // Colliders of the object that stood as static ones now move with the body.
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()); col && col->handle) {
            Detach(*RecOf(*col));
            Attach(*RecOf(*col));
        }
}

void Box2DWorld::RemoveBody(Rigidbody2D& rb) {
    BodyRec* rec = RecOf(rb);
    if (!rec) return;
    std::vector<ColliderRec*> moved;
    for (auto& c : colliders_)
        if (c->body == rec->body) {
            Detach(*c);
            moved.push_back(c.get());
        }
    if (world_.IsLocked())
        deadBodies_.push_back(rec->body);
    else
        world_.DestroyBody(rec->body);
    rb.handle = 0;
    std::erase_if(bodies_, [rec](const auto& b) { return b.get() == rec; });
    for (ColliderRec* c : moved) Attach(*c);  // back to static colliders of their own
}

Vec2 Box2DWorld::BodyPosition(const Rigidbody2D& rb) const {
    return V2(RecOf(rb)->body->GetPosition());
}
float Box2DWorld::BodyRotation(const Rigidbody2D& rb) const {
    return Degrees(RecOf(rb)->body->GetAngle());
}
Vec2 Box2DWorld::BodyVelocity(const Rigidbody2D& rb) const {
    return V2(RecOf(rb)->body->GetLinearVelocity());
}
void Box2DWorld::SetBodyVelocity(Rigidbody2D& rb, Vec2 v) {
    RecOf(rb)->body->SetLinearVelocity(B2(v));
}
void Box2DWorld::MoveBody(Rigidbody2D& rb, Vec2 target) {
    BodyRec* rec = RecOf(rb);
    rec->moving = true;
    rec->moveTarget = target;
}

void Box2DWorld::TeleportBody(Rigidbody2D& rb, Vec2 at) {
    BodyRec* rec = RecOf(rb);
    rec->body->SetTransform(B2(at), rec->body->GetAngle());
    rec->body->SetAwake(true);
    rec->prev = rec->curr = at;
    rec->moving = false;
    Write(*rec, at, rec->body->GetAngle());
}

void Box2DWorld::ApplySettings(BodyRec& rec) {
    const Rigidbody2D& rb = *rec.rb;
    b2Body& b = *rec.body;
    if (b.GetType() != TypeOf(rb.bodyType)) b.SetType(TypeOf(rb.bodyType));
    if (b.GetGravityScale() != rb.gravityScale) b.SetGravityScale(rb.gravityScale);
    if (b.IsFixedRotation() != rb.freezeRotation) b.SetFixedRotation(rb.freezeRotation);
    if (b.GetLinearDamping() != rb.linearDamping) b.SetLinearDamping(rb.linearDamping);
}

void Box2DWorld::Write(BodyRec& rec, Vec2 at, float angle) {
    GameObject& o = rec.rb->gameObject();
    Vec3 now = o.position();
    o.SetPosition({at.x, at.y, now.z});
    if (!rec.rb->freezeRotation) o.SetRotation(Quat::FromEulerZ(Degrees(angle)));
    const GameObject::WorldPose& pose = o.world();
    rec.written = pose.position;
    rec.writtenVersion = pose.version;
}

// --- colliders ---

void Box2DWorld::AddCollider(Collider2D& col) {
    if (col.handle) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->col = &col;
    rec->ref = Ref<Component>(&col);
    col.handle = reinterpret_cast<uintptr_t>(rec.get());
    Attach(*rec);
    colliders_.push_back(std::move(rec));
}

void Box2DWorld::RemoveCollider(Collider2D& col) {
    ColliderRec* rec = RecOf(col);
    if (!rec) return;
    Detach(*rec);
    col.handle = 0;
    std::erase_if(colliders_, [rec](const auto& c) { return c.get() == rec; });
}

void Box2DWorld::Attach(ColliderRec& rec) {
    Collider2D& col = *rec.col;
    GameObject& o = col.gameObject();
    Rigidbody2D* rb = col.attachedRigidbody();
    if (rb && rb->handle) {
        rec.body = RecOf(*rb)->body;
        rec.ownsBody = false;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        Vec3 at = o.position();
        def.position = {at.x, at.y};
        def.angle = Radians(o.rotation().EulerZ());
        rec.body = world_.CreateBody(&def);
        rec.ownsBody = true;
    }
    BuildFixtures(rec);
}

void Box2DWorld::Detach(ColliderRec& rec) {
    if (!rec.body) return;
    bool locked = world_.IsLocked();
    for (b2Fixture* f : rec.fixtures) {
        f->GetUserData().pointer = 0;  // queries and contacts no longer see it
        if (!locked && !rec.ownsBody) rec.body->DestroyFixture(f);
    }
    rec.fixtures.clear();
    if (rec.ownsBody) {
        if (locked)
            deadBodies_.push_back(rec.body);
        else
            world_.DestroyBody(rec.body);
    }
    rec.body = nullptr;
}

void Box2DWorld::FlushRemovals() {
    for (b2Body* b : deadBodies_) world_.DestroyBody(b);
    deadBodies_.clear();
}

// The numbers the fixtures are made of, in the object's space: a box's size, a circle's radius
// or a polygon's points.
void Box2DWorld::Geometry(const Collider2D& col, std::vector<Vec2>& out) const {
    out.clear();
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&col))
        out.push_back(box->size);
    else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&col))
        out.push_back({circle->radius, 0});
    else if (auto* poly = dynamic_cast<const PolygonCollider2D*>(&col))
        out.insert(out.end(), poly->points.begin(), poly->points.end());
}

bool Box2DWorld::ShapeChanged(const ColliderRec& rec) const {
    const Collider2D& c = *rec.col;
    if (c.isTrigger != rec.isTrigger || c.offset != rec.offset || c.friction != rec.friction ||
        c.bounciness != rec.bounciness || c.density != rec.density ||
        c.gameObject().lossyScale() != rec.scale)
        return true;
    auto& g = const_cast<Box2DWorld*>(this)->scratchGeometry_;
    Geometry(c, g);
    return g != rec.geometry;
}

void Box2DWorld::BuildFixtures(ColliderRec& rec) {
    for (b2Fixture* f : rec.fixtures) rec.body->DestroyFixture(f);
    rec.fixtures.clear();
    Collider2D& col = *rec.col;
    GameObject& o = col.gameObject();
    rec.scale = o.lossyScale();
    rec.offset = col.offset;
    rec.isTrigger = col.isTrigger;
    rec.friction = col.friction;
    rec.bounciness = col.bounciness;
    rec.density = col.density;
    Geometry(col, rec.geometry);
    if (!col.HasArea()) {
        if (!warnedZero_) {
            warnedZero_ = true;
            engine_.log().Warning("Physics2D: the collider of " + o.Path() +
                                  " has no size; it is left out of the world.");
        }
        return;
    }
    // Fixtures live in the body's space: the object's own space, scaled.
    Vec2 s{rec.scale.x, rec.scale.y};
    auto local = [&](Vec2 p) {
        return Vec2{(p.x + col.offset.x) * s.x, (p.y + col.offset.y) * s.y};
    };
    b2FixtureDef def;
    def.isSensor = col.isTrigger;
    def.friction = col.friction;
    def.restitution = col.bounciness;
    def.density = col.density;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    auto add = [&](const b2Shape& shape) {
        def.shape = &shape;
        rec.fixtures.push_back(rec.body->CreateFixture(&def));
    };
    // Rescaled every physics step while an animal's squash plays: a convex shape is made from
    // kept buffers, without the heap.
    auto addPolygon = [&](std::vector<Vec2>& pts) {
        if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        if (pts.size() <= b2_maxPolygonVertices && IsConvex(pts)) {
            bool solid = true;
            for (size_t i = 2; i < pts.size() && solid; ++i)
                solid = Solid(pts[0], pts[i - 1], pts[i]);
            if (solid) {
                std::array<b2Vec2, b2_maxPolygonVertices> v;
                for (size_t i = 0; i < pts.size(); ++i) v[i] = B2(pts[i]);
                b2PolygonShape shape;
                shape.Set(v.data(), static_cast<int32>(pts.size()));
                add(shape);
                return;
            }
        }
        std::vector<std::array<Vec2, 3>> tris;
        Triangulate(pts, tris);
        for (auto& t : tris) {
            if (!Solid(t[0], t[1], t[2])) continue;
            b2PolygonShape shape;
            b2Vec2 v[3] = {B2(t[0]), B2(t[1]), B2(t[2])};
            shape.Set(v, 3);
            add(shape);
        }
    };
    std::vector<Vec2>& pts = scratchPoints_;
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&col)) {
        Vec2 h = box->size * 0.5f;
        pts.assign(
            {local({-h.x, -h.y}), local({h.x, -h.y}), local({h.x, h.y}), local({-h.x, h.y})});
        addPolygon(pts);
    } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&col)) {
        b2CircleShape shape;
        shape.m_p = B2(local({0, 0}));
        shape.m_radius = circle->radius * std::max(std::fabs(s.x), std::fabs(s.y));
        add(shape);
    } else if (auto* poly = dynamic_cast<const PolygonCollider2D*>(&col)) {
        pts.clear();
        for (Vec2 p : poly->points) pts.push_back(local(p));
        addPolygon(pts);
    }
}

// --- step ---

void Box2DWorld::SyncBeforeStep(float dt) {
    FlushRemovals();
    for (auto& c : colliders_) {
        ColliderRec& rec = *c;
        if (!rec.body) continue;
        if (ShapeChanged(rec)) BuildFixtures(rec);
        if (rec.ownsBody) {
            // A static collider follows its object wherever game code put it.
            const GameObject::WorldPose& pose = rec.col->gameObject().world();
            if (pose.version == rec.poseVersion) continue;
            rec.poseVersion = pose.version;
            const Vec3 at = pose.position;
            const float angle = Radians(pose.eulerZ);
            b2Vec2 p = rec.body->GetPosition();
            if (p.x != at.x || p.y != at.y || rec.body->GetAngle() != angle)
                rec.body->SetTransform({at.x, at.y}, angle);
        }
    }
    for (auto& b : bodies_) {
        BodyRec& rec = *b;
        ApplySettings(rec);
        const GameObject::WorldPose& pose = rec.rb->gameObject().world();
        if (pose.version != rec.writtenVersion) {
            // Written by game code since the world's last write: a teleport, not a motion to
            // blend, when it moved the body's point (a turn or a change of depth is not one).
            rec.writtenVersion = pose.version;
            const Vec3 at = pose.position;
            if (at.x != rec.written.x || at.y != rec.written.y) {
                rec.body->SetTransform({at.x, at.y}, rec.body->GetAngle());
                rec.body->SetAwake(true);
                rec.prev = rec.curr = at.xy();
                rec.written = at;
                ++teleportsSeen_;
            }
        }
        if (rec.moving) {
            Vec2 from = V2(rec.body->GetPosition());
            rec.ownVelocity = V2(rec.body->GetLinearVelocity());
            rec.body->SetLinearVelocity(B2((rec.moveTarget - from) * (1 / dt)));
            rec.body->SetAwake(true);
        }
    }
}

void Box2DWorld::SyncAfterStep() {
    for (auto& b : bodies_) {
        BodyRec& rec = *b;
        if (rec.moving) {
            rec.body->SetLinearVelocity(B2(rec.ownVelocity));
            rec.moving = false;
        }
        rec.prev = rec.curr;
        rec.prevAngle = rec.currAngle;
        rec.curr = V2(rec.body->GetPosition());
        rec.currAngle = rec.body->GetAngle();
        if (rec.rb->interpolation == Rigidbody2D::Interpolation::None)
            Write(rec, rec.curr, rec.currAngle);
    }
}

void Box2DWorld::Step(Engine&, float dt) {
    if (!(dt > 0)) return;
    world_.SetGravity(B2(gravity));
    SyncBeforeStep(dt);
    stepping_ = true;
    world_.Step(dt, 8, 3);
    stepping_ = false;
    FlushRemovals();
    SyncAfterStep();
    Deliver();
}

void Box2DWorld::AfterFixedSteps(Engine& engine) {
    float f = Clamp01(engine.time().fixedStepFraction);
    for (auto& b : bodies_) {
        BodyRec& rec = *b;
        if (rec.rb->interpolation != Rigidbody2D::Interpolation::Interpolate) continue;
        Write(rec, rec.prev + (rec.curr - rec.prev) * f,
              rec.prevAngle + (rec.currAngle - rec.prevAngle) * f);
    }
}

// --- contacts ---

void Box2DWorld::BeginContact(b2Contact* contact) {
    Buffer(contact, true);
}
void Box2DWorld::EndContact(b2Contact* contact) {
    Buffer(contact, false);
}

void Box2DWorld::Buffer(b2Contact* contact, bool begin) {
    ColliderRec* a = RecOf(contact->GetFixtureA());
    ColliderRec* b = RecOf(contact->GetFixtureB());
    if (!a || !b) return;
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    contacts_.push_back({a->ref, b->ref, begin, trigger});
}

void Box2DWorld::Deliver() {
    // Handlers may switch objects off or remove colliders, which ends contacts: those are heard
    // in the next round, a few rounds at most.
    for (int round = 0; round < 4 && !contacts_.empty(); ++round) {
        std::swap(contacts_, delivering_);
        for (const ContactEvent& e : delivering_) {
            auto* a = static_cast<Collider2D*>(e.a.get());
            auto* b = static_cast<Collider2D*>(e.b.get());
            if (!a || !b) continue;
            for (int side = 0; side < 2; ++side) {
                Collider2D& self = side == 0 ? *a : *b;
                Collider2D& other = side == 0 ? *b : *a;
                if (self.IsDestroyed()) continue;
                const auto& comps = self.gameObject().components();
                for (size_t i = 0; i < comps.size(); ++i) {
                    Component* c = comps[i].get();
                    auto* h = dynamic_cast<ContactHandler2D*>(c);
                    if (!h || !c->isActiveAndEnabled()) continue;
                    if (e.trigger)
                        e.begin ? h->OnTriggerEnter2D(other) : h->OnTriggerExit2D(other);
                    else
                        e.begin ? h->OnCollisionEnter2D(other) : h->OnCollisionExit2D(other);
                }
            }
        }
        delivering_.clear();
    }
}

// --- queries ---

namespace {

class PointQuery final : public b2QueryCallback {
  public:
    PointQuery(b2Vec2 p, LayerMask mask, std::span<Collider2D*> out)
        : p_(p), mask_(mask), out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        auto* rec = reinterpret_cast<Box2DWorld::ColliderRec*>(f->GetUserData().pointer);
        if (!rec || out_.empty()) return !out_.empty();
        Collider2D* col = rec->col;
        if (!(mask_ & LayerBit(col->gameObject().layer)) || !f->TestPoint(p_)) return true;
        for (int i = 0; i < count; ++i)
            if (out_[i] == col) return true;
        out_[count++] = col;
        return count < static_cast<int>(out_.size());
    }
    int count = 0;

  private:
    b2Vec2 p_;
    LayerMask mask_;
    std::span<Collider2D*> out_;
};

class CircleQuery final : public b2QueryCallback {
  public:
    CircleQuery(b2Vec2 c, float r, LayerMask mask, std::span<Collider2D*> out)
        : mask_(mask), out_(out) {
        b2CircleShape shape;
        shape.m_p = c;
        shape.m_radius = r;
        proxy_.Set(&shape, 0);  // a circle's proxy points at its own centre: copy it
        centre_ = c;
        proxy_.m_vertices = &centre_;
        xf_.SetIdentity();
    }
    bool ReportFixture(b2Fixture* f) override {
        auto* rec = reinterpret_cast<Box2DWorld::ColliderRec*>(f->GetUserData().pointer);
        if (!rec || out_.empty()) return !out_.empty();
        Collider2D* col = rec->col;
        if (!(mask_ & LayerBit(col->gameObject().layer))) return true;
        b2DistanceOutput d =
            ShapeDistance(ProxyOf(f->GetShape()), f->GetBody()->GetTransform(), proxy_, xf_);
        if (d.distance > 0) return true;
        for (int i = 0; i < count; ++i)
            if (out_[i] == col) return true;
        out_[count++] = col;
        return count < static_cast<int>(out_.size());
    }
    int count = 0;

  private:
    LayerMask mask_;
    std::span<Collider2D*> out_;
    b2DistanceProxy proxy_;
    b2Vec2 centre_;
    b2Transform xf_;
};

}  // namespace

int Box2DWorld::OverlapPoint(Vec2 point, LayerMask mask, std::span<Collider2D*> results) {
    if (results.empty()) return 0;
    PointQuery q(B2(point), mask, results);
    b2AABB box;
    box.lowerBound = {point.x - 1e-4f, point.y - 1e-4f};
    box.upperBound = {point.x + 1e-4f, point.y + 1e-4f};
    world_.QueryAABB(&q, box);
    return q.count;
}

int Box2DWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask,
                              std::span<Collider2D*> results) {
    if (results.empty() || !(radius >= 0)) return 0;
    CircleQuery q(B2(center), radius, mask, results);
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    world_.QueryAABB(&q, box);
    return q.count;
}

bool Box2DWorld::ColliderContains(const Collider2D& col, Vec2 point) const {
    const ColliderRec* rec = RecOf(col);
    for (b2Fixture* f : rec->fixtures)
        if (f->TestPoint(B2(point))) return true;
    return false;
}

bool Box2DWorld::ColliderClosestPoint(const Collider2D& col, Vec2 point, Vec2& out) const {
    const ColliderRec* rec = RecOf(col);
    if (!rec || rec->fixtures.empty()) return false;
    b2Vec2 p = B2(point);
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
                if (sa->GetType() == b2Shape::e_circle && sb->GetType() == b2Shape::e_polygon) {
                    std::swap(sa, sb);
                    swapped = true;
                }
                const b2Transform& xs = swapped ? xb : xa;
                const b2Transform& xt = swapped ? xa : xb;
                dist = 0;
                if (Collide(m, sa, xs, sb, xt) && m.pointCount > 0) {
                    b2WorldManifold wm;
                    wm.Initialize(&m, xs, ShapeRadius(sa), xt, ShapeRadius(sb));
                    for (int i = 0; i < m.pointCount; ++i)
                        if (wm.separations[i] < dist) {
                            dist = wm.separations[i];
                            Vec2 mid = V2(wm.points[i]);
                            Vec2 wn = V2(wm.normal) * (swapped ? -1.0f : 1.0f);
                            pa = mid - wn * (dist / 2);
                            pb = mid + wn * (dist / 2);
                            n = wn;
                        }
                }
            }
            if (dist < r.distance) {
                r.distance = dist;
                r.pointA = pa;
                r.pointB = pb;
                float len = n.Length();
                r.normal = len > 0 ? n * (1 / len) : Vec2{};
            }
        }
    return r;
}

// --- components ---

void Rigidbody2D::Awake() {}
void Rigidbody2D::OnEnable() {
    Box2DWorldOf(engine()).AddBody(*this);
}
void Rigidbody2D::OnDisable() {
    if (handle) Box2DWorldOf(engine()).RemoveBody(*this);
}
void Rigidbody2D::OnDestroy() {
    if (handle) Box2DWorldOf(engine()).RemoveBody(*this);
}
Vec2 Rigidbody2D::position() const {
    return handle ? Box2DWorldOf(engine()).BodyPosition(*this) : gameObject().position().xy();
}
float Rigidbody2D::rotation() const {
    return handle ? Box2DWorldOf(engine()).BodyRotation(*this) : gameObject().rotation().EulerZ();
}
Vec2 Rigidbody2D::velocity() const {
    return handle ? Box2DWorldOf(engine()).BodyVelocity(*this) : Vec2{};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (handle) Box2DWorldOf(engine()).SetBodyVelocity(*this, v);
}
void Rigidbody2D::MovePosition(Vec2 target) {
    if (handle)
        Box2DWorldOf(engine()).MoveBody(*this, target);
    else
        SetPosition(target);
}
void Rigidbody2D::Declare(Declaration<Rigidbody2D>& d) {
    d.Dump("bodyPosition", [](const Rigidbody2D& rb, Json& v) {
        Vec2 p = rb.position();
        v = Json::array({p.x, p.y});
    });
    // A body put somewhere at once (scripts place the player next to what they test).
    d.Operation("SetPosition", [](Rigidbody2D& rb, const Json& args, std::string& error) {
        size_t n = 0;
        float x = 0, y = 0;
        if (!Operations::CountArgs(args, 2, 2, n, error)) return false;
        if (!Operations::Convert(args[0], x) || !Operations::Convert(args[1], y)) {
            error = "wants two numbers, x and y";
            return false;
        }
        rb.SetPosition({x, y});
        return true;
    });
}

void Rigidbody2D::SetPosition(Vec2 at) {
    if (handle) {
        Box2DWorldOf(engine()).TeleportBody(*this, at);
        return;
    }
    Vec3 now = gameObject().position();
    gameObject().SetPosition({at.x, at.y, now.z});
}

void Collider2D::Declare(Declaration<Collider2D>& d) {
    d.Dump("isTrigger", &Collider2D::isTrigger);
}

void Collider2D::Awake() {}
void Collider2D::OnEnable() {
    Box2DWorldOf(engine()).AddCollider(*this);
}
void Collider2D::OnDisable() {
    if (handle) Box2DWorldOf(engine()).RemoveCollider(*this);
}
void Collider2D::OnDestroy() {
    if (handle) Box2DWorldOf(engine()).RemoveCollider(*this);
}

Vec2 Collider2D::ClosestPoint(Vec2 point) const {
    Vec2 out;
    if (handle && Box2DWorldOf(engine()).ColliderClosestPoint(*this, point, out)) return out;
    // Outside the world (switched off or of no size): the nearest point of its bounds.
    Bounds2D b = bounds();
    return {std::clamp(point.x, b.min().x, b.max().x), std::clamp(point.y, b.min().y, b.max().y)};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    return handle && Box2DWorldOf(engine()).ColliderContains(*this, point);
}

}  // namespace farm
