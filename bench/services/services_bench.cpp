// Logging one analytics event from a frame: the facade normalises the name and hands the desktop
// SDK a formatted line, which a writer thread appends to the file. The frame side must stay far
// below a frame's budget and never touch the disk (the writer thread does, off the frame).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "backends/local/json_lines_file.h"
#include "backends/local/local_services.h"
#include "platform/engine.h"
#include "services/crash_reporter.h"
#include "services/lite_analytics.h"
#include "services/services_bootstrap.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

struct ServicesEngine {
    ServicesEngine() {
        std::filesystem::remove_all(dir);
        local = &InstallLocalServices(engine);
        engine.CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
        engine.CreateObject("CrashReporter").AddComponent<CrashReporter>();
        analytics = &engine.CreateObject("LiteAnalytics").AddComponent<LiteAnalytics>();
        for (int i = 0; i < 5; ++i) {
            clock->Advance(1.0 / 60);
            engine.RunFrame(1.0 / 60);
        }
    }
    ~ServicesEngine() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "farm-bench-services";
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{Engine::Setup{.dataDir = dir, .clock = clock, .echoLog = false}};
    LocalServices* local = nullptr;
    LiteAnalytics* analytics = nullptr;
};

/// A game logs a few events a second; a loop of millions outruns the disk. Now and then the
/// untimed writer catches up, so the queue stays short and no event is refused.
constexpr int64_t kDrainEvery = 4096;
void Drain(benchmark::State& state, ServicesEngine& host) {
    state.PauseTiming();
    host.local->FlushFiles();
    state.ResumeTiming();
}

/// After the timed loop: every event was accepted and reached the file.
void CheckWritten(benchmark::State& state, ServicesEngine& host, uint64_t acceptedBefore) {
    const uint64_t accepted = host.local->analyticsFile().accepted() - acceptedBefore;
    if (accepted < static_cast<uint64_t>(state.iterations()))
        state.SkipWithError("events were refused");
    if (!host.local->FlushFiles()) state.SkipWithError("lines were lost");
}

/// A scene opening: name normalisation, two parameters, one JSON line queued.
void BM_LogEvent(benchmark::State& state) {
    ServicesEngine host;
    if (!host.analytics->ready()) state.SkipWithError("analytics never became ready");
    const std::string scene = "MainScene";
    const uint64_t accepted = host.local->analyticsFile().accepted();
    const uint64_t allocations = test::AllocationCount();
    int64_t n = 0;
    for (auto _ : state) {
        host.analytics->TrackSceneOpen(scene, 1);
        if (++n % kDrainEvery == 0) Drain(state, host);
    }
    state.counters["allocs_per_event"] = benchmark::Counter(
        double(test::AllocationCount() - allocations), benchmark::Counter::kAvgIterations);
    CheckWritten(state, host, accepted);
}
BENCHMARK(BM_LogEvent)->Unit(benchmark::kMicrosecond);

/// A panel opening: a name built from a token, no parameters.
void BM_LogPanelEvent(benchmark::State& state) {
    ServicesEngine host;
    if (!host.analytics->ready()) state.SkipWithError("analytics never became ready");
    const std::string panel = "Animal Shop Panel";
    const uint64_t accepted = host.local->analyticsFile().accepted();
    int64_t n = 0;
    for (auto _ : state) {
        host.analytics->TrackPanelOpen(panel);
        if (++n % kDrainEvery == 0) Drain(state, host);
    }
    CheckWritten(state, host, accepted);
}
BENCHMARK(BM_LogPanelEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
