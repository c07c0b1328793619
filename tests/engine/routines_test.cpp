/*
 * Steps an engine frame by frame and checks when coroutine routines and delayed calls resume, stop
 * or are refused. A test starts a routine on a component, lets some frames of 1/60 s pass and then
 * compares a count that the routine raises, or asks whether its id still runs. Stopping hangs on
 * the object's active state and life, not on the component's enabled flag. The last test steps a
 * manual clock alone, with no engine.
 */
#include "engine_fixture.h"

namespace farm::test {
namespace {

class Waiter : public Component {
  public:
    int steps = 0;
    bool flag = false;
    Routine Frames() {
        // The loop has no end of its own: only a stop from outside finishes this routine.
        for (;;) {
            co_await NextFrame{};
            ++steps;
        }
    }
    Routine GameWait(float s) {
        co_await WaitForSeconds{s};
        ++steps;
    }
    Routine RealWait(float s) {
        co_await WaitForSecondsRealtime{s};
        ++steps;
    }
    Routine Until() {
        // The condition reads `flag` through `this`, so a change made after the wait began is
        // still seen.
        co_await WaitUntil{[this] { return flag; }};
        ++steps;
    }
};

TEST_F(EngineTest, ARoutineStopsWhenItsObjectBecomesInactive) {
    auto& w = engine().CreateObject("W").AddComponent<Waiter>();
    RoutineId id = w.StartRoutine(w.Frames());
    Frames(3);
    EXPECT_EQ(w.steps, 3);
    w.gameObject().SetActive(false);
    EXPECT_FALSE(w.IsRoutineRunning(id));
    w.gameObject().SetActive(true);
    Frames(3);
    EXPECT_EQ(w.steps, 3) << "a stopped routine does not come back";
}

TEST_F(EngineTest, ARoutineStopsWithItsDestroyedObject) {
    auto& w = engine().CreateObject("W").AddComponent<Waiter>();
    RoutineId id = w.StartRoutine(w.Frames());
    engine().Destroy(&w.gameObject());
    Frames(2);
    // The destroy may already have ended the life of `w`, so a component on a new object is asked
    // about the id.
    auto& probe = engine().CreateObject("Probe").AddComponent<Waiter>();
    EXPECT_FALSE(probe.IsRoutineRunning(id));
}

TEST_F(EngineTest, DisablingTheComponentAloneKeepsItsRoutines) {
    auto& w = engine().CreateObject("W").AddComponent<Waiter>();
    w.StartRoutine(w.Frames());
    w.SetEnabled(false);
    Frames(2);
    EXPECT_EQ(w.steps, 2);
}

TEST_F(EngineTest, StartingOnAnInactiveObjectRefuses) {
    auto& o = engine().CreateObject("W");
    auto& w = o.AddComponent<Waiter>();
    o.SetActive(false);
    // An id of 0 means refused; started routines get another value.
    EXPECT_EQ(w.StartRoutine(w.Frames()), 0u);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "inactive"));
}

TEST_F(EngineTest, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    auto& w = engine().CreateObject("W").AddComponent<Waiter>();
    w.StartRoutine(w.GameWait(0.5f));
    w.StartRoutine(w.RealWait(0.5f));
    // At scale 0 the 40 frames add 0.67 s to the real wait, past its 0.5 s, and nothing to the
    // game wait. Back at scale 1, the next 40 frames carry the game wait past 0.5 s too.
    engine().time().timeScale = 0;
    Frames(40);  // 0.67 s of real time, no game time
    EXPECT_EQ(w.steps, 1);
    engine().time().timeScale = 1;
    Frames(40);
    EXPECT_EQ(w.steps, 2);
}

TEST_F(EngineTest, WaitUntilResumesOnTheFirstFrameTheConditionHolds) {
    auto& w = engine().CreateObject("W").AddComponent<Waiter>();
    w.StartRoutine(w.Until());
    Frames(3);
    EXPECT_EQ(w.steps, 0);
    w.flag = true;
    Frames(1);
    EXPECT_EQ(w.steps, 1);
}

TEST_F(EngineTest, DelayedCallsFireOnceAndCanBeCancelled) {
    auto& w = engine().CreateObject("W").AddComponent<Waiter>();
    int fired = 0, cancelled = 0;
    w.Invoke([&] { ++fired; }, 0.1f);
    RoutineId c = w.Invoke([&] { ++cancelled; }, 0.1f);
    EXPECT_TRUE(w.IsInvoking(c));
    w.CancelInvoke(c);
    EXPECT_FALSE(w.IsInvoking(c));
    // 0.1 s is six frames. Five (0.083 s) are surely too few and seven (0.117 s) surely enough,
    // while the sixth would hang on float rounding.
    Frames(5);
    EXPECT_EQ(fired, 0);
    Frames(2);
    EXPECT_EQ(fired, 1);
    Frames(20);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(EngineTest, ARoutineMayStopItselfWhileRunning) {
    struct SelfStop : Component {
        int runs = 0;
        Routine Run() {
            for (;;) {
                ++runs;
                // The stop comes from inside the running body, which still goes on to its
                // `co_await`. Nothing resumes it there, so `runs` stays 2.
                if (runs == 2) StopAllRoutines();
                co_await NextFrame{};
            }
        }
    };
    auto& s = engine().CreateObject("S").AddComponent<SelfStop>();
    s.StartRoutine(s.Run());
    Frames(5);
    EXPECT_EQ(s.runs, 2);
}

}  // namespace
}  // namespace farm::test

namespace farm::test {
namespace {

TEST(ManualClockTest, SixtyFramesOfASixtiethMakeOneSecondOfTicks) {
    ManualClock clock(0);
    // 600 steps make 10 s. Cutting each step to whole ticks could lose a part of a tick 600 times
    // over, which the tolerance of one tick would not forgive.
    for (int i = 0; i < 600; ++i) clock.Advance(1.0 / 60.0);
    EXPECT_NEAR(static_cast<double>(clock.UtcNowTicks()), 10.0 * kTicksPerSecond, 1.0);
    EXPECT_NEAR(clock.RealSeconds(), 10.0, 1e-9);
}

}  // namespace
}  // namespace farm::test
