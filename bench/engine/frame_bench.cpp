// Cost of the frame loop itself: a scene of idle components, and one whose components each run a
// routine waiting a frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "platform/engine.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Counting allocations means replacing the global operators; GCC mistakes the pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace farm {
namespace {

class Idle : public Component {
  public:
    void Update() override { benchmark::DoNotOptimize(this); }
};

class Looping : public Component {
  public:
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
        for (;;) co_await NextFrame{};
    }
};

template <class T>
void Frame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "farm-bench-frame";
    auto clock = std::make_shared<ManualClock>();
    Engine engine(Engine::Setup{dir, clock, nullptr, false});
    for (int i = 0; i < state.range(0); ++i) {
        auto& o = engine.CreateObject("Object" + std::to_string(i));
        o.AddComponent<T>();
    }
    engine.RunFrame(1.0 / 60);  // Start hooks
    long long before = g_allocations;
    for (auto _ : state) {
        clock->Advance(1.0 / 60);
        engine.RunFrame(1.0 / 60);
    }
    state.counters["allocs_per_frame"] =
        double(g_allocations - before) / double(std::max<int64_t>(1, state.iterations()));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    std::filesystem::remove_all(dir);
}

BENCHMARK_TEMPLATE(Frame, Idle)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(Frame, Looping)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
