/*
 * Keeps a Box2D world in step with the engine's objects. A component in the world has a record
 * found through its handle, and fixtures point back at their collider's record. A step copies what
 * game code changed into Box2D, advances the simulation, then reads the results back into records
 * and transforms. Contacts met on the way are only buffered, and handlers hear of them once the
 * world is unlocked and the bodies are synced. Bodies removed while the world is locked wait in
 * deadBodies_ until a flush.
 */
#include "engine/box2d_world.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/box2d_convert.h"
#include "engine/polygon_decomposition.h"
#include "platform/engine.h"

namespace farm {

using box2d::B2;
using box2d::Degrees;
using box2d::Radians;
using box2d::TypeOf;
using box2d::V2;

namespace {

// A triangle Box2D accepts: not thinner than its welding distance.
bool Solid(Vec2 a, Vec2 b, Vec2 c) {
    // b2PolygonShape::Set merges points closer than half of b2_linearSlop and asserts when fewer
    // than three remain, so BuildFixtures tests its triangles here first.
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
    for (auto& c : colliders_) c->col->handle = {};
    for (auto& b : bodies_) b->rb->handle = {};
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
    // A handle that reaches no record of this body (a clone's copy, a stale one) is replaced.
    if (RecOf(rb)) return;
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
    // Both ends of the blend start at the same point, so an interpolated body does not slide in
    // from the origin before its first step.
    rec->prev = rec->curr = at.xy();
    rec->prevAngle = rec->currAngle = def.angle;
    rec->written = at;
    rec->writtenVersion = o.world().version;
    // The handle must be set before the colliders are attached again: Attach finds this body
    // through RecOf, which reads it.
    rb.handle = bodySlots_.Add(rec.get());
    bodies_.push_back(std::move(rec));
    // Colliders of the object that stood as static ones now move with the body.
    for (const auto& c : o.components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get()))
            if (ColliderRec* held = RecOf(*col)) {
                Detach(*held);
                Attach(*held);
            }
}

void Box2DWorld::RemoveBody(Rigidbody2D& rb) {
    BodyRec* rec = RecOf(rb);
    if (!rec) return;
    // Box2D destroys a body's fixtures along with it, so the colliders let go of theirs first and
    // are remembered for the end of the method.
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
    bodySlots_.Remove(rb.handle);
    rb.handle = {};
    // This frees the record, so rec must not be read below. With the handle cleared too, Attach
    // finds no body and makes static ones.
    std::erase_if(bodies_, [rec](const auto& b) { return b.get() == rec; });
    for (ColliderRec* c : moved) Attach(*c);  // back to static colliders of their own
}

bool Box2DWorld::HasBody(const Rigidbody2D& rb) const {
    return RecOf(rb) != nullptr;
}
bool Box2DWorld::HasCollider(const Collider2D& col) const {
    return RecOf(col) != nullptr;
}

// A body the world holds no record of (see HasBody) reads as still and takes no motion.
Vec2 Box2DWorld::BodyPosition(const Rigidbody2D& rb) const {
    const BodyRec* rec = RecOf(rb);
    return rec ? V2(rec->body->GetPosition()) : Vec2{};
}
float Box2DWorld::BodyRotation(const Rigidbody2D& rb) const {
    const BodyRec* rec = RecOf(rb);
    return rec ? Degrees(rec->body->GetAngle()) : 0.0f;
}
Vec2 Box2DWorld::BodyVelocity(const Rigidbody2D& rb) const {
    const BodyRec* rec = RecOf(rb);
    return rec ? V2(rec->body->GetLinearVelocity()) : Vec2{};
}
// A velocity set while a MoveBody is pending is not lost: SyncBeforeStep saves it in ownVelocity
// and SyncAfterStep puts it back.
void Box2DWorld::SetBodyVelocity(Rigidbody2D& rb, Vec2 v) {
    if (BodyRec* rec = RecOf(rb)) rec->body->SetLinearVelocity(B2(v));
}
// Only notes the target. The next step turns it into a velocity, so of several calls before a step
// the last one counts.
void Box2DWorld::MoveBody(Rigidbody2D& rb, Vec2 target) {
    BodyRec* rec = RecOf(rb);
    if (!rec) return;
    rec->moving = true;
    rec->moveTarget = target;
}

// Takes effect at once and drops a pending move. Setting prev and curr together leaves nothing to
// blend, and going through Write records the new pose version, so the next SyncBeforeStep does not
// take this for a move by game code. The body's velocity is kept.
void Box2DWorld::TeleportBody(Rigidbody2D& rb, Vec2 at) {
    BodyRec* rec = RecOf(rb);
    if (!rec) return;
    rec->body->SetTransform(B2(at), rec->body->GetAngle());
    rec->body->SetAwake(true);
    rec->prev = rec->curr = at;
    rec->moving = false;
    Write(*rec, at, rec->body->GetAngle());
}

// The settings are plain fields that game code may change at any time, so they are compared before
// each step and only those that differ are passed on.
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
    // The simulation is flat: the object keeps its own depth, and with freezeRotation its own
    // rotation as well.
    o.SetPosition({at.x, at.y, now.z});
    if (!rec.rb->freezeRotation) o.SetRotation(Quat::FromEulerZ(Degrees(angle)));
    // The pose is read back after the write, not taken from the arguments: SyncBeforeStep compares
    // positions exactly, and a conversion through a parent could round them.
    const GameObject::WorldPose& pose = o.world();
    rec.written = pose.position;
    rec.writtenVersion = pose.version;
}

