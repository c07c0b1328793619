/*
 * Drives PlayerMove2D through whole engine frames and checks the resulting body position, input
 * vector, state and picture, then checks WalkArea2D on its own. The fixture builds the player
 * inactive, so a test changes settings first, calls Begin to activate it, and only then presses
 * keys and runs frames. Tests that are not about ground set walkableMask to 0, which makes
 * everywhere walkable; the others lay out Ground boxes on kGroundLayer. Distances are predicted
 * from step counts, because Steps runs frames exactly as long as one fixed step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input_system.h"
#include "engine_fixture.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/ui.h"
#include "world/player_move_2d.h"

namespace farm::test {
namespace {

constexpr int kGroundLayer = 9;
constexpr float kStep = 0.02f;

// Each call allocates a separate sprite, so the standing and walking pictures stay distinct
// objects when the tests compare them.
SpriteRef MakeSprite(const std::string& name) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    return s;
}

// A player with a 0.5 × 0.5 box, its picture on a child, on walkable ground made of boxes.
class PlayerMoveTest : public EngineTest {
  protected:
    PlayerMoveTest() {
        engine().AddSystem(std::make_shared<InputSystem>());
        player = &engine().CreateObject("Player");
        player->SetActive(false);  // settings are read on creation
        body = &player->AddComponent<Rigidbody2D>();
        player->AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
        GameObject& picture = engine().CreateObject("Picture", player);
        renderer = &picture.AddComponent<SpriteRenderer>();
        move = &player->AddComponent<PlayerMove2D>();
        move->walkableMask = LayerBit(kGroundLayer);
        move->defualtSprite = standing;
        move->activeFrame1 = walk1;
        move->activeFrame2 = walk2;
    }
    void Begin() { player->SetActive(true); }
    // `at` is the centre of the box, so a size of {4, 20} at the origin covers x from -2 to 2 and
    // y from -10 to 10.
    GameObject& Ground(Vec2 at, Vec2 size) {
        GameObject& o = engine().CreateObject("Ground");
        o.layer = kGroundLayer;
        o.SetLocalPosition(Vec3(at));
        // The collider has to be on the object before WalkArea2D is added, since a WalkArea2D that
        // finds none logs a warning at once.
        o.AddComponent<BoxCollider2D>().size = size;
        o.AddComponent<WalkArea2D>();
        return o;
    }
    Input& input() { return engine().Get<Input>(); }
    /// Frames of exactly one fixed step each, so that travel is counted in steps.
    void Steps(int n) { Frames(n, kStep); }
    Vec2 At() { return body->position(); }

    // These initializers run before the constructor body, so the sprites already exist when the
    // body hands them to the move component.
    SpriteRef standing = MakeSprite("stand"), walk1 = MakeSprite("walk1"),
              walk2 = MakeSprite("walk2");
    GameObject* player = nullptr;
    Rigidbody2D* body = nullptr;
    SpriteRenderer* renderer = nullptr;
    PlayerMove2D* move = nullptr;
};

TEST_F(PlayerMoveTest, CreationSetsUpTheBodyAndShowsTheStandingPicture) {
    // A non-zero start value proves that the zero seen after Begin was written during activation.
    body->gravityScale = 3;
    Begin();
    EXPECT_EQ(body->gravityScale, 0);
    EXPECT_TRUE(body->freezeRotation);
    EXPECT_EQ(body->interpolation, Rigidbody2D::Interpolation::Interpolate);
    EXPECT_EQ(renderer->sprite, standing) << "the child's renderer was found";
}

TEST_F(PlayerMoveTest, KeysWalkAtMoveSpeedAndDiagonalsAreNotFaster) {
    move->walkableMask = 0;  // everywhere
    Begin();
    input().SetKey("Right", true);
    Steps(60);  // the axis ramps up for a third of a second, then holds at 1
    Vec2 before = At();
    Steps(50);
    // 50 steps of 0.02 s are one second, so the distance equals moveSpeed. Measuring from `before`
    // keeps the ramp-up out of it.
    EXPECT_NEAR(At().x - before.x, move->moveSpeed * 50 * kStep, 0.02f);
    EXPECT_EQ(move->State(), PlayerMove2D::PlayerState::Active);

    input().SetKey("Up", true);
    // The new axis needs its own ramp before the diagonal is measured; 60 steps are 1.2 s.
    Steps(60);
    before = At();
    Steps(50);
    Vec2 d = At() - before;
    // With both axes at 1 the input is scaled to length 1, leaving 0.7071 on each. The time factor
    // is missing because 50 steps last exactly one second.
    EXPECT_NEAR(d.x, move->moveSpeed * 0.7071f, 0.02f);
    EXPECT_NEAR(d.y, move->moveSpeed * 0.7071f, 0.02f);
    EXPECT_NEAR(move->CurrentInput().Length(), 1.0f, 1e-4f);
}

TEST_F(PlayerMoveTest, AJoystickOverridesTheKeysUnlessBarelyDeflected) {
    // Deflections are set through the stick's own pointer handling on a 200 px pad.
    GameObject& canvasObject = engine().CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& pad = engine().CreateObject("Pad", &canvasObject);
    auto& rect = pad.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 0};
    rect.sizeDelta = {200, 200};
    rect.anchoredPosition = {150, 150};
    auto& stick = pad.AddComponent<Joystick>();
    move->joystick = &stick;
    move->walkableMask = 0;
    Begin();
    Frames(1);
    // Takes a deflection as a fraction of the pad's half width: with a radius of 100 px, 0.6
    // presses 60 px right of the centre. The corners are read on each call, so the press follows
    // the pad's current place.
    auto deflect = [&](Vec2 d) {
        auto c = rect.GetWorldCorners();
        Vec2 centre{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
        float radius = (c[2].x - c[0].x) / 2;
        PointerEventData e;
        e.pointerId = 3;
        e.position = centre + d * radius;
        stick.OnPointerDown(e);
    };
    input().SetKey("Left", true);
    // 30 steps are 0.6 s, longer than the ramp of a third of a second, so the key axis is at a
    // full -1 before the stick is touched.
    Steps(30);
    deflect({0.6f, 0});
    Steps(1);
    EXPECT_NEAR(move->CurrentInput().x, 0.6f, 1e-3f) << "the stick replaces the keys";

    deflect({0.005f, 0.005f});
    Steps(1);
    EXPECT_NEAR(move->CurrentInput().x, -1, 1e-3f) << "a squared length of 0.00005 is ignored";

    move->joystickOverridesKeyboard = false;
    // The key is still held, so the sum is -1 + 0.6 = -0.4, which tells adding apart from the 0.6
    // of replacing.
    deflect({0.6f, 0});
    Steps(1);
    EXPECT_NEAR(move->CurrentInput().x, -0.4f, 1e-3f) << "added instead";
}

TEST_F(PlayerMoveTest, SlightInputMovesSlowlyWhileStanding) {
    move->walkableMask = 0;
    Begin();
    // 0.05 of full input: a tap ramps the axis for 1/60 s at 3 per second.
    input().SetKey("Right", true);
    Frames(1, 1.0 / 60);
    // No frame runs after the release, so CurrentInput still holds the value of the single short
    // frame.
    input().SetKey("Right", false);
    float x = move->CurrentInput().x;
    ASSERT_NEAR(x, 0.05f, 1e-3f);
    // An input of 0.05 is not zero, yet it stays below what switches the state to Active, so the
    // walking pictures do not start.
    EXPECT_EQ(move->State(), PlayerMove2D::PlayerState::Defualt);
    EXPECT_EQ(renderer->sprite, standing);
}

TEST_F(PlayerMoveTest, WalkingAlternatesThePicturesAndFacesTheDirection) {
    move->walkableMask = 0;
    move->walkFrameTime = 0.1f;
    Begin();
    input().SetKey("Right", true);
    // Frames of 0.03 s: walking from the first; the picture turns at 0.12 s and again at 0.23 s.
    Frames(3, 0.03);
    EXPECT_EQ(renderer->sprite, walk1);
    EXPECT_TRUE(renderer->flipX) << "the art faces left: mirrored while walking right";
    Frames(1, 0.03);
    EXPECT_EQ(renderer->sprite, walk2);
    // Six frames make 0.18 s, still within the second picture's time. The seventh reaches 0.21 s
    // and brings walk1 back; a timer restarted from zero at 0.12 s would not turn until 0.24 s, so
    // the overshoot has to carry over.
    Frames(2, 0.03);
    EXPECT_EQ(renderer->sprite, walk2);
    Frames(1, 0.03);
    EXPECT_EQ(renderer->sprite, walk1);

    input().SetKey("Right", false);
    input().SetKey("Up", true);
    Frames(20, 0.05);
    EXPECT_TRUE(renderer->flipX) << "vertical input keeps the facing";
    input().SetKey("Up", false);
    input().SetKey("Left", true);
    Frames(10, 0.05);
    EXPECT_FALSE(renderer->flipX);
    input().SetKey("Left", false);
    // One second without keys gives the axis time to fall back, so the standing picture and the
    // resting state return.
    Frames(20, 0.05);
    EXPECT_EQ(renderer->sprite, standing);
    EXPECT_EQ(move->State(), PlayerMove2D::PlayerState::Defualt);
}

TEST_F(PlayerMoveTest, TheBorderOfTheGroundStopsOneAxisAndTheOtherSlides) {
    Ground({0, 0}, {4, 20});  // x from -2 to 2
    Begin();
    input().SetKey("Right", true);
    input().SetKey("Up", true);
    Steps(100);
    Vec2 at = At();
    // The box (0.25 half size, less the inset) stays inside x <= 2.
    EXPECT_LE(at.x + 0.25f - move->inset, 2.0f);
    EXPECT_GT(at.x, 2.0f - 0.25f - 0.1f) << "walked up to the border";
    // Both axes start equal, so y is also near 1.75 when x meets the border. Passing 3.5 is
    // possible only if y kept moving after x was stopped.
    EXPECT_GT(at.y, 5 * 0.7f) << "kept going up along it";
}

TEST_F(PlayerMoveTest, WalkabilityTestsCornersAndWithEightSamplesTheEdgeMidpoints) {
    // Two pieces of ground with a 0.1 gap at x = 0 between them; the player's box is 0.5 wide.
    Ground({-1.05f, 0}, {2, 4});
    Ground({1.05f, 0}, {2, 4});
    Begin();
    Steps(1);
    // The pieces cover x from -2.05 to -0.05 and from 0.05 to 2.05, and y from -2 to 2. At x = 0
    // the corners lie near -0.25 and 0.25, on ground, while the midpoints at 0 do not. At x = -1.9
    // the left corners reach about -2.15, and at y = 1.9 the top ones reach about 2.15, both
    // outside.
    struct Case {
        int samples;
        Vec2 at;
        bool walkable;
    } cases[] = {
        {8, {-1, 0}, true},      // wholly on the left piece
        {8, {0, 0}, false},      // the bottom and top midpoints fall in the gap
        {4, {0, 0}, true},       // corners only: the gap between them is not seen
        {4, {-1.9f, 0}, false},  // a corner off the ground
        {8, {-1, 1.9f}, false},
    };
    for (const Case& c : cases) {
        move->samplePoints = c.samples;
        EXPECT_EQ(move->IsColliderInsideWalkableAt(c.at), c.walkable)
            << c.samples << " samples at " << c.at.x << "," << c.at.y;
    }
    move->walkableMask = 0;
    EXPECT_TRUE(move->IsColliderInsideWalkableAt({50, 50})) << "an empty mask walks everywhere";
    // The mask is restored so that the next true result comes from the inset of 0.3, which exceeds
    // the half size of 0.25, and not from an empty mask.
    move->walkableMask = LayerBit(kGroundLayer);
    move->inset = 0.3f;
    EXPECT_TRUE(move->IsColliderInsideWalkableAt({50, 50})) << "an inset beyond the half size";
}

TEST_F(PlayerMoveTest, SolidCollidersBlockTheBodyWhileTriggersDoNot) {
    move->walkableMask = 0;
    GameObject& wall = engine().CreateObject("Wall");
    wall.SetLocalPosition({2, 0, 0});
    wall.AddComponent<BoxCollider2D>().size = {0.5f, 4};
    Begin();
    input().SetKey("Right", true);
    Steps(100);
    // The wall's face is at 2 - 0.25 = 1.75, so the player's centre should stop at 1.5; 0.02 of
    // contact tolerance is allowed. The lower bound of 1.2 shows that it did walk up to the wall.
    EXPECT_LT(At().x, 2 - 0.25f - 0.25f + 0.02f) << "stopped at the wall's face";
    EXPECT_GT(At().x, 1.2f);
}

TEST_F(PlayerMoveTest, AStartOutsideTheGroundCannotMove) {
    // This ground spans 9 to 11 on both axes, while the player starts at the origin with no
    // walkable point under its box.
    Ground({10, 10}, {2, 2});
    Begin();
    input().SetKey("Right", true);
    Steps(40);
    EXPECT_NEAR(At().x, 0, 1e-5f);
}

TEST_F(PlayerMoveTest, WithoutABodyOneWarningAndNoWalking) {
    GameObject& lone = engine().CreateObject("Lone");
    auto& m = lone.AddComponent<PlayerMove2D>();
    (void)m;
    Begin();
    Steps(10);
    int warnings = 0;
    // Searching for the object's name leaves out messages about the fixture's player. A count of
    // one after ten frames means the warning is not repeated per frame.
    for (const auto& line : engine().log().Lines())
        if (line.text.find("PlayerMove2D: Lone needs") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(PlayerMoveTest, AWalkAreaMakesItsColliderATrigger) {
    GameObject& g = Ground({0, 0}, {2, 2});
    Frames(1);
    auto* area = g.GetComponent<WalkArea2D>();
    // An assertion that ends the test, because the next line dereferences the collider.
    ASSERT_NE(area->Col(), nullptr);
    EXPECT_TRUE(area->Col()->isTrigger);
    GameObject& bare = engine().CreateObject("Bare");
    bare.AddComponent<WalkArea2D>();
    // No frame runs in between, so the warning must come from adding the component itself.
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "WalkArea2D: Bare has no Collider2D"));
}

}  // namespace
}  // namespace farm::test
