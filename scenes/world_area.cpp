#include "platform/engine.h"
#include "platform/render.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/ui_build.h"

namespace farm {

namespace {
// The ground tile's side in world units: its 1024 pixels are about one to a screen pixel in a
// 720-pixel-high window, and the tile is wider than the view, so its repeats hardly show.
constexpr float kTile = 16;
}  // namespace

void BuildWorldGround(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& world = engine.CreateObject("World");
    GameObject& ground = engine.CreateObject("Ground", &world);
    // Tiles over the farm's square; the picture repeats without a seam.
    const int across = static_cast<int>(2 * farm_layout::kHalfExtent / kTile);
    for (int row = 0; row < across; ++row)
        for (int column = 0; column < across; ++column) {
            GameObject& tile =
                engine.CreateObject("Tile" + std::to_string(row * across + column + 1), &ground);
            tile.SetLocalPosition(Vec3(Vec2{-farm_layout::kHalfExtent + (column + 0.5f) * kTile,
                                            -farm_layout::kHalfExtent + (row + 0.5f) * kTile}));
            auto& renderer = tile.AddComponent<SpriteRenderer>();
            renderer.sprite = Art(engine, "ground");
            renderer.drawSize = {kTile, kTile};
            renderer.sortingLayer = "Ground";  // under everything that stands on the farm
            renderer.sortingOrder = -1000;
        }
}

}  // namespace farm
