#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/render.h"

namespace farm {

// --- Material ---

// A hash rather than a table of names: no shared state, and the same id in every run.
int Material::PropertyToID(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return static_cast<int>(h);
}

// --- SpriteRenderer ---

void SpriteRenderer::Declare(Declaration<SpriteRenderer>& d) {
    d.Dump("sprite", [](const SpriteRenderer& r, Json& v) { v = r.sprite ? r.sprite->name : ""; });
    d.Dump("flipX", &SpriteRenderer::flipX);
    d.Dump("sortingOrder", &SpriteRenderer::sortingOrder);
}

// The drawn quad is laid out around the sprite's pivot, scaled (mirroring included) and turned
// with the object; the bounds are the axis-aligned box around its four corners.
Rect SpriteRenderer::WorldBounds() const {
    const GameObject& o = gameObject();
    Vec3 at = o.position();
    Vec2 size = drawSize.x > 0 && drawSize.y > 0 ? drawSize
                : sprite                         ? sprite->worldSize()
                                                 : Vec2{0, 0};
    Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
    Vec3 scale = o.lossyScale();
    Quat turn = o.rotation();
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (Vec2 corner : {Vec2{0, 0}, Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}}) {
        Vec3 local{(corner.x - pivot.x) * size.x * scale.x, (corner.y - pivot.y) * size.y * scale.y,
                   0};
        Vec3 p = turn.Rotate(local) + at;
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- Camera ---
// Orthographic and axis-aligned: the camera object's position is the centre of the view.

float Camera::aspect() const {
    const Screen& s = engine().Get<Screen>();
    return s.width > 0 && s.height > 0 ? static_cast<float>(s.width) / s.height : 1.0f;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    const Screen& s = engine().Get<Screen>();
    Vec3 centre = gameObject().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    float u = s.width > 0 ? screen.x / s.width : 0.5f;
    float v = s.height > 0 ? screen.y / s.height : 0.5f;
    return {centre.x + (2 * u - 1) * halfW, centre.y + (2 * v - 1) * halfH, centre.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Screen& s = engine().Get<Screen>();
    Vec3 centre = gameObject().position();
    float halfH = orthographicSize, halfW = orthographicSize * aspect();
    float u = halfW != 0 ? (world.x - centre.x) / (2 * halfW) + 0.5f : 0.5f;
    float v = halfH != 0 ? (world.y - centre.y) / (2 * halfH) + 0.5f : 0.5f;
    return {u * s.width, v * s.height, world.z - centre.z};
}

// The enabled cameras as the engine lists them: the first in scene order tagged "MainCamera",
// else the first in scene order.
Camera* Camera::Main(Engine& engine) {
    Camera* tagged = nullptr;
    Camera* any = nullptr;
    uint64_t taggedAt = 0, anyAt = 0;
    for (Camera* c : engine.Enabled<Camera>()) {
        const uint64_t at = engine.SceneIndex(c->gameObject());
        if (!any || at < anyAt) {
            any = c;
            anyAt = at;
        }
        if (c->gameObject().tag == "MainCamera" && (!tagged || at < taggedAt)) {
            tagged = c;
            taggedAt = at;
        }
    }
    return tagged ? tagged : any;
}

}  // namespace farm
