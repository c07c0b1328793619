// Cost of the frame loop itself: a scene of idle components, and one whose components each run a
// routine waiting a frame.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/engine.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

class Idle : public Component {
  public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

// The loop in the routine has no exit, so the one started in Start stays alive for the whole run
// and is resumed after every NextFrame wait.
class Looping : public Component {
  public:
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) co_await NextFrame{};
    }
};

// T is the component put on each object, so both cases time the same loop and differ only in what
// their components do.
template <class T>
void Frame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "farm-bench-frame";
    auto clock = std::make_shared<ManualClock>();
    Engine engine(Engine::Setup{.dataDir = dir, .clock = clock, .echoLog = false});
    for (int i = 0; i < state.range(0); ++i) {
        auto& o = engine.CreateObject("Object" + std::to_string(i));
        o.AddComponent<T>();
    }
    engine.RunFrame(1.0 / 60);  // Start hooks
    // Counted from here, after the first frame, so that creating the objects and starting the
    // routines stay out of allocs_per_frame.
    long long before = farm::test::AllocationCount();
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        engine.RunFrame(1.0 / 60);
    }
    state.counters["allocs_per_frame"] = double(farm::test::AllocationCount() - before) /
                                         double(std::max<int64_t>(1, state.iterations()));
    // An item is one object in one frame: 200 for every iteration.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}

BENCHMARK_TEMPLATE(Frame, Idle)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(Frame, Looping)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
