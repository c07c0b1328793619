// Flowers around the yard and a sun ornament by the path: pictures with no collider, kept off the
// plots, the pen, the paths and the buildings. The effects area makes them pulse and turn.
#include <array>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/ui_build.h"
#include "world/y_sort.h"

namespace farm {

namespace {

constexpr Vec2 kFlowerSize{0.5f, 0.75f};
constexpr Vec2 kSunSize{1.4f, 1.4f};
constexpr Vec2 kSunAt{-6.5f, 1.0f};  // in sight under the top bar at the start

constexpr std::array<Vec2, 16> kFlowers = {{{-8.2f, 3.4f},
                                            {6.3f, 1.0f},
                                            {-2.2f, -3.6f},
                                            {2.7f, -3.9f},
                                            {-7.4f, -5.4f},
                                            {7.6f, -5.0f},
                                            {-12.2f, 2.8f},
                                            {12.4f, 3.4f},
                                            {-1.6f, 7.6f},
                                            {1.4f, 8.2f},
                                            {-12.6f, -8.4f},
                                            {11.8f, -8.8f},
                                            {-6.2f, -13.2f},
                                            {6.4f, -13.0f},
                                            {-1.2f, 11.4f},
                                            {7.2f, 5.6f}}};

/// A picture on a child "Sprite" (what the effects move), its foot at the object's position.
void Decoration(Engine& engine, GameObject& parent, const std::string& name, Vec2 at,
                const char* sprite, Vec2 size) {
    GameObject& object = engine.CreateObject(name, &parent);
    object.SetLocalPosition(Vec3(at));
    GameObject& picture = engine.CreateObject("Sprite", &object);
    picture.SetLocalPosition(Vec3(Vec2{0, size.y / 2}));
    auto& renderer = picture.AddComponent<SpriteRenderer>();
    renderer.sprite = Art(engine, sprite);
    renderer.drawSize = size;
    auto& sort = picture.AddComponent<YSort>();
    sort.sr = &renderer;
    sort.pivot = &object;
}

}  // namespace

void BuildDecorations(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject* world = engine.Find(farm_layout::kWorldPath);
    if (!world) return;
    GameObject& decor = engine.CreateObject("Decor", world);
    for (size_t i = 0; i < kFlowers.size(); ++i)
        Decoration(engine, decor, "Flower" + std::to_string(i + 1), kFlowers[i], "flower",
                   kFlowerSize);
    Decoration(engine, decor, "Sun", kSunAt, "sun", kSunSize);
}

}  // namespace farm
