// The recorder's level meter while it records: every frame takes one reading of the last
// meterWindowSamples samples. A reading must not touch the heap.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "animals/voice_animal_recorder.h"
#include "animals/voice_samples.h"
#include "backends/headless/test_microphone.h"
#include "platform/engine.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

constexpr int kRate = 16000;
constexpr double kFrame = 1.0 / 60;
// Frames measured: well inside one recording, so no stop falls into the loop.
constexpr int kFrames = 20000;

std::vector<float> Noise(int samples, float amplitude) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> v(static_cast<size_t>(samples));
    for (float& x : v) x = d(rng);
    return v;
}

/// An engine whose recorder records for ten minutes from a noisy test microphone.
struct RecordingScene {
    explicit RecordingScene(bool record, int window) {
        engine.log().SetEcho(false);
        mic->FeedSamples(Noise(kRate * (kFrames / 60 + 10), 0.5f), kRate);
        engine.AddSystem(std::make_shared<Microphone>(mic, engine.log()));
        GameObject& o = engine.CreateObject("VoiceRecorder");
        o.SetActive(false);
        recorder = &o.AddComponent<VoiceAnimalRecorder>();
        recorder->durationSeconds = 600;
        recorder->meterUpdateInterval = 0.01f;  // below a frame: one reading per frame
        recorder->meterWindowSamples = window;
        o.SetActive(true);
        if (record) recorder->Record();
        for (int i = 0; i < 30; ++i) Frame();  // first readings and the mic's first reads
    }
    ~RecordingScene() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Frame() {
        clock->Advance(kFrame);
        engine.RunFrame(kFrame);
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() / "farm-bench-meter";
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{Engine::Setup{.dataDir = dir, .clock = clock, .echoLog = false}};
    std::shared_ptr<TestMicrophone> mic = std::make_shared<TestMicrophone>();
    VoiceAnimalRecorder* recorder = nullptr;
};

/// Whole frames with the meter reading in each (Arg 1) or without a recording (Arg 0).
void BM_FrameWithMeter(benchmark::State& state) {
    const bool record = state.range(0) != 0;
    RecordingScene scene(record, static_cast<int>(state.range(1)));
    long long readings = 0;
    const long long before = farm::test::AllocationCount();
    for (auto _ : state) {
        const float last = scene.recorder->Db();
        scene.Frame();
        readings += scene.recorder->Db() != last;
    }
    const long long allocations = farm::test::AllocationCount() - before;
    if (record && !scene.recorder->IsRecording()) state.SkipWithError("the recording ended");
    state.counters["readings"] = double(readings);
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    state.counters["allocs_per_reading"] =
        readings > 0 ? double(allocations) / double(readings) : 0.0;
}
BENCHMARK(BM_FrameWithMeter)
    ->Args({0, 1024})
    ->Args({1, 1024})
    ->Args({1, 4096})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

/// One reading's arithmetic alone: copying the window out of the clip and its RMS.
void BM_MeterWindow(benchmark::State& state) {
    const int window = static_cast<int>(state.range(0));
    auto clip = AudioClip::Create("Microphone", kRate * 4, 1, kRate);
    clip->SetData(Noise(kRate * 4, 0.5f), 0);
    std::vector<float> scratch(2 * static_cast<size_t>(window));
    const std::span<float> view(scratch.data(), static_cast<size_t>(window));
    const long long before = farm::test::AllocationCount();
    int pos = window;
    for (auto _ : state) {
        clip->GetData(view, pos - window);
        benchmark::DoNotOptimize(PeakChannelRms(view, 1, window));
        pos = pos + 267 < clip->samples() ? pos + 267 : window;
    }
    state.counters["allocs_per_reading"] =
        double(farm::test::AllocationCount() - before) / double(state.iterations());
    state.SetItemsProcessed(state.iterations() * window);
}
BENCHMARK(BM_MeterWindow)->Arg(1024)->Arg(4096);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
