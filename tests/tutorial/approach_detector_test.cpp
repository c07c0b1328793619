// The approach detector's stages: firing on enter and on stay, once per approach, the step test,
// stage changes from inside the event, and the distance to the player.
#include <cmath>

#include "platform/physics2d.h"
#include "tutorial/universal_tutorial_approach_detector.h"
#include "tutorial_fixture.h"

namespace farm::test {
namespace {

using Detector = UniversalTutorialApproachDetector;

// Every stage's event raises the shared counter, so the tests read how often the detector fired
// from one number.
class ApproachDetectorTest : public TutorialTest {
  protected:
    /// A 2 × 2 box at (10, 0) with the detector; the player (tagged) stands at `x`.
    Detector& AddDetector(std::vector<Detector::StageData> stages) {
        // The box spans x from 9 to 11, so a player at x left of it is 9 - x away: 1 at x = 8, and
        // 0 at x = 9.
        GameObject& o = engine().CreateObject("Spot");
        o.SetLocalPosition({10, 0, 0});
        o.AddComponent<BoxCollider2D>().size = {2, 2};
        Detector& d = o.AddComponent<Detector>();
        d.stages = std::move(stages);
        // Events are not copied with their stages: listen on the stages in place.
        for (auto& stage : d.stages) stage.onDetected.Add([this] { ++counter; });
        d.tutorial = &tutorial();
        return d;
    }
    void PlayerAt(float x) { player().SetPosition({x, 0, 0}); }
    // With an empty step id the stage is not tied to a tutorial step, so it can fire whichever
    // step is open.
    Detector::StageData Stage(float distance, std::string step = "") {
        Detector::StageData s;
        s.detectDistance = distance;
        s.tutorialStepId = std::move(step);
        return s;
    }
};

TEST_F(ApproachDetectorTest, FiresOnEnterAndOnStayAsConfigured) {
    struct Case {
        bool onEnter, onStay, oncePerEnter;
        std::vector<int> firedAfterEachFrame;  // three frames near, then away, then near again
    };
    // Take {false, true, false}: the first near frame is an enter and is ignored, the next two are
    // stays and fire, the far frame adds nothing, and the last is an enter again, giving 0, 1, 2,
    // 2, 2. With once per enter set, the second stay is silent as well, and only leaving allows
    // another shot.
    const Case cases[] = {
        {true, true, true, {1, 1, 1, 1, 2}},   {false, true, true, {0, 1, 1, 1, 1}},
        {false, true, false, {0, 1, 2, 2, 2}}, {true, false, false, {1, 1, 1, 1, 2}},
        {true, true, false, {1, 2, 3, 3, 4}},
    };
    for (const Case& c : cases) {
        Launch();
        player().tag = "Player";
        Detector::StageData s = Stage(1);
        s.detectOnEnter = c.onEnter;
        s.detectOnStay = c.onStay;
        s.onlyOncePerEnter = c.oncePerEnter;
        // Filled by push_back with a move, since an initializer list would copy its elements.
        std::vector<Detector::StageData> stages;
        stages.push_back(std::move(s));
        AddDetector(std::move(stages));
        // The counter is a fixture member and would otherwise carry the shots of the previous case
        // into this one.
        counter = 0;
        std::vector<int> fired;
        // The distances are 1, 0.5, 0.8, 9 and 0.5. The first lies exactly on the stage's limit of
        // 1 and must count as near.
        const float places[] = {8, 8.5f, 8.2f, 0, 8.5f};
        for (float x : places) {
            PlayerAt(x);
            Frames(1);
            fired.push_back(counter);
        }
        EXPECT_EQ(fired, c.firedAfterEachFrame) << c.onEnter << c.onStay << c.oncePerEnter;
    }
}

TEST_F(ApproachDetectorTest, DistanceIsToTheClosestPointOfTheCollider) {
    Launch();
    player().tag = "Player";
    // No stages are given: the distance can be asked for without one.
    Detector& d = AddDetector({});
    Frames(1);
    PlayerAt(5);
    // From x = 5 the near edge at 9 is 4 away; measuring to the centre would give 5.
    EXPECT_NEAR(d.GetCurrentDistanceToPlayer(), 4, 1e-4);
    PlayerAt(10);
    EXPECT_NEAR(d.GetCurrentDistanceToPlayer(), 0, 1e-4);
    d.gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
    // Without an enabled collider the distance is infinite, so no finite detect distance can be
    // met.
    EXPECT_TRUE(std::isinf(d.GetCurrentDistanceToPlayer()));
}

TEST_F(ApproachDetectorTest, StepTestGatesTheStageAndANewlyOpenedStepIsANewApproach) {
    configure = [](Tutorial& t) {
        for (const char* id : {"A", "B"}) t.steps.push_back(WaitingStep(id));
    };
    Launch();
    player().tag = "Player";
    std::vector<Detector::StageData> stages;
    stages.push_back(Stage(1, "B"));
    AddDetector(std::move(stages));
    PlayerAt(9);
    // The player already touches the box, but step A is open and the stage wants B. Once A is
    // completed the stage fires although the player has not moved.
    Frames(3);
    EXPECT_EQ(counter, 0);
    tutorial().CompleteStepById("A");
    Frames(1);
    EXPECT_EQ(counter, 1);
}

TEST_F(ApproachDetectorTest, AnEventThatChangesTheStageStopsTheAutomaticStep) {
    Launch();
    player().tag = "Player";
    std::vector<Detector::StageData> stages;
    stages.push_back(Stage(1));
    stages.push_back(Stage(1));
    stages.push_back(Stage(1));
    for (auto& s : stages) s.goToNextStageAfterDetect = true;
    Detector& d = AddDetector(std::move(stages));
    // Added after AddDetector, on the stage in its final place, so it runs besides the counting
    // listener.
    d.stages[0].onDetected.Add([&d] { d.SetStage(2); });
    PlayerAt(9);
    Frames(1);
    // The jump made inside the event stands: the automatic step neither moves the stage on nor
    // pulls it back to 1, and stage 2 does not fire in the same frame.
    EXPECT_EQ(d.CurrentStageIndex(), 2);
    EXPECT_EQ(counter, 1);
    Frames(1);  // a new approach on the new stage; the last stage stays
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(d.CurrentStageIndex(), 2);
    d.NextStage();
    EXPECT_EQ(d.CurrentStageIndex(), 2);
    EXPECT_TRUE(d.playerInsideDistance());  // nothing changed at the last stage
    d.SetStage(0);
    d.PreviousStage();
    EXPECT_EQ(d.CurrentStageIndex(), 0);
    // Indexes outside the three stages are clamped: -5 becomes 0 and 99 becomes 2.
    d.SetStage(-5);
    EXPECT_EQ(d.CurrentStageIndex(), 0);
    d.SetStage(99);
    EXPECT_EQ(d.CurrentStageIndex(), 2);
}

TEST_F(ApproachDetectorTest, WithoutPlayerOrArmedStageNothingFires) {
    Launch();
    std::vector<Detector::StageData> stages;
    stages.push_back(Stage(100));
    Detector& d = AddDetector(std::move(stages));
    // The player is not tagged here and the search by tag is off, so the detector has nobody to
    // measure although the stage reaches 100 units.
    d.autoFindPlayerByTag = false;
    Frames(2);
    EXPECT_EQ(counter, 0);
    d.player = &player();
    // With the player now assigned, the disarmed stage is the only thing that holds the event
    // back; arming it again fires on the next frame.
    d.DisableCurrentStageDetect();
    Frames(2);
    EXPECT_EQ(counter, 0);
    d.EnableCurrentStageDetect();
    Frames(1);
    EXPECT_EQ(counter, 1);
}

}  // namespace
}  // namespace farm::test
