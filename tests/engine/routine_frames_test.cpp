// Routine frames come from the engine's pool: reused once a routine ends, a frame too big for a
// block on the heap (counted, logged once), routines that are not a component's own on the heap.
#include <array>

#include "engine/routine_frames.h"
#include "engine_fixture.h"

namespace farm::test {
namespace {

using Pool = detail::RoutineFramePool;

class Runner : public Component {
  public:
    int steps = 0;
    Routine For(int frames) {
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame{};
            ++steps;
        }
    }
    // Keeps more than a block across its wait.
    Routine Big(int seed) {
        std::array<int, Pool::kBlockBytes / sizeof(int)> values{};
        for (size_t i = 0; i < values.size(); ++i) values[i] = seed + static_cast<int>(i);
        co_await NextFrame{};
        long long sum = 0;
        for (int v : values) sum += v;
        bigSum = sum;
    }
    long long bigSum = 0;
};

// Not a member of a component: nothing tells it which engine runs it.
Routine Counting(int& steps) {
    co_await NextFrame{};
    ++steps;
}

class RoutineFramesTest : public EngineTest {
  protected:
    Runner& runner() {
        if (!runner_) runner_ = &engine().CreateObject("R").AddComponent<Runner>();
        return *runner_;
    }
    const Pool::Stats& stats() { return engine().routineFrames().stats(); }
    Runner* runner_ = nullptr;
};

TEST_F(RoutineFramesTest, AComponentsRoutinesReuseTheBlocksOfFinishedOnes) {
    Runner& r = runner();
    // Three at a time, four times over: three blocks serve them all.
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 3; ++i) ASSERT_NE(r.StartRoutine(r.For(2)), 0u);
        EXPECT_EQ(stats().inUse, 3u);
        Frames(3);
        EXPECT_EQ(stats().inUse, 0u) << "finished routines give their blocks back";
    }
    EXPECT_EQ(r.steps, 4 * 3 * 2) << "pooled frames run as any other";
    EXPECT_EQ(stats().pooled, 12u);
    EXPECT_EQ(stats().blocks, 3u);
    EXPECT_EQ(stats().onHeap, 0u);
    EXPECT_GT(stats().largest, 0u);
}

TEST_F(RoutineFramesTest, StoppedAndRefusedRoutinesGiveTheirBlocksBack) {
    Runner& r = runner();
    const RoutineId id = r.StartRoutine(r.For(100));
    r.StartRoutine(r.For(100));
    EXPECT_EQ(stats().inUse, 2u);
    r.StopRoutine(id);
    EXPECT_EQ(stats().inUse, 1u);
    r.gameObject().SetActive(false);  // stops the other
    EXPECT_EQ(stats().inUse, 0u);
    EXPECT_EQ(r.StartRoutine(r.For(1)), 0u) << "an inactive object starts nothing";
    EXPECT_EQ(stats().inUse, 0u);
    EXPECT_EQ(stats().blocks, 2u) << "the refused routine's frame went back to the free list";
    r.gameObject().SetActive(true);
    r.StartRoutine(r.For(1));
    Engine* e = &engine();
    engine().Destroy(&r.gameObject());
    EXPECT_EQ(e->routineFrames().stats().inUse, 0u) << "a destroyed owner's routines go too";
}

TEST_F(RoutineFramesTest, AFrameBiggerThanABlockIsMadeOnTheHeapAndSaidOnce) {
    Runner& r = runner();
    for (int i = 0; i < 2; ++i) ASSERT_NE(r.StartRoutine(r.Big(10 * i)), 0u);
    Frames(1);
    constexpr long long n = Pool::kBlockBytes / sizeof(int);
    EXPECT_EQ(r.bigSum, 10 * n + n * (n - 1) / 2) << "the heap frame keeps its locals";
    EXPECT_EQ(stats().onHeap, 2u);
    EXPECT_EQ(stats().pooled, 0u);
    EXPECT_EQ(stats().inUse, 0u);
    EXPECT_GT(stats().largest, Pool::kBlockBytes);
    int warnings = 0;
    for (const LogLine& line : engine().log().Lines())
        if (line.level == LogLevel::Warning && line.text.find("Routine frame of") == 0) ++warnings;
    EXPECT_EQ(warnings, 1);
}

TEST_F(RoutineFramesTest, ARoutineThatIsNotAComponentsOwnRunsFromTheHeap) {
    int steps = 0;
    ASSERT_NE(runner().StartRoutine(Counting(steps)), 0u);
    Frames(2);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(stats().pooled, 0u);
    EXPECT_EQ(stats().onHeap, 0u);
}

TEST_F(RoutineFramesTest, AnUnstartedRoutineMayOutliveItsEngine) {
    Runner& r = runner();
    Routine kept = r.For(1);
    r.StartRoutine(r.For(5));
    engine_.reset();
    // The pool stays for the frame still out and goes with it (the sanitizer build checks both).
    kept = Routine();
    Start();
    EXPECT_EQ(stats().inUse, 0u);
}

}  // namespace
}  // namespace farm::test