// --- colliders ---

void Box2DWorld::AddCollider(Collider2D& col) {
    if (RecOf(col)) return;
    auto rec = std::make_unique<ColliderRec>();
    rec->col = &col;
    rec->ref = Ref<Component>(&col);
    col.handle = colliderSlots_.Add(rec.get());
    Attach(*rec);
    colliders_.push_back(std::move(rec));
}

void Box2DWorld::RemoveCollider(Collider2D& col) {
    ColliderRec* rec = RecOf(col);
    if (!rec) return;
    Detach(*rec);
    colliderSlots_.Remove(col.handle);
    col.handle = {};
    std::erase_if(colliders_, [rec](const auto& c) { return c.get() == rec; });
}

// Expects a detached record. A rigid body that is disabled or not yet in the world counts as none,
// and the collider gets a static body of its own; AddBody attaches it again when the body arrives.
void Box2DWorld::Attach(ColliderRec& rec) {
    Collider2D& col = *rec.col;
    GameObject& o = col.gameObject();
    Rigidbody2D* rb = col.attachedRigidbody();
    if (const BodyRec* body = rb ? RecOf(*rb) : nullptr) {
        rec.body = body->body;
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

// Does nothing on a record already detached. Fixtures on an owned body go with that body, so only
// those on a shared one are destroyed singly.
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

// May run only while the world is unlocked, hence the calls just before and just after
// world_.Step.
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

// Compares the plain values first and gathers the geometry only when they all match. The
// comparison is exact, so even a tiny change of scale rebuilds the fixtures.
bool Box2DWorld::ShapeChanged(const ColliderRec& rec) const {
    const Collider2D& c = *rec.col;
    if (c.isTrigger != rec.isTrigger || c.offset != rec.offset || c.friction != rec.friction ||
        c.bounciness != rec.bounciness || c.density != rec.density ||
        c.gameObject().lossyScale() != rec.scale)
        return true;
    // Borrows a member buffer from a const method, so that the check made on each collider at
    // every step reuses its memory.
    auto& g = const_cast<Box2DWorld*>(this)->scratchGeometry_;
    Geometry(c, g);
    return g != rec.geometry;
}

void Box2DWorld::BuildFixtures(ColliderRec& rec) {
    for (b2Fixture* f : rec.fixtures) rec.body->DestroyFixture(f);
    rec.fixtures.clear();
    Collider2D& col = *rec.col;
    GameObject& o = col.gameObject();
    // The inputs are recorded before the size test below. A collider without size then reads as
    // unchanged and is tried again only when one of them changes, not at every step.
    rec.scale = o.lossyScale();
    rec.offset = col.offset;
    rec.isTrigger = col.isTrigger;
    rec.friction = col.friction;
    rec.bounciness = col.bounciness;
    rec.density = col.density;
    Geometry(col, rec.geometry);
    if (!col.HasArea()) {
        // One warning per world, however many colliders have no size.
        if (!warnedZero_) {
            warnedZero_ = true;
            engine_.log().Warning("Physics2D: the collider of " + o.Path() +
                                  " has no size; it is left out of the world.");
        }
        return;
    }
    // Fixtures live in the body's space: the object's own space, scaled.
    Vec2 s{rec.scale.x, rec.scale.y};
    // The offset is added before scaling: with p.x 0.5, offset 1 and scale 2 the result is 3. The
    // body's transform supplies position and rotation, so neither belongs here.
    auto local = [&](Vec2 p) {
        return Vec2{(p.x + col.offset.x) * s.x, (p.y + col.offset.y) * s.y};
    };
    b2FixtureDef def;
    def.isSensor = col.isTrigger;
    def.friction = col.friction;
    def.restitution = col.bounciness;
    def.density = col.density;
    // The record is held by a unique_ptr, so this address stays good while colliders_ grows. RecOf
    // reads it back in contact callbacks.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rec);
    auto add = [&](const b2Shape& shape) {
        // CreateFixture clones the shape, so a pointer to a caller's local is enough.
        def.shape = &shape;
        rec.fixtures.push_back(rec.body->CreateFixture(&def));
    };
    // Rescaled every physics step while an animal's squash plays: a convex shape is made from
    // kept buffers, without the heap.
    auto addPolygon = [&](std::vector<Vec2>& pts) {
        // A scale negative on one axis mirrors the points and turns their winding round; reversing
        // them gives the code below one direction to deal with.
        if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
        if (pts.size() <= b2_maxPolygonVertices && IsConvex(pts)) {
            bool solid = true;
            // Checks the fan around the first point: four corners give triangles 0-1-2 and 0-2-3.
            // One that is too thin sends the whole shape to triangulation.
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
            // Slivers are left out, so the fixtures may cover slightly less than the outline, or
            // nothing when all the triangles are thin.
            if (!Solid(t[0], t[1], t[2])) continue;
            b2PolygonShape shape;
            b2Vec2 v[3] = {B2(t[0]), B2(t[1]), B2(t[2])};
            shape.Set(v, 3);
            add(shape);
        }
    };
    // addPolygon may reverse its points in place, so it is given this scratch copy and never the
    // collider's own list.
    std::vector<Vec2>& pts = scratchPoints_;
    if (auto* box = dynamic_cast<const BoxCollider2D*>(&col)) {
        Vec2 h = box->size * 0.5f;
        pts.assign(
            {local({-h.x, -h.y}), local({h.x, -h.y}), local({h.x, h.y}), local({-h.x, h.y})});
        addPolygon(pts);
    } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&col)) {
        b2CircleShape shape;
        shape.m_p = B2(local({0, 0}));
        // A circle cannot become an ellipse, so the larger scale counts: radius 0.5 under scale
        // (2, -3) gives 1.5. CircleCollider2D::GetWorldShape uses the same rule.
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
            // The version also changes for a new scale or depth, which does not move the body, so
            // the transform is set only when position or angle differ.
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
        // Comes after the teleport check, so the way is measured from where the body now stands.
        // With 0.5 units to go and dt 0.02 the velocity is 25. It is set on the body like any
        // other, so contacts can still stop it short.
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
            // Without this the body would fly on at the speed that was meant for one step.
            rec.body->SetLinearVelocity(B2(rec.ownVelocity));
            rec.moving = false;
        }
        rec.prev = rec.curr;
        rec.prevAngle = rec.currAngle;
        rec.curr = V2(rec.body->GetPosition());
        rec.currAngle = rec.body->GetAngle();
        // Interpolated bodies are written by AfterFixedSteps instead, at a point between the last
        // two steps.
        if (rec.rb->interpolation == Rigidbody2D::Interpolation::None)
            Write(rec, rec.curr, rec.currAngle);
    }
}

