/*
 * Checks the conversion between screen pixels and world units for an orthographic camera, the
 * choice of the main camera, and the world boxes of sprites. The camera tests share one camera
 * with a known view, so the expected points can be worked out by hand. The sprite tests start from
 * one fixed sprite and change its pivot, scale, size or rotation.
 */
#include "platform/render.h"
#include "ui_fixture.h"

namespace farm::test {
namespace {

class CameraTest : public UiTest {
  protected:
    // Centred on (10, -4), the view spans x from 0 to 20 and y from -9 to 1.
    CameraTest() {
        SetScreen(1600, 800);  // aspect 2
        auto& o = engine().CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.SetLocalPosition({10, -4, -10});
        cam = &o.AddComponent<Camera>();
        cam->orthographicSize = 5;  // 10 units tall, 20 wide
    }
    Camera* cam = nullptr;
};

TEST_F(CameraTest, ViewCentreAndEdgesMapToTheScreen) {
    EXPECT_EQ(cam->aspect(), 2);
    Vec3 centre = cam->ScreenToWorldPoint({800, 400, 10});
    EXPECT_NEAR(centre.x, 10, 1e-5f);
    EXPECT_NEAR(centre.y, -4, 1e-5f);
    EXPECT_NEAR(centre.z, 0, 1e-5f);  // the screen z is the distance from the camera
    Vec3 corner = cam->ScreenToWorldPoint({0, 0, 0});
    EXPECT_NEAR(corner.x, 0, 1e-5f);
    EXPECT_NEAR(corner.y, -9, 1e-5f);
    // (20, 1) is the top right of the view. The returned z is the depth from the camera: 0 - (-10)
    // = 10.
    Vec3 top = cam->WorldToScreenPoint({20, 1, 0});
    ExpectNear(top.xy(), {1600, 800});
    EXPECT_NEAR(top.z, 10, 1e-5f);
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTrip) {
    cam->orthographicSize = 3.7f;
    // The last point lies outside the screen on purpose: the conversion must not clamp to the
    // view.
    for (Vec2 p : {Vec2{0, 0}, Vec2{123.5f, 777}, Vec2{1600, 1}, Vec2{-50, 900}}) {
        Vec3 world = cam->ScreenToWorldPoint(p);
        ExpectNear(cam->WorldToScreenPoint(world).xy(), p, 1e-2f);
    }
}

// A tagged camera wins only while it is enabled and its object is active. After that any usable
// camera will do, and with none left the result is null.
TEST_F(CameraTest, MainPrefersTheTaggedEnabledCamera) {
    auto& other = engine().CreateObject("Other").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine()), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine()), &other);  // no tagged one left: the first camera
    auto& tagged = engine().CreateObject("Tagged").AddComponent<Camera>();
    tagged.gameObject().tag = "MainCamera";
    EXPECT_EQ(Camera::Main(engine()), &tagged);
    tagged.gameObject().SetActive(false);
    other.SetEnabled(false);
    EXPECT_EQ(Camera::Main(engine()), nullptr);
}

// With no height to divide by, the aspect falls back to 1 and a screen point maps to the camera's
// own position.
TEST_F(CameraTest, NoScreenSizeFallsBackSafely) {
    SetScreen(0, 0);
    EXPECT_EQ(cam->aspect(), 1);
    Vec3 p = cam->ScreenToWorldPoint({5, 5});
    EXPECT_NEAR(p.x, 10, 1e-5f);
    EXPECT_NEAR(p.y, -4, 1e-5f);
}

// --- renderer bounds ---

class BoundsTest : public UiTest {
  protected:
    // 200 x 100 pixels at 100 pixels per unit give a sprite of 2 x 1 units, with its pivot placed
    // at (3, 4).
    SpriteRenderer& Make(Vec2 pivot) {
        auto s = std::make_shared<Sprite>();
        s->width = 200;
        s->height = 100;
        s->pixelsPerUnit = 100;
        s->pivot = pivot;
        auto& r = engine().CreateObject("R").AddComponent<SpriteRenderer>();
        r.sprite = s;
        r.gameObject().SetLocalPosition({3, 4, 0});
        return r;
    }
};

// A central pivot puts the left edge at 3 - 1 = 2 and the bottom at 4 - 0.5 = 3.5.
TEST_F(BoundsTest, SpriteBoundsLieAroundThePivot) {
    EXPECT_EQ(Make({0.5f, 0.5f}).WorldBounds(), (Rect{2, 3.5f, 2, 1}));
    EXPECT_EQ(Make({0.5f, 0}).WorldBounds(), (Rect{2, 4, 2, 1}));
}

// Scaled by -2 the width becomes 4 and runs left from x = 3 to -1; the box keeps a positive width.
TEST_F(BoundsTest, ScaleAndMirroringAreApplied) {
    auto& r = Make({0, 0});
    r.gameObject().SetLocalScale({-2, 3, 1});
    Rect b = r.WorldBounds();
    EXPECT_NEAR(b.x, -1, 1e-5f);  // mirrored: the sprite extends left of the pivot
    EXPECT_NEAR(b.y, 4, 1e-5f);
    EXPECT_NEAR(b.width, 4, 1e-5f);
    EXPECT_NEAR(b.height, 3, 1e-5f);
}

TEST_F(BoundsTest, DrawSizeReplacesTheSpriteSize) {
    auto& r = Make({0.5f, 0.5f});
    r.drawSize = {6, 2};
    // The 6 x 2 box is centred on (3, 4), so it starts at (0, 3).
    EXPECT_EQ(r.WorldBounds(), (Rect{0, 3, 6, 2}));
}

// A quarter turn swaps the sides to 1 x 2; the centre stays because the pivot is in the middle.
TEST_F(BoundsTest, TurnedSpriteGrowsItsBox) {
    auto& r = Make({0.5f, 0.5f});
    r.gameObject().SetLocalRotation(Quat::FromEulerZ(90));
    Rect b = r.WorldBounds();
    EXPECT_NEAR(b.width, 1, 1e-5f);
    EXPECT_NEAR(b.height, 2, 1e-5f);
    EXPECT_NEAR(b.Center().x, 3, 1e-5f);
}

TEST_F(BoundsTest, NoSpriteIsAnEmptyBoxAtThePosition) {
    auto& r = Make({0.5f, 0.5f});
    r.sprite = nullptr;
    EXPECT_EQ(r.WorldBounds(), (Rect{3, 4, 0, 0}));
}

}  // namespace
}  // namespace farm::test
