// The farm to walk: walkable ground, what blocks it (fences, the house, the pond, trees), where a
// dragged object may be put down, the draggable signpost, the camera following the player inside
// the farm's bounds, and the on-screen joystick. Runs after BuildFarmObjects (the player exists).
#include <array>
#include <string>

#include "platform/engine.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/areas.h"
#include "scenes/farm_layout.h"
#include "scenes/ui_build.h"
#include "world/camera_follow_clamp_2d.h"
#include "world/drag_to_move_2d.h"
#include "world/player_move_2d.h"
#include "world/show_on_touch_screen.h"
#include "world/world_layers.h"
#include "world/y_sort.h"

namespace farm {

namespace {

namespace layers = world_layers;
namespace L = farm_layout;

// The fence stands half a unit inside the farm's edge; the yard is walkable up to it.
constexpr float kFenceLine = L::kHalfExtent - 0.5f;
constexpr float kFenceThickness = 0.4f;
constexpr float kYardHalf = kFenceLine - kFenceThickness / 2;

struct Box {
    const char* name;
    Vec2 at, size;
};

GameObject& Child(Engine& engine, GameObject& parent, const std::string& name, Vec2 at,
                  int layer = layers::kDefault) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.SetLocalPosition(Vec3(at));
    o.layer = layer;
    return o;
}

SpriteRenderer& Picture(GameObject& o, const char* sprite, Vec2 size, Vec2 at = {},
                        const char* sortingLayer = "Default") {
    GameObject& child = o.engine().CreateObject("Sprite", &o);
    child.SetLocalPosition(Vec3(at));
    auto& r = child.AddComponent<SpriteRenderer>();
    r.sprite = Art(o.engine(), sprite);
    r.drawSize = size;
    r.sortingLayer = sortingLayer;
    return r;
}

BoxCollider2D& AddBox(GameObject& o, Vec2 size, bool trigger = false) {
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

/// Depth sorting by the object's base (its position), for something that stands.
void SortByBase(SpriteRenderer& r, GameObject& base) {
    auto& sort = r.gameObject().AddComponent<YSort>();
    sort.sr = &r;
    sort.pivot = &base;
}

void BuildWalkAreas(Engine& engine, GameObject& world) {
    GameObject& areas = Child(engine, world, "WalkAreas", {});
    GameObject& yard = Child(engine, areas, "Yard", {}, layers::kWalkable);
    AddBox(yard, {2 * kYardHalf, 2 * kYardHalf}, true);
    yard.AddComponent<WalkArea2D>();
    // Paths drawn on the ground, each walkable in its own right.
    const Box paths[] = {
        {"PathToShop", {-5, -2}, {6, 1}},
        {"PathToTrader", {5, -2}, {6, 1}},
        {"PathToBarn", {6.5f, 5.5f}, {1, 6}},
        {"PathToHouse", {-9, 6}, {1, 3}},
    };
    for (const Box& p : paths) {
        GameObject& path = Child(engine, areas, p.name, p.at, layers::kWalkable);
        AddBox(path, p.size, true);
        path.AddComponent<WalkArea2D>().priority = 1;
        Picture(path, "path", p.size, {}, "Ground");
    }
}

void BuildFences(Engine& engine, GameObject& world) {
    GameObject& fences = Child(engine, world, "Fences", {});
    const float len = 2 * kFenceLine + kFenceThickness;
    const Box sides[] = {
        {"North", {0, kFenceLine}, {len, kFenceThickness}},
        {"South", {0, -kFenceLine}, {len, kFenceThickness}},
        {"West", {-kFenceLine, 0}, {kFenceThickness, len}},
        {"East", {kFenceLine, 0}, {kFenceThickness, len}},
    };
    for (const Box& s : sides) {
        GameObject& fence = Child(engine, fences, s.name, s.at, layers::kObstacle);
        AddBox(fence, s.size);
        bool horizontal = s.size.x > s.size.y;
        Picture(fence, horizontal ? "fence" : "fence_v",
                horizontal ? Vec2{s.size.x, 0.9f} : Vec2{0.5f, s.size.y},
                {0, horizontal ? 0.3f : 0});
    }
}

void BuildScenery(Engine& engine, GameObject& world) {
    // The house: walked around, not used.
    GameObject& house = Child(engine, world, "House", L::kHouse, layers::kObstacle);
    AddBox(house, {4.0f, 2.0f});
    SortByBase(Picture(house, "house", {4.4f, 4.2f}, {0, 1.1f}), house);

    // The pond: an oval outline that blocks walking and dropping.
    GameObject& pond = Child(engine, world, "Pond", L::kPond, layers::kObstacle);
    auto& outline = pond.AddComponent<PolygonCollider2D>();
    for (int i = 0; i < 12; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / 12;
        outline.points.push_back({2.2f * std::cos(a), 1.4f * std::sin(a)});
    }
    Picture(pond, "pond", {4.8f, 3.2f}, {}, "Ground");

    // Trees along the north fence and by the pond, each blocking at its trunk.
    const std::array<Vec2, 6> trees = {
        {{-13, 13}, {-4, 13.2f}, {0.5f, 13}, {13, 13.2f}, {-13.5f, -6}, {13.5f, -12}}};
    GameObject& grove = Child(engine, world, "Trees", {});
    for (size_t i = 0; i < trees.size(); ++i) {
        GameObject& tree =
            Child(engine, grove, "Tree" + std::to_string(i + 1), trees[i], layers::kObstacle);
        AddBox(tree, {0.6f, 0.4f});
        SortByBase(Picture(tree, "tree", {2.4f, 2.8f}, {0, 1.2f}), tree);
    }
}

// Where a dragged object may go: anywhere on the yard; never on the plots, the buildings, the
// pond or the fences (the obstacles' own colliders are on the blocking mask too).
void BuildDropAreas(Engine& engine, GameObject& world) {
    GameObject& areas = Child(engine, world, "DropAreas", {});
    GameObject& yard = Child(engine, areas, "Yard", {}, layers::kDropArea);
    AddBox(yard, {2 * kYardHalf, 2 * kYardHalf}, true);
    GameObject& plots = Child(engine, areas, "PlotField", {0, -8}, layers::kNoDrop);
    AddBox(plots, {4 * 3.0f + 0.6f, 2 * 3.0f + 0.6f}, true);
}

// A signpost the player can drag around the yard: the farm's test piece for dragging.
void BuildSignpost(Engine& engine, GameObject& world) {
    GameObject& sign = Child(engine, world, "Signpost", {-3, 1}, layers::kDraggable);
    sign.SetActive(false);  // the drag reads its collider on creation
    AddBox(sign, {1.0f, 1.2f}, true).offset = {0, 0.5f};
    SortByBase(Picture(sign, "sign", {1.1f, 1.3f}, {0, 0.55f}), sign);
    auto& drag = sign.AddComponent<DragToMove2D>();
    drag.validDropMask = layers::kDropAreaMask;
    drag.blockedDropMask = layers::kNoDropMask;
    drag.dropCheckRadius = 0.3f;
    sign.SetActive(true);
}

void BuildCameraFollow(MainSceneContext& scene, GameObject& world) {
    Engine& engine = scene.engine;
    GameObject* cameraObject = engine.Find("Main Camera");
    GameObject* player = engine.Find(L::kPlayerPath);
    if (!cameraObject || !player) {
        engine.log().Warning("Farm: no camera or player; the camera stays put.");
        return;
    }
    // The farm's bounds as one renderer with nothing to draw: the tiles are four.
    GameObject& boundsObject = Child(engine, world, "Bounds", {});
    auto& bounds = boundsObject.AddComponent<SpriteRenderer>();
    bounds.drawSize = {2 * L::kHalfExtent, 2 * L::kHalfExtent};

    cameraObject->SetActive(false);  // the follow takes its default target on creation
    auto& follow = cameraObject->AddComponent<CameraFollowClamp2D>();
    follow.target = player;
    follow.boundsRenderer = &bounds;
    cameraObject->SetActive(true);
    follow.SnapToCurrentTarget();

    // Behind the farm: grass that fills a view wider than the farm (a very wide window).
    GameObject& backdrop = engine.CreateObject("Backdrop", cameraObject);
    backdrop.SetLocalPosition({0, 0, 10});
    auto& r = backdrop.AddComponent<SpriteRenderer>();
    r.sprite = Art(engine, "ground");
    r.drawSize = {1, 1};
    r.sortingLayer = "Backdrop";
    backdrop.AddComponent<FitRendererToCameraCover>();
}

// The stick in the bottom left corner, shown on touch screens; keys, a controller and a mouse
// held on the ground always work.
void BuildJoystick(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject& holder = MakeUi(engine, "TouchControls", *scene.canvas, UiBox::Full());
    GameObject& pad =
        MakeUi(engine, "Joystick", holder, UiBox::Pinned({0, 0}, {70, 70}, {300, 300}));
    AddImage(pad, "joystick_base");
    GameObject& knob = MakeUi(engine, "Knob", pad, UiBox::Pinned({0.5f, 0.5f}, {}, {130, 130}));
    AddImage(knob, "joystick_knob").raycastTarget = false;
    auto& stick = pad.AddComponent<Joystick>();
    stick.handle = knob.GetComponent<RectTransform>();
    stick.deadZone = 0.05f;
    holder.AddComponent<ShowOnTouchScreen>().target = &pad;
    if (GameObject* player = engine.Find(L::kPlayerPath))
        if (auto* move = player->GetComponent<PlayerMove2D>()) {
            move->joystick = &stick;
            auto& walk = player->AddComponent<PointerWalk2D>();
            walk.draggableMask = LayerBit(layers::kDraggable);
            move->pointerWalk = &walk;
        }
}

}  // namespace

void BuildWalkableGround(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    SortingLayers& sorting = engine.Get<SortingLayers>();
    sorting.Define("Backdrop", -20);
    sorting.Define("Ground", -10);
    GameObject* world = engine.Find(L::kWorldPath);
    if (!world) world = &engine.CreateObject(L::kWorldPath);
    BuildWalkAreas(engine, *world);
    BuildFences(engine, *world);
    BuildScenery(engine, *world);
    BuildDropAreas(engine, *world);
    BuildSignpost(engine, *world);
    BuildCameraFollow(scene, *world);
    BuildJoystick(scene);
}

}  // namespace farm
