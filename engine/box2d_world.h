#pragma once
// The physics world on Box2D: one b2Body per rigid body, one static b2Body per collider without
// one, fixtures per collider (a concave or large polygon as several triangles). Only the
// engine's box2d_* files see Box2D.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/slot_table.h"
#include "platform/engine.h"
#include "platform/handle.h"
#include "platform/physics2d.h"

namespace farm {

class Box2DWorld final : public Physics2D, public EngineSystem, private b2ContactListener {
  public:
    explicit Box2DWorld(Engine& engine);
    ~Box2DWorld() override;

    // --- Physics2D ---
    int OverlapPoint(Vec2 point, LayerMask mask, std::span<Collider2D*> results) override;
    int OverlapCircle(Vec2 center, float radius, LayerMask mask,
                      std::span<Collider2D*> results) override;
    using Physics2D::OverlapPoint;
    ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b) override;
    bool IsStepping() const override { return stepping_; }
    void Step(Engine& engine, float dt) override;

    // --- frame loop ---
    void FixedStep(Engine& engine, float dt) override { Step(engine, dt); }
    void AfterFixedSteps(Engine& engine) override;
    void Quit(Engine& engine) override;

    // --- components ---
    // A component's handle reaches its record only while the record is in its slot and is the
    // component's own: a stale handle, or one copied into a clone, reads as not in the world.
    bool HasBody(const Rigidbody2D& rb) const;
    bool HasCollider(const Collider2D& col) const;
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& col);
    void RemoveCollider(Collider2D& col);
    bool ColliderContains(const Collider2D& col, Vec2 point) const;
    /// False when the collider is not in the world.
    bool ColliderClosestPoint(const Collider2D& col, Vec2 point, Vec2& out) const;
    Vec2 BodyPosition(const Rigidbody2D& rb) const;
    float BodyRotation(const Rigidbody2D& rb) const;
    Vec2 BodyVelocity(const Rigidbody2D& rb) const;
    void SetBodyVelocity(Rigidbody2D& rb, Vec2 v);
    void MoveBody(Rigidbody2D& rb, Vec2 target);
    void TeleportBody(Rigidbody2D& rb, Vec2 at);

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }
    /// Bodies moved by game code (not by the world) that the world followed, since it was made.
    uint64_t teleportsSeen() const { return teleportsSeen_; }

    struct ColliderRec {
        Collider2D* col = nullptr;
        Ref<Component> ref;  // for contacts delivered after the collider may have gone
        b2Body* body = nullptr;
        bool ownsBody = false;
        uint64_t poseVersion = 0;  // of the object's pose the static body was last put at
        std::vector<b2Fixture*> fixtures;
        // What the fixtures were built from; a change rebuilds them.
        Vec3 scale;
        Vec2 offset;
        std::vector<Vec2> geometry;
        bool isTrigger = false;
        float friction = 0, bounciness = 0, density = 0;
    };
    struct BodyRec {
        Rigidbody2D* rb = nullptr;
        b2Body* body = nullptr;
        Vec2 prev, curr;  // positions after the last two steps
        float prevAngle = 0, currAngle = 0;
        Vec3 written;  // the transform position last written by the world
        // The object's pose version right after that write: any other write (to the object or
        // a parent) changes it, so a still object costs no comparison.
        uint64_t writtenVersion = 0;
        bool moving = false;
        Vec2 moveTarget;
        Vec2 ownVelocity;  // restored after a step that moved the body toward a target
    };

  private:
    struct ContactEvent {
        Ref<Component> a, b;
        bool begin = false;
        bool trigger = false;
    };

    static ColliderRec* RecOf(const b2Fixture* f) {
        return reinterpret_cast<ColliderRec*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
    }
    ColliderRec* RecOf(const Collider2D& c) const {
        ColliderRec* rec = colliderSlots_.Find(c.handle);
        return rec && rec->col == &c ? rec : nullptr;
    }
    BodyRec* RecOf(const Rigidbody2D& r) const {
        BodyRec* rec = bodySlots_.Find(r.handle);
        return rec && rec->rb == &r ? rec : nullptr;
    }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void Buffer(b2Contact* contact, bool begin);
    void Deliver();

    void Attach(ColliderRec& rec);
    void Detach(ColliderRec& rec);
    void BuildFixtures(ColliderRec& rec);
    void Geometry(const Collider2D& col, std::vector<Vec2>& out) const;
    bool ShapeChanged(const ColliderRec& rec) const;
    void SyncBeforeStep(float dt);
    void SyncAfterStep();
    void Write(BodyRec& rec, Vec2 at, float angle);
    void ApplySettings(BodyRec& rec);
    void FlushRemovals();

    Engine& engine_;
    b2World world_;
    std::vector<std::unique_ptr<BodyRec>> bodies_;
    std::vector<std::unique_ptr<ColliderRec>> colliders_;
    SlotTable<BodyRec> bodySlots_;
    SlotTable<ColliderRec> colliderSlots_;
    std::vector<b2Body*> deadBodies_;  // removed while the world was locked
    std::vector<ContactEvent> contacts_, delivering_;
    std::vector<Vec2> scratchGeometry_;
    std::vector<Vec2> scratchPoints_;  // a shape's corners while its fixtures are made
    uint64_t teleportsSeen_ = 0;
    bool stepping_ = false;
    bool warnedZero_ = false;
};

/// The engine's Box2D world (made and joined to the frame loop on first use).
Box2DWorld& Box2DWorldOf(Engine& engine);

}  // namespace farm
