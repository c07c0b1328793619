#include "platform/render.h"
#include "scenes/areas.h"
#include "scenes/ui_build.h"

namespace farm {

namespace {
// The farm's extent in world units, square like the ground tile: well beyond the 17.8 × 10 view
// of an orthographic size of 5 on a 16:9 screen, so the camera can follow the player around.
constexpr Vec2 kGroundSize{32, 32};
}  // namespace

void BuildWorldGround(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& world = engine.CreateObject("World");
    GameObject& ground = engine.CreateObject("Ground", &world);
    auto& renderer = ground.AddComponent<SpriteRenderer>();
    renderer.sprite = Art(engine, "ground");
    renderer.drawSize = kGroundSize;
    renderer.sortingOrder = -1000;  // under everything that stands on the farm
}

}  // namespace farm
