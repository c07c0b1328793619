/*
 * Checks when the engine calls each component hook, by letting components write into one shared
 * journal and comparing its exact contents. Creation, activation, pause and quit call their hooks
 * at once, inside the call that causes them, whereas start, fixed step, update and late update
 * come only from running frames. Most tests clear the journal after setup, so that what is
 * compared belongs to the step under test alone.
 */
#include <string>
#include <vector>

#include "engine_fixture.h"

namespace farm::test {
namespace {

// Writes every hook it sees into a shared journal.
class Journal : public Component {
  public:
    static constexpr const char* kTypeName = "Journal";
    explicit Journal(std::vector<std::string>* out, std::string tag = "J") : out_(out), tag_(tag) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void Note(const std::string& what) { out_->push_back(tag_ + "." + what); }

  private:
    std::vector<std::string>* out_;
    std::string tag_;
};

// A lower execution order goes first; components that set none, such as plain Journal, come after
// this one both at scene load and in each frame phase.
class Early : public Journal {
  public:
    static constexpr int kExecutionOrder = -100;
    static constexpr const char* kTypeName = "Early";
    using Journal::Journal;
};

class RoutineJournal : public Journal {
  public:
    using Journal::Journal;
    // Replaces Journal's Start, so it must note "Start" itself before launching the routine.
    void Start() override {
        Note("Start");
        StartRoutine(Run());
    }
    // Never finishes by itself. It waits before its first note, so the frame that starts it shows
    // no "Routine" entry, and each later frame shows one.
    Routine Run() {
        for (;;) {
            co_await NextFrame{};
            Note("Routine");
        }
    }
};

TEST_F(EngineTest, HooksRunInFrameOrder) {
    auto& o = engine().CreateObject("A");
    o.AddComponent<RoutineJournal>(&journal);
    // The object is already active, so both hooks have run by the time AddComponent returns, with
    // no frame in between.
    EXPECT_EQ(journal, (std::vector<std::string>{"J.Awake", "J.OnEnable"}));
    journal.clear();
    Frames(1, 0.02);  // exactly one fixed step
    EXPECT_EQ(journal,
              (std::vector<std::string>{"J.Start", "J.FixedUpdate", "J.Update", "J.LateUpdate"}));
    journal.clear();
    // The routine resumes in the second frame, after Update and before LateUpdate.
    Frames(1, 0.02);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"J.FixedUpdate", "J.Update", "J.Routine", "J.LateUpdate"}));
}

TEST_F(EngineTest, FixedStepsFollowAccumulatedGameTime) {
    engine().CreateObject("A").AddComponent<Journal>(&journal);
    // Steps are 0.02 long: 0.05 gives two and leaves 0.01, and the next frame's 0.01 completes a
    // third, so the count is 3. A single frame of 0.01 would give none.
    Frames(1, 0.05);  // 2 steps, 0.01 left over
    Frames(1, 0.01);  // 0.02 accumulated: one more
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "J.FixedUpdate"), 3);
    // A zero scale stops game time, so nothing accumulates and the count stays at 3, while the
    // unscaled delta still reports the real 0.05.
    engine().time().timeScale = 0;
    Frames(5, 0.05);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "J.FixedUpdate"), 3);
    EXPECT_FLOAT_EQ(engine().time().deltaTime, 0.0f);
    EXPECT_FLOAT_EQ(engine().time().unscaledDeltaTime, 0.05f);
}

TEST_F(EngineTest, ExecutionOrderDecidesCreationOrderAtSceneLoad) {
    // Creation hooks are held back until the whole scene is built, then run by execution order.
    // Otherwise "late", created first, would wake first. Each component gets Awake and OnEnable
    // together before the next one wakes.
    engine().RegisterScene("S", [&](Engine& e) {
        e.CreateObject("late").AddComponent<Journal>(&journal, "late");
        e.CreateObject("early").AddComponent<Early>(&journal, "early");
    });
    engine().LoadScene("S");
    EXPECT_EQ(journal, (std::vector<std::string>{"early.Awake", "early.OnEnable", "late.Awake",
                                                 "late.OnEnable"}));
    journal.clear();
    // Far shorter than a fixed step of 0.02, so no FixedUpdate entries appear in the list.
    Frames(1, 0.001);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"early.Start", "late.Start", "early.Update", "late.Update",
                                        "early.LateUpdate", "late.LateUpdate"}));
}

TEST_F(EngineTest, DeactivatingAParentDisablesItsChildrenAndReactivatingEnablesThem) {
    auto& parent = engine().CreateObject("P");
    auto& child = engine().CreateObject("C", &parent);
    child.AddComponent<Journal>(&journal);
    journal.clear();
    parent.SetActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched; only the state worked out through its parents changes.
    // That is what lets it come back when the parent does.
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(journal, (std::vector<std::string>{"J.OnDisable"}));
    Frames(2);
    EXPECT_EQ(journal.size(), 1u) << "no frame hooks while inactive";
    parent.SetActive(true);
    EXPECT_EQ(journal.back(), "J.OnEnable");
}

TEST_F(EngineTest, CreationWaitsUntilTheObjectIsFirstActive) {
    auto& o = engine().CreateObject("A");
    o.SetActive(false);
    o.AddComponent<Journal>(&journal);
    Frames(3);
    EXPECT_TRUE(journal.empty());
    o.SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"J.Awake", "J.OnEnable"}));
    // Awake belongs to the first activation only, while OnEnable follows each one: two activations
    // give one Awake and two OnEnable.
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "J.Awake"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "J.OnEnable"), 2);
}

TEST_F(EngineTest, DisablingTheComponentRunsOnDisableAndSkipsUpdates) {
    auto& j = engine().CreateObject("A").AddComponent<Journal>(&journal);
    Frames(1);
    journal.clear();
    j.SetEnabled(false);
    // Repeating the current state must not run OnDisable again; the list below holds a single
    // entry.
    j.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"J.OnDisable"}));
    j.SetEnabled(true);
    EXPECT_EQ(journal.back(), "J.OnEnable");
}

TEST_F(EngineTest, StartRunsOnlyOnceTheComponentIsEnabled) {
    auto& o = engine().CreateObject("A");
    auto& j = o.AddComponent<Journal>(&journal);
    // Disabled before any frame, so Start stays pending rather than being lost, and runs in the
    // first frame after enabling.
    j.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "J.Start"), 0);
    j.SetEnabled(true);
    Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "J.Start"), 1);
}

TEST_F(EngineTest, PauseAndQuitReachComponentsAndQuitDestroysEverything) {
    engine().CreateObject("A").AddComponent<Journal>(&journal);
    journal.clear();
    engine().SetPaused(true);
    engine().SetPaused(false);
    engine().Quit();
    // The second call must add nothing: the journal holds one Quit, followed by one OnDisable and
    // one OnDestroy.
    engine().Quit();
    EXPECT_EQ(journal, (std::vector<std::string>{"J.Pause", "J.Resume", "J.Quit", "J.OnDisable",
                                                 "J.OnDestroy"}));
    EXPECT_TRUE(engine().roots().empty());
}

}  // namespace
}  // namespace farm::test
