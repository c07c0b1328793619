/*
 * Runs the engine's 2D physics on small hand-placed scenes and checks queries, distances, solid
 * and trigger contacts, teleports, interpolation and the handles that tie a component to its body.
 * A test builds objects through the fixture's engine, steps it with RunFrame or Frames where time
 * has to pass, and reads the outcome from the Physics2D interface, the components or the shared
 * journal. The Box2D world is reached directly only where its counters or handle checks matter. An
 * object's transform and its body are separate states that meet at a step, so tests that write one
 * and read the other run a frame in between.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "engine/box2d_world.h"
#include "engine_fixture.h"
#include "platform/physics2d.h"

namespace farm::test {
namespace {

class Physics2DTest : public EngineTest {
  protected:
    Physics2D& physics() { return Physics2D::Of(engine()); }

    // Makes a box unless the type argument asks for another collider. The returned reference lets
    // a caller change the size or outline afterwards, so a shape may be edited after the component
    // already exists.
    template <class C = BoxCollider2D>
    C& Collider(const char* name, Vec2 at, int layer = 0, bool trigger = false) {
        GameObject& o = engine().CreateObject(name);
        // Place and layer are set before the component is added, so the collider starts out with
        // them; the trigger flag can only follow, since it belongs to the component.
        o.SetLocalPosition(Vec3(at));
        o.layer = layer;
        C& c = o.AddComponent<C>();
        c.isTrigger = trigger;
        return c;
    }
    // The local array caps the count at eight, more than any scene here stacks on one point. Tests
    // that need the colliders themselves, or a smaller array, call OverlapPoint directly.
    int PointHits(Vec2 p, LayerMask mask) {
        std::array<Collider2D*, 8> hits{};
        return physics().OverlapPoint(p, mask, hits);
    }
};

TEST_F(Physics2DTest, PointQueriesSeeSolidsAndTriggersOfTheAskedLayersOnly) {
    // An untouched box is 1 by 1 around its object, so the two at the origin both cover (0.2, 0.2)
    // while the third spans x from 4.5 to 5.5. Only the mask can then tell the first two apart.
    Collider("Solid", {0, 0}, 3);
    Collider("Trigger", {0, 0}, 4, true);
    Collider("Elsewhere", {5, 0}, 3);
    EXPECT_EQ(PointHits({0.2f, 0.2f}, LayerBit(3)), 1);
    EXPECT_EQ(PointHits({0.2f, 0.2f}, LayerBit(4)), 1);
    EXPECT_EQ(PointHits({0.2f, 0.2f}, LayerBit(3) | LayerBit(4)), 2);
    EXPECT_EQ(PointHits({0.2f, 0.2f}, LayerBit(5)), 0);
    EXPECT_EQ(PointHits({0.6f, 0}, kAllLayers), 0) << "just outside the unit box";
    EXPECT_EQ(PointHits({5, 0.49f}, kAllLayers), 1);
}

TEST_F(Physics2DTest, QueriesStopAtTheCallersArrayAndListEachColliderOnce) {
    for (int i = 0; i < 5; ++i) Collider("Stack", {0, 0});
    std::array<Collider2D*, 3> few{};
    // Five boxes cover the point but the array has room for three, and the result is 3: it counts
    // the entries written, not the colliders found.
    EXPECT_EQ(physics().OverlapPoint({0, 0}, kAllLayers, few), 3);
    EXPECT_EQ(physics().OverlapCircle({0, 0}, 1, kAllLayers, few), 3);

    // An L-shaped outline becomes several triangles; a point inside it is still one hit.
    auto& l = Collider<PolygonCollider2D>("L", {10, 0});
    // Points are relative to the object, so the outline spans x from 10 to 13 in the world. The
    // query at (12, 2) is (2, 2) locally: within the bounds of the L but outside both of its arms.
    l.points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    engine().RunFrame(0.02);  // a changed shape is rebuilt before the next step
    std::array<Collider2D*, 8> hits{};
    EXPECT_EQ(physics().OverlapPoint({10.5f, 0.5f}, kAllLayers, hits), 1);
    EXPECT_EQ(hits[0], &l);
    EXPECT_EQ(PointHits({12, 2}, kAllLayers), 0) << "the notch of the L is empty";
    EXPECT_EQ(PointHits({10.5f, 2.5f}, kAllLayers), 1);
}

// A squash rescales colliders every step: each new scale shows, for a box, a convex outline and
// one made of triangles.
TEST_F(Physics2DTest, ARescaledColliderTakesItsNewSizeAtEachStep) {
    Collider("Box", {0, 0});
    auto& quad = Collider<PolygonCollider2D>("Quad", {10, 0});
    quad.points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    auto& l = Collider<PolygonCollider2D>("L", {20, 0});
    l.points = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    // The box and the quad reach 0.5 times scaleY above their centre: 0.5, 1.0, 0.25 and 0.9, so
    // 0.8 is covered at the second and fourth step only. The L is 3 high and reaches 3, 6, 1.5 and
    // 5.4, which leaves 2.5 uncovered only at 0.5. Growing, shrinking and growing again makes a
    // shape left over from the step before give a wrong answer.
    const struct {
        float scaleY;
        bool boxReaches, lReaches;  // at 0.8 above the centre, and at 2.5 up the L
    } steps[] = {{1, false, true}, {2, true, true}, {0.5f, false, false}, {1.8f, true, true}};
    for (const auto& step : steps) {
        for (const char* name : {"Box", "Quad", "L"}) {
            GameObject& o = *engine().Find(name);
            // Only y changes; x and z are written back as they were, so the query points keep
            // their place across the width of each shape.
            o.SetLocalScale({o.localScale().x, step.scaleY, o.localScale().z});
        }
        engine().RunFrame(0.02);
        EXPECT_EQ(PointHits({0, 0.8f}, kAllLayers), step.boxReaches ? 1 : 0) << step.scaleY;
        EXPECT_EQ(PointHits({10, 0.8f}, kAllLayers), step.boxReaches ? 1 : 0) << step.scaleY;
        EXPECT_EQ(PointHits({20.5f, 2.5f}, kAllLayers), step.lReaches ? 1 : 0) << step.scaleY;
        EXPECT_EQ(PointHits({0, 0.2f}, kAllLayers), 1) << "the centre is always inside";
    }
}

TEST_F(Physics2DTest, CircleOverlapCountsShapesTheCircleReaches) {
    Collider("Box", {0, 0});  // unit box: edges at ±0.5
    auto& round = Collider<CircleCollider2D>("Round", {3, 0});
    round.radius = 0.5f;
    std::array<Collider2D*, 4> hits{};
    // From x = 1.2 the box edge at 0.5 is 0.7 away and the circle's near side at 2.5 is 1.3 away.
    // The radii 0.69, 0.71 and 1.35 therefore reach neither, the box alone, and both.
    EXPECT_EQ(physics().OverlapCircle({1.2f, 0}, 0.69f, kAllLayers, hits), 0);
    EXPECT_EQ(physics().OverlapCircle({1.2f, 0}, 0.71f, kAllLayers, hits), 1);
    EXPECT_EQ(hits[0]->gameObject().name(), "Box");
    EXPECT_EQ(physics().OverlapCircle({1.2f, 0}, 1.35f, kAllLayers, hits), 2);
}

TEST_F(Physics2DTest, ClosestPointLiesOnTheEdgeOrIsThePointItselfInside) {
    auto& box = Collider("Box", {0, 0});
    // The box now spans ±1 in x and ±0.5 in y, so a point off its corner such as (2, 2) is
    // answered with the corner (1, 0.5) and one straight above with the top edge.
    box.size = {2, 1};
    auto& round = Collider<CircleCollider2D>("Round", {5, 0});
    round.radius = 1;
    // Both shapes were resized after they were created; the step brings the new sizes into the
    // world before anything is measured.
    engine().RunFrame(0.02);
    struct Case {
        const Collider2D* col;
        // Points and answers are in world space: the circle at x = 5 with radius 1 answers (6, 0)
        // for (8, 0). A point already inside comes back unchanged and is not pushed out to the
        // edge.
        Vec2 point, expected;
    } cases[] = {
        {&box, {3, 0}, {1, 0}},    {&box, {0, 2}, {0, 0.5f}},
        {&box, {2, 2}, {1, 0.5f}}, {&box, {0.3f, 0.1f}, {0.3f, 0.1f}},
        {&round, {8, 0}, {6, 0}},  {&round, {5, 0.2f}, {5, 0.2f}},
    };
    for (const Case& c : cases) {
        Vec2 got = c.col->ClosestPoint(c.point);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4) << c.point.x << "," << c.point.y;
    }
}

TEST_F(Physics2DTest, DistanceIsTheGapOrMinusTheDepth) {
    auto& a = Collider("A", {0, 0});
    auto& apart = Collider("Apart", {2, 0});
    auto& overlapping = Collider("Overlapping", {0.7f, 0});
    auto& round = Collider<CircleCollider2D>("Round", {0, 1.3f});
    round.radius = 0.5f;
    ColliderDistance2D d = physics().Distance(a, apart);
    ASSERT_TRUE(d.isValid);
    // Centres 2 apart less two half widths of 0.5 leave a gap of 1. By the same sum the
    // overlapping box gives 0.7 - 1 = -0.3, and the circle 1.3 - 0.5 - 0.5 = 0.3.
    EXPECT_NEAR(d.distance, 1.0f, 1e-4);
    d = physics().Distance(a, overlapping);
    ASSERT_TRUE(d.isValid);
    EXPECT_NEAR(d.distance, -0.3f, 1e-3);
    d = physics().Distance(a, round);
    EXPECT_NEAR(d.distance, 0.3f, 1e-4);
    round.gameObject().SetLocalPosition({0, 0.8f, 0});
    Frames(2);  // a moved static collider is picked up by the next step
    d = physics().Distance(a, round);
    EXPECT_NEAR(d.distance, -0.2f, 1e-3);
    // Swapping the arguments must not flip the sign, as a negative value means depth and not
    // direction.
    d = physics().Distance(round, a);
    EXPECT_NEAR(d.distance, -0.2f, 1e-3);

    // No frame runs before the check: switching a collider off takes effect at once, unlike the
    // move above, which waited for a step.
    apart.SetEnabled(false);
    EXPECT_FALSE(physics().Distance(a, apart).isValid)
        << "a switched-off collider is not in the world";
}

TEST_F(Physics2DTest, MovingTowardAPositionStopsAtSolidsButPassesTriggers) {
    Collider("Wall", {3, 0}).size = {1, 4};           // left face at x = 2.5
    Collider("Zone", {1, 0}, 0, true).size = {1, 4};  // a trigger in the way
    GameObject& player = engine().CreateObject("Player");
    auto& body = player.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    // A box that could turn against the wall would no longer stop with its face at a known
    // distance from its centre.
    body.freezeRotation = true;
    player.AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    // The moves ask for 120 times 0.1, or 12 units, while the wall leaves room for 2.25. Each
    // target starts from where the body is now, so a blocked body keeps pressing by 0.1 and never
    // builds up a distant goal.
    for (int i = 0; i < 120; ++i) {
        body.MovePosition(body.position() + Vec2{0.1f, 0});  // 5 units per second
        engine().RunFrame(0.02);
    }
    // The wall's face at 2.5 less the player's half width of 0.25. The tolerance allows for the
    // small gap or overlap a contact solver can leave.
    EXPECT_NEAR(body.position().x, 2.25f, 0.02f) << "right face against the wall";
    EXPECT_NEAR(body.position().y, 0, 1e-3);
    EXPECT_NEAR(player.position().x, body.position().x, 1e-4) << "the transform follows the body";
    EXPECT_NEAR(body.velocity().x, 0, 1e-3) << "no motion left over after the moves";

    // A kinematic body is moved, not stopped.
    body.bodyType = Rigidbody2D::BodyType::Kinematic;
    // Forty moves of 0.1 lead from about 2.25 to about 6.25, straight through the wall between 2.5
    // and 3.5, so passing 5 proves that it did not block.
    for (int i = 0; i < 40; ++i) {
        body.MovePosition(body.position() + Vec2{0.1f, 0});
        engine().RunFrame(0.02);
    }
    EXPECT_GT(body.position().x, 5.0f);
}

TEST_F(Physics2DTest, GravityScaleAndTeleports) {
    GameObject& falling = engine().CreateObject("Falling");
    auto& fb = falling.AddComponent<Rigidbody2D>();
    falling.AddComponent<CircleCollider2D>();
    GameObject& floating = engine().CreateObject("Floating");
    floating.SetLocalPosition({10, 0, 0});
    auto& hb = floating.AddComponent<Rigidbody2D>();
    // Without gravity nothing acts on this body, which is why its height can be compared with
    // exactly 0 after the same frames that let the other one fall.
    hb.gravityScale = 0;
    floating.AddComponent<CircleCollider2D>();
    Frames(30);
    EXPECT_LT(fb.position().y, -1.0f);
    EXPECT_FLOAT_EQ(hb.position().y, 0);

    // Game code puts the object somewhere else: the body goes there, keeping the z of the object.
    floating.SetPosition({-4, 7, 3});
    EXPECT_FLOAT_EQ(hb.position().x, 10) << "seen by the world at its next step";
    engine().RunFrame(0.02);
    EXPECT_NEAR(hb.position().x, -4, 1e-4);
    EXPECT_NEAR(hb.position().y, 7, 1e-4);
    // The body knows only x and y, so a depth of 3 survives only if writing the pose back leaves z
    // alone.
    EXPECT_FLOAT_EQ(floating.position().z, 3);
}

// The world tells game code's writes from its own by the pose version it saw after writing: each
// kind of write is followed once, at the next step, and only when it moved the body's point.
TEST_F(Physics2DTest, TeleportsAreSeenOnceWhateverWroteThem) {
    GameObject& holder = engine().CreateObject("Holder");
    GameObject& ball = engine().CreateObject("Ball", &holder);
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    ball.AddComponent<CircleCollider2D>();
    const Box2DWorld& world = Box2DWorldOf(engine());
    engine().RunFrame(0.02);
    // The rows run in order on the same objects and each starts where the last one ended: the ball
    // at local (3, 1) stands at (4, 1) once its holder moves by 1. Inserting or reordering rows
    // changes the expected places of those after them.
    const struct {
        const char* name;
        std::function<void()> write;
        bool teleport;
        Vec2 expected;  // where the body is after the next step
    } writes[] = {
        {"object moved",
         [&] {
             ball.SetLocalPosition({3, 1, 0});
         },
         true,
         {3, 1}},
        {"parent moved",
         [&] {
             // The ball itself is not written here; its world place changes through the parent
             // alone, and the body still has to follow.
             holder.SetLocalPosition({1, 0, 0});
         },
         true,
         {4, 1}},
        {"world position set",
         [&] {
             ball.SetPosition({-2, -2, 0});
         },
         true,
         {-2, -2}},
        {"moved away and back",
         [&] {
             // Two writes change the pose version but end on the starting point. A check of the
             // version alone would count a teleport here, so the point has to be compared too.
             ball.SetPosition({8, 8, 0});
             ball.SetPosition({-2, -2, 0});
         },
         false,
         {-2, -2}},
        {"depth only",
         [&] {
             ball.SetPosition({-2, -2, 5});
         },
         false,
         {-2, -2}},
        {"turned only", [&] { ball.SetLocalRotation(Quat::FromEulerZ(45)); }, false, {-2, -2}},
        {"same value written", [&] { ball.SetPosition(ball.position()); }, false, {-2, -2}},
        {"the body's own teleport",
         [&] {
             // This goes to the body and not to the transform, so the transform is the side that
             // catches up and no teleport is counted.
             body.SetPosition({6, 0});
         },
         false,
         {6, 0}},
    };
    for (const auto& w : writes) {
        // The counter runs on across the rows, so each row measures its own increase from here.
        const uint64_t before = world.teleportsSeen();
        w.write();
        engine().RunFrame(0.02);
        EXPECT_EQ(world.teleportsSeen() - before, w.teleport ? 1u : 0u) << w.name;
        EXPECT_NEAR(body.position().x, w.expected.x, 1e-4) << w.name;
        EXPECT_NEAR(body.position().y, w.expected.y, 1e-4) << w.name;
        // Further steps without a write must leave the count as it is; a write not marked as seen
        // would be counted again in each of them.
        Frames(3);
        EXPECT_EQ(world.teleportsSeen() - before, w.teleport ? 1u : 0u) << w.name << ": once";
    }
    // A moving body is not put back at each step once it was followed.
    ball.SetPosition({0, 0, 0});
    body.SetVelocity({5, 0});
    Frames(30);
    EXPECT_GT(body.position().x, 1.0f);
    EXPECT_NEAR(ball.position().x, body.position().x, 0.1f);
}

TEST_F(Physics2DTest, InterpolatedBodiesAreDrawnBetweenTheirLastTwoSteps) {
    GameObject& o = engine().CreateObject("Mover");
    auto& body = o.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    // From here on two positions exist: body.position() is the simulated one, while the object's
    // transform holds the drawn one, which lags behind.
    body.interpolation = Rigidbody2D::Interpolation::Interpolate;
    o.AddComponent<CircleCollider2D>();
    body.SetVelocity({1, 0});  // 0.02 per step
    engine().RunFrame(0.04);   // two steps behind it: the blend has two places to go between
    // 60 Hz frames over 50 Hz steps: a frame holds zero, one or two steps.
    float lastX = o.position().x;
    // Thirty frames of 1/60 s make half a second, or about 25 steps of 0.02 s, so at least a few
    // frames hold no step and can move the object only by blending.
    for (int i = 0; i < 30; ++i) {
        engine().RunFrame(1.0 / 60.0);
        float f = engine().time().fixedStepFraction;
        // The fraction is the share of a step still waiting to be simulated; at 1 another step
        // would already have been due.
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        // With a fraction of 0.25 the drawn x lies 0.02 * 0.75 = 0.015 behind the body.
        float x = o.position().x;
        // Drawn = body one step behind, blended forward by the fraction.
        EXPECT_NEAR(x, body.position().x - 0.02f * (1 - f), 1e-4) << "frame " << i;
        EXPECT_GT(x, lastX) << "smooth: moves every frame, also in frames without a step";
        lastX = x;
    }
}

// Writes each contact it hears to the test's journal under the other object's name. The journal
// must be set before any contact arrives and physics before a trigger contact, as the handlers use
// them unchecked; switchOff and destroyOther are optional side effects.
struct Listener : Component, ContactHandler2D {
    static constexpr const char* kTypeName = "Listener";
    std::vector<std::string>* journal = nullptr;
    Physics2D* physics = nullptr;
    GameObject* switchOff = nullptr;
    bool destroyOther = false;
    void OnTriggerEnter2D(Collider2D& other) override {
        // The line is written before the side effects run, so the other object's name is read
        // while it is still untouched. The suffix tells whether the call came during the world's
        // step, when bodies and shapes must not be removed, or after it.
        journal->push_back("enter " + other.gameObject().name() +
                           (physics->IsStepping() ? " inside" : " after"));
        if (switchOff) switchOff->SetActive(false);
        if (destroyOther) engine().Destroy(&other.gameObject());
    }
    void OnTriggerExit2D(Collider2D& other) override {
        journal->push_back("exit " + other.gameObject().name());
    }
    void OnCollisionEnter2D(Collider2D& other) override {
        journal->push_back("hit " + other.gameObject().name());
    }
};

TEST_F(Physics2DTest, ContactsAreDeliveredAfterTheStepWhereHandlersMayRemoveObjects) {
    auto& zone = Collider("Zone", {2, 0}, 0, true);
    auto& listener = zone.gameObject().AddComponent<Listener>();
    listener.journal = &journal;
    listener.physics = &physics();
    GameObject& other = engine().CreateObject("Bystander");
    other.AddComponent<BoxCollider2D>();
    // Placed level with the zone but 5 above the ball's path, so it touches nothing and can leave
    // the world only through the handler.
    other.SetLocalPosition({2, 5, 0});
    listener.switchOff = &other;

    GameObject& ball = engine().CreateObject("Ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    ball.AddComponent<CircleCollider2D>().radius = 0.2f;
    // The zone spans x from 1.5 to 2.5; the ball of radius 0.2 starts outside it on the left and
    // passes right through, which gives an enter followed by an exit.
    body.SetVelocity({5, 0});
    Frames(60);
    ASSERT_GE(journal.size(), 2u);
    EXPECT_EQ(journal[0], "enter Ball after");
    EXPECT_EQ(journal[1], "exit Ball");
    EXPECT_FALSE(other.activeSelf());
    EXPECT_EQ(PointHits({2, 5}, kAllLayers), 0) << "the switched-off collider left the world";

    // A handler that destroys what entered: the ball goes at the end of the frame, nothing
    // dangles in the world.
    journal.clear();
    // Cleared so that the second run tests destruction alone.
    listener.switchOff = nullptr;
    listener.destroyOther = true;
    // The same ball is put back at the start and sent again, so the zone has to notice a second
    // entry by a body it has already seen leave.
    ball.SetPosition({0, 0, 0});
    body.SetVelocity({5, 0});
    Frames(30);
    EXPECT_EQ(engine().Find("Ball"), nullptr);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0], "enter Ball after");
}

TEST_F(Physics2DTest, ACollisionIsHeardByBothSides) {
    // The wall has a collider and no body, so this also shows that a static side hears the
    // collision.
    auto& wall = Collider("Wall", {2, 0});
    auto& wallEars = wall.gameObject().AddComponent<Listener>();
    wallEars.journal = &journal;
    wallEars.physics = &physics();
    GameObject& ball = engine().CreateObject("Ball");
    auto& body = ball.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    ball.AddComponent<CircleCollider2D>().radius = 0.2f;
    auto& ballEars = ball.AddComponent<Listener>();
    ballEars.journal = &journal;
    ballEars.physics = &physics();
    body.SetVelocity({5, 0});
    Frames(30);
    // Exactly two lines after thirty frames: touching is reported once to each side and not again
    // while the contact lasts. Both listeners share the journal, so the order is fixed here too,
    // with the wall's line first.
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], "hit Ball");
    EXPECT_EQ(journal[1], "hit Wall");
}

TEST_F(Physics2DTest, ACollidersWithoutSizeIsLeftOutWithOneWarning) {
    // Three ways to have no area: a box without width, a circle without radius and an outline
    // whose points lie on one line. All of them touch the origin, so a shape that got into the
    // world would be hit there.
    Collider("Flat", {0, 0}).size = {0, 1};
    Collider<CircleCollider2D>("Dot", {0, 0}).radius = 0;
    Collider<PolygonCollider2D>("Line", {0, 0}).points = {{0, 0}, {1, 0}, {2, 0}};
    Frames(3);
    EXPECT_EQ(PointHits({0, 0}, kAllLayers), 0);
    int warnings = 0;
    for (const auto& line : engine().log().Lines())
        if (line.text.find("has no size") != std::string::npos) ++warnings;
    // One line for three colliders over three frames, so the warning repeats neither per collider
    // nor per step.
    EXPECT_EQ(warnings, 1);
}

TEST_F(Physics2DTest, ABodyAddedOrRemovedCarriesItsObjectsColliders) {
    GameObject& o = engine().CreateObject("Crate");
    o.AddComponent<BoxCollider2D>();
    // The collider is there first and starts out static; adding the body has to take it over, or
    // the query at the body's new place would find nothing.
    auto& body = o.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    body.SetVelocity({1, 0});
    Frames(30);
    EXPECT_GT(body.position().x, 0.4f);
    EXPECT_EQ(PointHits(body.position(), kAllLayers), 1);
    body.SetEnabled(false);  // the collider stays as a static one where the object is
    // Read after the body is switched off, so the exact comparison below fails on the slightest
    // later movement.
    Vec2 at = o.position().xy();
    Frames(5);
    EXPECT_EQ(o.position().xy(), at);
    EXPECT_EQ(PointHits(at, kAllLayers), 1);
}

// A body leaves the world and another takes its slot: a handle kept from the first reaches
// nothing, and the first reads as outside the world; so does a handle of the same body from
// before it left and came back.
TEST_F(Physics2DTest, AHandleKeptPastItsBodysRemovalReachesNothing) {
    Box2DWorld& world = Box2DWorldOf(engine());
    GameObject& first = engine().CreateObject("First");
    auto& a = first.AddComponent<Rigidbody2D>();
    a.gravityScale = 0;
    // A copy is needed because switching the body off clears the component's own handle.
    const PhysicsHandle kept = a.handle;
    ASSERT_TRUE(kept);
    a.SetEnabled(false);
    EXPECT_FALSE(a.handle);

    GameObject& second = engine().CreateObject("Second");
    second.SetLocalPosition({5, 0, 0});
    auto& b = second.AddComponent<Rigidbody2D>();
    b.gravityScale = 0;
    // The rest of the test means something only if the slot is really shared, hence an assertion
    // that stops here. Only the generation now tells the two bodies apart.
    ASSERT_EQ(b.handle.slot, kept.slot) << "the freed slot is taken again";
    EXPECT_NE(b.handle.generation, kept.generation);

    // Puts the stale handle back into a component that is out of the world. Reads must fall back
    // to its object at the origin, and the writes below must be dropped instead of reaching the
    // body at x = 5.
    a.handle = kept;
    EXPECT_FALSE(world.HasBody(a));
    EXPECT_EQ(a.position(), Vec2{}) << "its object's place, not the second body's";
    a.SetVelocity({3, 0});
    a.MovePosition({-2, 0});
    Frames(5);
    EXPECT_EQ(b.velocity(), Vec2{});
    EXPECT_FLOAT_EQ(b.position().x, 5) << "the stale handle moved the body in its slot";
    EXPECT_EQ(world.bodyCount(), 1);

    // Back in the world under a new handle; the one from before still reaches nothing.
    a.handle = {};
    // The stale handle was cleared first, so the component enters the world with none and is given
    // a fresh one.
    a.SetEnabled(true);
    ASSERT_TRUE(world.HasBody(a));
    const PhysicsHandle now = a.handle;
    // Both bodies leave before this one returns. The handle saved as now was once valid for this
    // very component, so matching the component alone is not enough: the generation has to agree
    // as well.
    b.SetEnabled(false);
    a.SetEnabled(false);
    a.SetEnabled(true);
    const PhysicsHandle later = a.handle;
    a.handle = now;
    EXPECT_FALSE(world.HasBody(a)) << "the same body, an older generation";
    // Putting the current handle back pairs the component with its live body again.
    a.handle = later;
    EXPECT_TRUE(world.HasBody(a));
}

// A clone copies its original's fields, the handle included: the copy must get a body of its
// own, and losing the clone must leave the original's body in the world.
TEST_F(Physics2DTest, AClonedBodyGetsABodyOfItsOwn) {
    Box2DWorld& world = Box2DWorldOf(engine());
    GameObject& crate = engine().CreateObject("Crate");
    crate.AddComponent<BoxCollider2D>();
    auto& body = crate.AddComponent<Rigidbody2D>();
    body.gravityScale = 0;
    GameObject& copy = engine().Instantiate(crate);
    auto* copied = copy.GetComponent<Rigidbody2D>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(world.bodyCount(), 2);
    EXPECT_TRUE(world.HasBody(*copied));
    EXPECT_NE(copied->handle, body.handle);
    copied->SetVelocity({2, 0});
    Frames(5);
    EXPECT_EQ(body.velocity(), Vec2{}) << "the clone's velocity went to the original";
    engine().Destroy(&copy);
    // Checked without a frame in between: the clone's body leaves the world during Destroy and not
    // at the end of the frame.
    EXPECT_EQ(world.bodyCount(), 1);
    EXPECT_TRUE(world.HasBody(body)) << "the clone took the original's body with it";
    EXPECT_EQ(PointHits(body.position(), kAllLayers), 1);
}

// Notes the engine's phase from inside each hook, so the order of the list is the order in which
// the hooks ran.
struct PhaseRecorder : Component {
    static constexpr const char* kTypeName = "PhaseRecorder";
    std::vector<FramePhase> seen;
    void FixedUpdate() override { seen.push_back(engine().phase()); }
    void Update() override { seen.push_back(engine().phase()); }
    void LateUpdate() override { seen.push_back(engine().phase()); }
};

TEST_F(Physics2DTest, EveryHookRunsInItsNamedPhase) {
    auto& r = engine().CreateObject("R").AddComponent<PhaseRecorder>();
    // A first frame of 0.02 holds exactly one fixed step and so gives three entries; a longer one
    // could add further FixedSteps entries at the front.
    engine().RunFrame(0.02);
    ASSERT_EQ(r.seen.size(), 3u);
    EXPECT_EQ(r.seen[0], FramePhase::FixedSteps);
    EXPECT_EQ(r.seen[1], FramePhase::Update);
    EXPECT_EQ(r.seen[2], FramePhase::LateUpdate);
    EXPECT_EQ(engine().phase(), FramePhase::Idle);
}

}  // namespace
}  // namespace farm::test
