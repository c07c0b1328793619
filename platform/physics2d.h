#pragma once
// 2D physics as components see it: rigid bodies, colliders (box, circle, polygon; solid or
// trigger; on the physics layer of their object), and the queries of the physics world.
//
// Layers: an object's `layer` (0..31) is its collider's physics layer; a layer mask has bit
// `1 << layer` set for every layer it takes. Queries see triggers as well as solid colliders.
//
// The step: the physics world steps once after the FixedUpdate hooks of every fixed step. Within
// the step no game code runs: contacts and trigger overlaps are buffered and delivered to the
// ContactHandler2D components of both objects after it; bodies and colliders removed while the
// world is locked leave it after the step. Transforms set by game code between steps are
// teleports the world picks up before its next step.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/game_object.h"

namespace farm {

/// Bit mask of physics layers.
using LayerMask = uint32_t;
inline constexpr LayerMask LayerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : 0;
}
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

class Collider2D;

/// Where the physics world keeps a body's or a collider's record: a slot and the slot's
/// generation, which changes when the record leaves, so a handle kept past a removal reaches
/// nothing rather than whatever took the slot next.
struct PhysicsHandle {
    uint32_t slot = 0;  ///< from 1; 0: not in the world
    uint32_t generation = 0;
    explicit operator bool() const { return slot != 0; }
    bool operator==(const PhysicsHandle&) const = default;
};

/// World-space axis-aligned bounds of a collider: centre and half extents.
struct Bounds2D {
    Vec2 center;
    Vec2 extents;
    Vec2 min() const { return center - extents; }
    Vec2 max() const { return center + extents; }
};

/// A 2D rigid body. Without one, a collider is static and follows its object's transform.
class Rigidbody2D : public Component {
  public:
    static constexpr const char* kTypeName = "Rigidbody2D";
    static void Declare(Declaration<Rigidbody2D>& d);
    enum class BodyType { Dynamic, Kinematic, Static };
    enum class Interpolation { None, Interpolate };

    BodyType bodyType = BodyType::Dynamic;
    float gravityScale = 1;
    bool freezeRotation = false;
    /// Drawn position blended between the last two steps by the frame's fixed-step fraction.
    Interpolation interpolation = Interpolation::None;
    float linearDamping = 0;

    /// The body's position in the physics world (the last step's, or a teleport since).
    Vec2 position() const;
    float rotation() const;  ///< degrees
    Vec2 velocity() const;
    void SetVelocity(Vec2 v);
    /// Moves the body toward `target` during the next step: a dynamic body gets the velocity
    /// that reaches it in one step, so solid colliders still stop it; a kinematic body moves
    /// through everything. The body's own velocity comes back after the step.
    void MovePosition(Vec2 target);
    /// Puts the body at once (no sweep, no interpolation from the old place).
    void SetPosition(Vec2 at);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// The physics world's handle (engine side); empty while the body is not in the world.
    PhysicsHandle handle;
};

/// A collider shape on its object. Size, offset and shape are read in the object's space and
/// scaled by its world scale; a change is picked up before the next step.
class Collider2D : public Component {
  public:
    /// Every kind of collider shows the same values.
    static void Declare(Declaration<Collider2D>& d);
    bool isTrigger = false;
    Vec2 offset;
    float friction = 0.4f;
    float bounciness = 0;
    float density = 1;

    /// World bounds from the current transform (valid before any step).
    Bounds2D bounds() const;
    /// The point of this collider nearest to `point`; `point` itself when it lies inside.
    Vec2 ClosestPoint(Vec2 point) const;
    bool OverlapPoint(Vec2 point) const;
    /// The body the collider moves with: on its own object, else none (static).
    Rigidbody2D* attachedRigidbody() const;
    /// False for a shape of no size, which is left out of the world.
    virtual bool HasArea() const = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    PhysicsHandle handle;  ///< the physics world's handle; empty while not in the world

    /// The shape's outline in world space: polygons as points, circles as centre and radius.
    struct WorldShape {
        enum class Kind { Polygon, Circle } kind = Kind::Polygon;
        std::vector<Vec2> points;
        Vec2 center;
        float radius = 0;
    };
    virtual void GetWorldShape(WorldShape& out) const = 0;

  protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o)
        : Component(o),
          isTrigger(o.isTrigger),
          offset(o.offset),
          friction(o.friction),
          bounciness(o.bounciness),
          density(o.density) {}
};

class BoxCollider2D : public Collider2D {
  public:
    static constexpr const char* kTypeName = "BoxCollider2D";
    Vec2 size{1, 1};
    bool HasArea() const override;
    void GetWorldShape(WorldShape& out) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    static constexpr const char* kTypeName = "CircleCollider2D";
    float radius = 0.5f;
    bool HasArea() const override;
    void GetWorldShape(WorldShape& out) const override;
};

/// A simple polygon (convex or not, either winding) in the object's space.
class PolygonCollider2D : public Collider2D {
  public:
    static constexpr const char* kTypeName = "PolygonCollider2D";
    std::vector<Vec2> points;
    bool HasArea() const override;
    void GetWorldShape(WorldShape& out) const override;
};

/// Result of Physics2D::Distance: `distance` is negative while the two overlap (by the depth).
struct ColliderDistance2D {
    bool isValid = false;
    float distance = 0;
    Vec2 pointA, pointB;  ///< nearest points (overlapping: the deepest points)
    Vec2 normal;          ///< from A toward B
};

/// Components that want contact and trigger events implement this; both objects of a contact
/// hear about it, after the step that found it.
class ContactHandler2D {
  public:
    virtual ~ContactHandler2D() = default;
    virtual void OnCollisionEnter2D(Collider2D& /*other*/) {}
    virtual void OnCollisionExit2D(Collider2D& /*other*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
};

/// The physics world of an engine. Queries fill the caller's array and allocate nothing.
class Physics2D {
  public:
    virtual ~Physics2D() = default;
    /// The world of `engine`, joined to its frame loop on first use.
    static Physics2D& Of(Engine& engine);

    Vec2 gravity{0, -9.81f};

    /// Colliders on `mask` containing `point`, up to results.size(); returns the count.
    virtual int OverlapPoint(Vec2 point, LayerMask mask, std::span<Collider2D*> results) = 0;
    /// Colliders on `mask` overlapping the circle, up to results.size(); returns the count.
    virtual int OverlapCircle(Vec2 center, float radius, LayerMask mask,
                              std::span<Collider2D*> results) = 0;
    /// The first collider on `mask` containing `point`, or nullptr.
    Collider2D* OverlapPoint(Vec2 point, LayerMask mask) {
        Collider2D* hit = nullptr;
        return OverlapPoint(point, mask, std::span<Collider2D*>(&hit, 1)) > 0 ? hit : nullptr;
    }
    /// Signed distance between two colliders in the world (invalid when either is not in it).
    virtual ColliderDistance2D Distance(const Collider2D& a, const Collider2D& b) = 0;
    /// True while the world steps (no game code runs then).
    virtual bool IsStepping() const = 0;
    /// Steps the world by `dt` now (the frame loop does this after each fixed step).
    virtual void Step(Engine& engine, float dt) = 0;
};

}  // namespace farm
