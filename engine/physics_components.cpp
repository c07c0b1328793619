// The physics components' side: each asks the engine's world, and reads as outside it while
// its handle does not reach a record of its own.
#include <algorithm>
#include <string>

#include "engine/box2d_world.h"
#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

namespace {
// The engine's world when it holds a record of this very body.
Box2DWorld* WorldHolding(const Rigidbody2D& rb) {
    if (!rb.handle) return nullptr;
    Box2DWorld& world = Box2DWorldOf(rb.engine());
    return world.HasBody(rb) ? &world : nullptr;
}
}  // namespace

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
    if (const Box2DWorld* world = WorldHolding(*this)) return world->BodyPosition(*this);
    return gameObject().position().xy();
}
float Rigidbody2D::rotation() const {
    if (const Box2DWorld* world = WorldHolding(*this)) return world->BodyRotation(*this);
    return gameObject().rotation().EulerZ();
}
Vec2 Rigidbody2D::velocity() const {
    const Box2DWorld* world = WorldHolding(*this);
    return world ? world->BodyVelocity(*this) : Vec2{};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
    if (Box2DWorld* world = WorldHolding(*this)) world->SetBodyVelocity(*this, v);
}
void Rigidbody2D::MovePosition(Vec2 target) {
    if (Box2DWorld* world = WorldHolding(*this))
        world->MoveBody(*this, target);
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
    if (Box2DWorld* world = WorldHolding(*this)) {
        world->TeleportBody(*this, at);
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
