// The arrow toward the open step's target, the distance label, the caption and the completion
// of steps that end when the player comes near.
#include <cmath>

#include "platform/physics2d.h"
#include "tutorial_fixture.h"

namespace farm::test {
namespace {

// Launches a scene whose one step points at target A, then reads the result from the arrow's
// rotation, the distance and caption labels, and whether the tutorial still runs. LaunchPointing
// sets the common part, and each test adjusts the tutorial, the step or the target through a
// callback that runs before the tutorial wakes. The player starts at the origin, so a target's
// coordinates are also its offset from the player. Completing the only step ends the tutorial,
// which is how the nearness tests see completion.
class TutorialPointerTest : public TutorialTest {
  protected:
    /// One step pointing at target A, which stands at (x, y) with no collider.
    void LaunchPointing(float x, float y, std::function<void(Tutorial&, Step&)> more = {}) {
        // The callback is copied into configure, which is kept as a member and runs later, inside
        // Launch.
        configure = [this, x, y, more](Tutorial& t) {
            t.saveCompletedSteps = false;  // every launch opens the step again
            // Build has just created the targets for this scene; pointers from an earlier launch
            // are no longer in the list.
            targets[0]->SetLocalPosition({x, y, 0});
            Step step = WaitingStep("Walk");
            step.target = targets[0];
            step.targetLabel = {"Ripe wheat", "Trigo maduro", "Trigo"};
            // Runs after the defaults and before the step is moved into the list, so it can
            // override any of them.
            if (more) more(t, step);
            t.steps.push_back(std::move(step));
        };
        Launch();
        Frames(1);
    }
};

// The label is the distance times the multiplier, rounded up and then capped: 3.2 × 2 = 6.4 shows
// as 7m, and 4 with a cap of 3 shows as 3m. The side does not matter: -6 × 0.5 gives 3m. A
// multiplier of 0 does not blank the distance: 10 units still show as 1m.
TEST_F(TutorialPointerTest, DistanceLabelIsRoundedUpScaledAndLimited) {
    struct Case {
        float x;
        float multiplier;
        int max;
        const char* expected;
    };
    const Case cases[] = {{3.2f, 2, 999, "7m"},  {0, 1, 999, "0m"},  {5000, 1, 999, "999m"},
                          {2.01f, 1, 999, "3m"}, {10, 0, 999, "1m"}, {4, 1, 3, "3m"},
                          {-6, 0.5f, 999, "3m"}};
    for (const Case& c : cases) {
        LaunchPointing(c.x, 0, [&c](Tutorial& t, Step&) {
            t.distanceMultiplier = c.multiplier;
            t.maxDisplayedDistance = c.max;
        });
        EXPECT_TRUE(ArrowShown());
        EXPECT_EQ(DistanceLabel(), c.expected) << c.x << " × " << c.multiplier;
    }
}

TEST_F(TutorialPointerTest, ArrowTurnsTowardTheTargetAndHidesWhileTheFormShows) {
    LaunchPointing(0, 5);
    // The angle runs counter-clockwise from the x axis, so a target straight above the player
    // gives 90.
    EXPECT_NEAR(engine().Find("Canvas/Arrow/Image")->localRotation().EulerZ(), 90, 1e-3);
    EXPECT_EQ(engine().Find("Canvas/Caption")->GetComponent<Text>()->text, "Ripe wheat");
    EXPECT_TRUE(engine().Find("Canvas/Caption")->activeSelf());
    // No frame runs between the change and the check, so the caption has to follow the language
    // event itself.
    ChangeLanguage(Lang::Spanish);
    EXPECT_EQ(engine().Find("Canvas/Caption")->GetComponent<Text>()->text, "Trigo maduro");

    LaunchPointing(0, 5, [](Tutorial&, Step& s) { s.texts = {Page("Walk there")}; });
    EXPECT_TRUE(FormShown());
    EXPECT_FALSE(ArrowShown());
    tutorial().OnTalkingFormPressed();
    tutorial().OnTalkingFormPressed();
    Frames(1);
    // Once the form is gone the arrow returns, since the step is still open and waits for an
    // outside call.
    EXPECT_TRUE(ArrowShown());
}

TEST_F(TutorialPointerTest, WalkingNearCompletesWithTheModesThreshold) {
    struct Case {
        Tutorial::DistanceCalculationMode mode;
        float targetX, targetY;
        float multiplier;
        bool completes;
    };
    using M = Tutorial::DistanceCalculationMode;
    // XY measures both axes, while the single-axis modes ignore the other one: a target at (100,
    // 0) is at distance 0 for YOnly and 100 for XOnly.
    const Case cases[] = {
        {M::XY, 4, 0, 1, true},
        {M::XY, 6, 0, 1, false},
        {M::YOnly, 100, 0, 1, true},
        {M::XOnly, 0, 100, 1, true},
        {M::XOnly, 100, 0, 1, false},
        {M::XY, 9, 0, 2, true},  // 9 world units show as 18, the threshold of 5 is 2.5 world units
        {M::XY, 3, 0, 2, false},
        {M::XY, 40000, 0, 0, true}};
    for (const Case& c : cases) {
        LaunchPointing(c.targetX, c.targetY, [&c](Tutorial& t, Step& s) {
            t.distanceCalculationMode = c.mode;
            t.distanceMultiplier = c.multiplier;
            s.autoCompleteWhenNear = true;
            s.waitForExternalEvent = false;
            // The threshold is compared with the scaled distance, not with world units. The row at
            // 9 gets 20, and 9 × 2 = 18 lies within it; the row at 3 gets 5, and 3 × 2 = 6 lies
            // outside.
            s.hidePointerDistance = c.multiplier == 2 && c.targetX == 9 ? 20 : 5;
        });
        EXPECT_EQ(!tutorial().isTutorialRunning(), c.completes)
            << static_cast<int>(c.mode) << " at " << c.targetX << "," << c.targetY;
    }
}

TEST_F(TutorialPointerTest, ANearStepWithoutTargetOrPlayerCompletesWithAWarning) {
    configure = [](Tutorial& t) {
        Step step = WaitingStep("Walk");
        step.autoCompleteWhenNear = true;
        step.waitForExternalEvent = false;
        t.steps.push_back(std::move(step));
        t.steps.push_back(WaitingStep("After"));
    };
    Launch();
    // The step with nothing to measure is passed over within Launch's first frame, so it cannot
    // block the steps after it.
    EXPECT_EQ(tutorial().currentStepIndex(), 1);
    EXPECT_EQ(Warnings("is missing; completing it"), 1);

    // A target destroyed while its step waits.
    LaunchPointing(50, 0, [](Tutorial&, Step& s) {
        s.autoCompleteWhenNear = true;
        s.waitForExternalEvent = false;
    });
    // At 50 units the step is not near enough to end, so the end seen below comes from the
    // destroyed target.
    ASSERT_TRUE(tutorial().isTutorialRunning());
    engine().Destroy(targets[0]);
    Frames(2);
    EXPECT_FALSE(tutorial().isTutorialRunning());
}

TEST_F(TutorialPointerTest, TheArrowMeasuresToTheClosestPointOfTheTargetsCollider) {
    // Target A at (10, 5), the player at the origin: its centre is 11.2 away, the near corner of
    // a 2 × 2 box (9, 4) 9.85.
    enum class Own { None, Box, DisabledBox, Circle };
    enum class Child { None, Box, InactiveBox };
    struct Case {
        const char* what;
        Own own;
        Child child;
        const char* expected;
    };
    const Case cases[] = {
        {"own box", Own::Box, Child::None, "10m"},
        {"own circle of radius 1", Own::Circle, Child::None, "11m"},
        {"own box disabled: the position", Own::DisabledBox, Child::None, "12m"},
        {"a child's box", Own::None, Child::Box, "10m"},
        {"an inactive child's box: the position", Own::None, Child::InactiveBox, "12m"},
        {"own box disabled before a child's: the position", Own::DisabledBox, Child::Box, "12m"},
        {"no collider: the position", Own::None, Child::None, "12m"},
    };
    // The centre is √125 ≈ 11.18 away and shows as 12m, the box corner √97 ≈ 9.85 as 10m, and the
    // circle's edge 11.18 - 1 = 10.18 as 11m. Each answer has its own label, so the label tells
    // which point was measured.
    for (const Case& c : cases) {
        LaunchPointing(10, 5, [this, &c](Tutorial&, Step&) {
            GameObject& target = *targets[0];
            if (c.own == Own::Circle) {
                target.AddComponent<CircleCollider2D>().radius = 1;
            } else if (c.own != Own::None) {
                auto& box = target.AddComponent<BoxCollider2D>();
                box.size = {2, 2};
                // A disabled box on the target still counts as the collider found: the search does
                // not go on to the child's box, and the position is used.
                box.SetEnabled(c.own == Own::Box);
            }
            if (c.child != Child::None) {
                // The child sits at the target's own place, so its box has the same near corner as
                // an own box would.
                GameObject& child = engine().CreateObject("Part", &target);
                child.AddComponent<BoxCollider2D>().size = {2, 2};
                if (c.child == Child::InactiveBox) child.SetActive(false);
            }
        });
        ASSERT_TRUE(ArrowShown()) << c.what;
        EXPECT_EQ(DistanceLabel(), c.expected) << c.what;
    }
}

// The corner lies at about 23.96 degrees and the centre at about 26.57, far enough apart for the
// tolerance to tell them apart.
TEST_F(TutorialPointerTest, TheArrowTurnsToTheColliderAndFollowsItWhenTheTargetMoves) {
    LaunchPointing(10, 5, [this](Tutorial&, Step&) {
        targets[0]->AddComponent<BoxCollider2D>().size = {2, 2};
    });
    // Toward the box's near corner (9, 4), not its centre.
    EXPECT_NEAR(engine().Find("Canvas/Arrow/Image")->localRotation().EulerZ(),
                std::atan2(4.0f, 9.0f) * 180 / kPi, 1e-2);
    EXPECT_EQ(DistanceLabel(), "10m");
    // Moved between frames, before any physics step has seen the new place.
    targets[0]->SetLocalPosition({20, 0, 0});
    Frames(1);
    // The box now spans x from 19 to 21, so its near side is 19 away and level with the player.
    EXPECT_EQ(DistanceLabel(), "19m");
    EXPECT_NEAR(engine().Find("Canvas/Arrow/Image")->localRotation().EulerZ(), 0, 1e-2);
    // The player stands right above the box, whose top is at y = 1: 10 - 1 = 9, straight down.
    player().SetLocalPosition({20, 10, 0});
    Frames(1);
    EXPECT_EQ(DistanceLabel(), "9m");
    EXPECT_NEAR(engine().Find("Canvas/Arrow/Image")->localRotation().EulerZ(), -90, 1e-2);
}

}  // namespace
}  // namespace farm::test