void Box2DWorld::Step(Engine&, float dt) {
    // Written this way round to turn away NaN as well as zero and negative times; SyncBeforeStep
    // divides by dt.
    if (!(dt > 0)) return;
    world_.SetGravity(B2(gravity));
    SyncBeforeStep(dt);
    stepping_ = true;
    // The two counts are Box2D's velocity and position iterations.
    world_.Step(dt, 8, 3);
    stepping_ = false;
    FlushRemovals();
    SyncAfterStep();
    // Comes last, so handlers run with the world unlocked and may add, remove or move things.
    Deliver();
}

void Box2DWorld::AfterFixedSteps(Engine& engine) {
    float f = Clamp01(engine.time().fixedStepFraction);
    for (auto& b : bodies_) {
        BodyRec& rec = *b;
        if (rec.rb->interpolation != Rigidbody2D::Interpolation::Interpolate) continue;
        // With prev.x 2, curr.x 4 and f 0.25 the object is drawn at 2.5. Box2D does not wrap a
        // body's angle, so a plain blend never turns the long way round.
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

// Called from inside Box2D, where the world may be locked, so it only takes notes. It stores Refs
// because a record may be freed before Deliver runs. A fixture whose pointer Detach has cleared
// yields no record and its contact is skipped.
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
        // Handlers can cause new contacts, and adding to the list being walked would invalidate
        // the loop. What is left after the last round stays in contacts_ for the next step.
        std::swap(contacts_, delivering_);
        for (const ContactEvent& e : delivering_) {
            auto* a = static_cast<Collider2D*>(e.a.get());
            auto* b = static_cast<Collider2D*>(e.b.get());
            // Either collider may have gone since the contact was buffered; then neither side is
            // told.
            if (!a || !b) continue;
            for (int side = 0; side < 2; ++side) {
                Collider2D& self = side == 0 ? *a : *b;
                Collider2D& other = side == 0 ? *b : *a;
                // A handler called for the first side may have destroyed this one.
                if (self.IsDestroyed()) continue;
                const auto& comps = self.gameObject().components();
                // Goes by index and reads the size anew each time, since a handler may add
                // components and make the list reallocate.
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

}  // namespace farm
