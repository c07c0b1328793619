/*
 * Runs the camera follower, the depth sorter, the background fitter and the drag component inside
 * a test engine, and compares positions, scales and sorting orders with values worked out by hand.
 * Fixtures build their objects switched off where a component needs its references and settings in
 * place, then activate them. Time moves only through Frames, so a change made by an update shows
 * after a frame, while direct calls such as SnapToCurrentTarget and Fit act at once. The drag
 * tests send pointer events in screen pixels and check the result in world units.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input_system.h"
#include "engine_fixture.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "world/camera_follow_clamp_2d.h"
#include "world/drag_to_move_2d.h"
#include "world/y_sort.h"

namespace farm::test {
namespace {

// --- CameraFollowClamp2D ---

// A camera of orthographic size 5 on the 1280 × 720 screen (view 17.78 × 10) over a 40 × 30
// ground centred at the origin.
class CameraTest : public EngineTest {
  protected:
    CameraTest() {
        GameObject& groundObject = engine().CreateObject("Ground");
        ground = &groundObject.AddComponent<SpriteRenderer>();
        ground->drawSize = {40, 30};
        target = &engine().CreateObject("Target");
        GameObject& camObject = engine().CreateObject("Camera");
        // Kept inactive so that the follower starts only in Begin, once its target and bounds are
        // set and the test has made its own changes.
        camObject.SetActive(false);
        camObject.tag = "MainCamera";
        camera = &camObject.AddComponent<Camera>();
        // Starts with the wrong projection so that the first test can see the follower change it.
        camera->orthographic = false;
        follow = &camObject.AddComponent<CameraFollowClamp2D>();
        follow->target = target;
        follow->boundsRenderer = ground;
    }
    void Begin() { follow->gameObject().SetActive(true); }
    Vec3 At() { return follow->gameObject().position(); }
    // Half the visible width: 5 × 1280 / 720 is about 8.89. The camera's centre has to keep this
    // distance from the left and right edges of the bounds.
    float halfWidth() { return 5 * camera->aspect(); }

    SpriteRenderer* ground = nullptr;
    GameObject* target = nullptr;
    Camera* camera = nullptr;
    CameraFollowClamp2D* follow = nullptr;
};

TEST_F(CameraTest, FollowsByTheSmoothingFactorOfTheFrame) {
    Begin();
    EXPECT_TRUE(camera->orthographic) << "switched to orthographic on creation";
    target->SetLocalPosition({4, 3, 0});
    // The camera starts at the origin and moves by 1 - exp(-smooth × dt) of the way. One frame of
    // 0.1 s gives 1 - exp(-1), about 0.632, so x becomes about 2.53 and z about -6.32 on its way
    // to -10.
    Frames(1, 0.1);
    Vec3 at = At();
    float t = 1 - std::exp(-1.0f);
    EXPECT_NEAR(at.x, 4 * t, 1e-4f);
    EXPECT_NEAR(at.y, 3 * t, 1e-4f);
    EXPECT_NEAR(at.z, -10 * t, 1e-4f) << "z is not clamped";

    // With 0 the factor is 1 - exp(0) = 0, so the position can be compared exactly even after five
    // frames.
    follow->smooth = 0;
    target->SetLocalPosition({-4, -3, 0});
    Frames(5, 0.1);
    EXPECT_EQ(At(), at) << "smooth 0 never moves";
}

TEST_F(CameraTest, TheViewStaysInsideThePaddedBounds) {
    Begin();
    struct Case {
        // The bounds reach 20 and 15 from the centre and padding adds to that, so x stops at 20 -
        // 8.89 = 11.11, or at 13.11 with padding 2. Padding of -11 leaves 4 above and below, less
        // than the view's 5, so that axis is centred on the ground.
        Vec2 target, padding, expected;
    } cases[] = {
        {{0, 0}, {0, 0}, {0, 0}},
        {{100, 100}, {0, 0}, {20 - halfWidth(), 15 - 5}},
        {{-100, -100}, {0, 0}, {-20 + halfWidth(), -15 + 5}},
        {{100, 100}, {2, 1}, {22 - halfWidth(), 16 - 5}},
        {{100, 100}, {0, -11}, {20 - halfWidth(), 0}},  // 8 high: narrower than the view
        {{100, 100}, {-21, -16}, {0, 0}},               // beyond the extent: a point
    };
    for (const Case& c : cases) {
        target->SetLocalPosition(Vec3(c.target));
        follow->boundsPadding = c.padding;
        // Snapping puts the camera at its final place without a frame and sets z to -10, so the
        // cases don't depend on the smoothing or on one another.
        follow->SnapToCurrentTarget();
        EXPECT_NEAR(At().x, c.expected.x, 1e-4f) << c.target.x << " pad " << c.padding.x;
        EXPECT_NEAR(At().y, c.expected.y, 1e-4f) << c.target.y << " pad " << c.padding.y;
        EXPECT_NEAR(At().z, -10, 1e-4f);
    }
}

TEST_F(CameraTest, WithoutTargetOrBoundsTheCameraStays) {
    // Only the bounds are missing; the target is still set. That alone must hold the camera in
    // place, both while frames run and on a direct snap.
    follow->boundsRenderer = nullptr;
    Begin();
    follow->gameObject().SetLocalPosition({1, 2, -10});
    target->SetLocalPosition({5, 5, 0});
    Frames(3, 0.1);
    follow->SnapToCurrentTarget();
    EXPECT_EQ(At(), Vec3(1, 2, -10));
}

TEST_F(CameraTest, TemporaryTargetsAndTheDefault) {
    Begin();
    GameObject& animal = engine().CreateObject("Animal");
    animal.SetLocalPosition({6, 4, 0});
    EXPECT_EQ(follow->DefaultTarget(), target);
    follow->SetTarget(nullptr);
    EXPECT_EQ(follow->CurrentTarget(), target) << "a missing target is ignored";
    // A temporary target replaces the current one but leaves the default alone, which is what
    // makes the restore below possible.
    follow->SetTarget(&animal);
    EXPECT_EQ(follow->CurrentTarget(), &animal);
    follow->RestoreDefaultTarget(true);
    EXPECT_EQ(follow->CurrentTarget(), target);
    EXPECT_NEAR(At().x, 0, 1e-4f) << "snapped";

    // With false only the default changes and the camera keeps its current target.
    follow->SetDefaultTarget(&animal, false);
    EXPECT_EQ(follow->CurrentTarget(), target);
    EXPECT_EQ(follow->DefaultTarget(), &animal);
    follow->SetDefaultTarget(target, true);
    EXPECT_EQ(follow->CurrentTarget(), target);

    GameObject& lone = engine().CreateObject("Lone");
    // The object is already active, so the component starts during AddComponent and the warning is
    // in the log before any frame has run.
    auto& bare = lone.AddComponent<CameraFollowClamp2D>();
    EXPECT_TRUE(
        engine().log().Contains(LogLevel::Warning, "CameraFollowClamp2D: Lone has no Camera"));
    bare.SetTarget(&animal);
    bare.RestoreDefaultTarget(true);
    EXPECT_EQ(bare.CurrentTarget(), &animal) << "no default: nothing changes";
}

// --- YSort and FitRendererToCameraCover ---

TEST(YSortOrder, LowerIsDrawnInFront) {
    // The sorter is used without an engine because OrderFor depends only on its own two settings
    // and y.
    YSort s;
    struct Case {
        float y;
        int offset;
        float precision;
        // The expected orders equal the offset plus -y × precision, rounded up. 1.234 gives -123.4
        // and so -123, -1.234 gives 123.4 and so 124, and 2.5 with precision 10 and offset 10
        // gives -25 + 10 = -15. Even -0.001 moves one step to the front.
        int order;
    } cases[] = {{1.234f, 0, 100, -123},
                 {-1.234f, 0, 100, 124},
                 {0, 5, 100, 5},
                 {2.5f, 10, 10, -15},
                 {-0.001f, 0, 100, 1}};
    for (const Case& c : cases) {
        s.orderOffset = c.offset;
        s.precision = c.precision;
        EXPECT_EQ(s.OrderFor(c.y), c.order) << c.y;
    }
}

class SortFitTest : public EngineTest {};

TEST_F(SortFitTest, YSortWritesTheOrderFromThePivotAfterUpdates) {
    GameObject& tree = engine().CreateObject("Tree");
    tree.SetLocalPosition({0, 1.234f, 0});
    auto& r = tree.AddComponent<SpriteRenderer>();
    auto& sort = tree.AddComponent<YSort>();
    Frames(1);
    EXPECT_EQ(r.sortingOrder, -123);
    GameObject& feet = engine().CreateObject("Feet");
    feet.SetLocalPosition({0, -2, 0});
    // The order now comes from the pivot's y, not the tree's: 2 × 100 = 200.
    sort.pivot = &feet;
    Frames(1);
    EXPECT_EQ(r.sortingOrder, 200);
    sort.SetEnabled(false);
    // If the sorter still ran, this would turn the order into -300.
    feet.SetLocalPosition({0, 3, 0});
    Frames(1);
    EXPECT_EQ(r.sortingOrder, 200) << "switched off: the order stays";
}

TEST_F(SortFitTest, FitCoversTheViewAndASecondFitChangesNothing) {
    GameObject& camObject = engine().CreateObject("Camera");
    camObject.tag = "MainCamera";
    auto& cam = camObject.AddComponent<Camera>();
    cam.orthographicSize = 5;
    GameObject& back = engine().CreateObject("Back");
    // Inactive until the sprite has its size, so the fit made on start has something to measure.
    back.SetActive(false);
    auto& r = back.AddComponent<SpriteRenderer>();
    r.drawSize = {4, 4};
    auto& fit = back.AddComponent<FitRendererToCameraCover>();
    back.SetActive(true);
    Frames(1);
    // The view is 10 high and about 17.78 wide. The 4 × 4 sprite needs a scale of 4.44 for the
    // width but only 2.5 for the height, and covering the view takes the larger one.
    float k = 10 * cam.aspect() / 4;  // the wider side decides
    EXPECT_NEAR(back.localScale().x, k, 1e-4f);
    EXPECT_NEAR(back.localScale().z, k, 1e-4f);
    // The fit must not build on the scale it has already set; applying the factor twice would give
    // about 19.75.
    fit.Fit();
    EXPECT_NEAR(back.localScale().x, k, 1e-4f);

    // A zero size would mean a division by zero, so the scale has to stay as it is.
    r.drawSize = {0, 0};  // nothing drawn
    back.SetLocalScale({1, 1, 1});
    fit.Fit();
    EXPECT_EQ(back.localScale(), Vec3(1, 1, 1));
}

// --- DragToMove2D ---

constexpr int kDropLayer = 12;
constexpr int kNoDropLayer = 13;

// The camera looks at the origin with orthographic size 5: 72 screen pixels per world unit,
// the screen's centre (640, 360) at the world's origin.
class DragTest : public EngineTest {
  protected:
    // The object stays inactive until its collider and both drop masks are set. It lies at depth
    // 0.5, apart from the camera's -10 and the areas' 0, so a drag that lost its depth would be
    // noticed.
    DragTest() {
        engine().AddSystem(std::make_shared<InputSystem>());
        GameObject& camObject = engine().CreateObject("Camera");
        camObject.tag = "MainCamera";
        camObject.SetLocalPosition({0, 0, -10});
        camObject.AddComponent<Camera>().orthographicSize = 5;
        thing = &engine().CreateObject("Thing");
        thing->SetLocalPosition({0, 0, 0.5f});
        thing->SetActive(false);
        thing->AddComponent<CircleCollider2D>().radius = 0.5f;
        drag = &thing->AddComponent<DragToMove2D>();
        drag->validDropMask = LayerBit(kDropLayer);
        drag->blockedDropMask = LayerBit(kNoDropLayer);
        thing->SetActive(true);
        // The handler captures this, so the subscription is kept in the fixture and ends with it.
        dropped = drag->DroppedSuccessfully.Subscribe([this](DragToMove2D&) { ++drops; });
        // Covers -10 to 10 on both axes: a drop at (2, 2) lands on it and one at (30, 30) doesn't.
        Area("Meadow", kDropLayer, {0, 0}, {20, 20});
    }
    GameObject& Area(const char* name, int layer, Vec2 at, Vec2 size) {
        GameObject& o = engine().CreateObject(name);
        o.layer = layer;
        o.SetLocalPosition(Vec3(at));
        auto& box = o.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = true;
        return o;
    }
    // 720 pixels over 10 units make 72 per unit, with y growing upwards on both sides. World (2,
    // 0) is pixel (784, 360).
    static Vec2 Screen(Vec2 world) { return {640 + world.x * 72, 360 + world.y * 72}; }
    Input& input() { return engine().Get<Input>(); }
    // Like Move and Up, runs one frame after the event so that the drag has handled it before the
    // test looks.
    void Down(int id, Vec2 world) {
        input().PointerDown(id, Screen(world));
        Frames(1);
    }
    void Move(int id, Vec2 world) {
        input().PointerMove(id, Screen(world));
        Frames(1);
    }
    void Up(int id, Vec2 world) {
        input().PointerUp(id, Screen(world));
        Frames(1);
    }
    Vec3 At() { return thing->position(); }

    GameObject* thing = nullptr;
    DragToMove2D* drag = nullptr;
    int drops = 0;
    Subscription dropped;
};

TEST_F(DragTest, AnObjectFollowsThePointerWithItsGrabOffsetAndStaysWhereDropped) {
    Frames(1);
    // The press lands 0.36 from the centre, inside the radius of 0.5. The distance between pointer
    // and centre is kept, so a pointer at (3.3, 2.2) puts the object at (3, 2) and not under the
    // pointer itself.
    Down(Input::kMouseId, {0.3f, 0.2f});
    ASSERT_TRUE(drag->IsDragging());
    Move(Input::kMouseId, {3.3f, 2.2f});
    EXPECT_NEAR(At().x, 3, 1e-3f);
    EXPECT_NEAR(At().y, 2, 1e-3f);
    EXPECT_NEAR(At().z, 0.5f, 1e-6f) << "the object's own depth";
    Up(Input::kMouseId, {3.3f, 2.2f});
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_NEAR(At().x, 3, 1e-3f);
    EXPECT_EQ(drops, 1);
}

TEST_F(DragTest, APressBesideTheColliderPicksNothingUp) {
    Frames(1);
    // Two units from the centre of a circle with radius 0.5.
    Down(Input::kMouseId, {2, 0});
    EXPECT_FALSE(drag->IsDragging());
    Move(Input::kMouseId, {4, 0});
    EXPECT_NEAR(At().x, 0, 1e-6f);
}

TEST_F(DragTest, DropRulesBlockingWinsOwnColliderNeverCounts) {
    // Pond and Edge share the same square, and the Meadow lies under both. Valid areas are
    // therefore hit together with the blocked one, and the drop must still fail.
    Area("Pond", kNoDropLayer, {5, 0}, {2, 2});
    Area("Edge", kDropLayer, {5, 0}, {2, 2});
    Frames(1);
    struct Case {
        const char* what;
        Vec2 to;
        LayerMask valid;
        bool stays;
    } cases[] = {
        {"on the meadow", {2, 2}, LayerBit(kDropLayer), true},
        {"on the pond, over a valid area too", {5, 0}, LayerBit(kDropLayer), false},
        {"outside every area", {30, 30}, LayerBit(kDropLayer), false},
        {"with no valid mask set", {2, 2}, 0, false},
        // The object's own collider is on a valid layer: it does not count as a place.
        {"only over itself", {30, 30}, LayerBit(kDropLayer) | LayerBit(0), false},
    };
    for (const Case& c : cases) {
        drag->validDropMask = c.valid;
        // The cases share one object. The first leaves it at (2, 2) and the later ones pick it up
        // there, so each press aims at the current position.
        Vec3 start = At();
        Down(Input::kMouseId, start.xy());
        Move(Input::kMouseId, c.to);
        Up(Input::kMouseId, c.to);
        Frames(1);
        if (c.stays)
            EXPECT_NEAR(At().x, c.to.x, 1e-3f) << c.what;
        else
            EXPECT_EQ(At(), start) << c.what << ": back where it was picked up";
    }
    // Only the first case is a success, so returning to the start must not raise the event.
    EXPECT_EQ(drops, 1);
}

TEST_F(DragTest, WithoutACameraNothingIsPickedUpAndOneWarningSays) {
    // Destroyed before the first frame, so there is no camera left to turn screen points into
    // world ones.
    engine().Destroy(engine().Find("Camera"));
    Frames(1);
    Down(Input::kMouseId, {0, 0});
    Up(Input::kMouseId, {0, 0});
    Down(Input::kMouseId, {0, 0});
    EXPECT_FALSE(drag->IsDragging());
    int warnings = 0;
    for (const LogLine& line : engine().log().Lines())
        if (line.text.find("DragToMove2D: no camera") != std::string::npos) ++warnings;
    // Two presses failed, but the warning is given only once, so repeated taps don't fill the log.
    EXPECT_EQ(warnings, 1);
}

TEST_F(DragTest, OnlyTheFingerThatStartedTheDragEndsIt) {
    Frames(1);
    Down(2, {0, 0});
    ASSERT_TRUE(drag->IsDragging());
    // The second finger presses and lifts over the Meadow, a place where a drop would be valid.
    // Only its id keeps this from ending the drag.
    Down(5, {8, 8});
    Up(5, {8, 8});
    EXPECT_TRUE(drag->IsDragging()) << "another finger's release";
    Move(2, {1, 1});
    EXPECT_NEAR(At().x, 1, 1e-3f);
    Up(2, {1, 1});
    EXPECT_FALSE(drag->IsDragging());
    EXPECT_EQ(drops, 1);
}

}  // namespace
}  // namespace farm::test
