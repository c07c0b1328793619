// The farm's per-frame work. The level meter measures the newest window of microphone samples;
// the trader's negotiation runs it while counting the loudness;
// the wheat plots count their refresh down every frame (redrawing every growing plot each 0.2 s)
// and, with the timer panel open, run the meter and the growth boost. None of it may touch the
// heap in steady state.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "backends/headless/test_microphone.h"
#include "farm/negotiation_discount_system.h"
#include "farm/wheat_plots_system.h"
#include "platform/engine.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

constexpr int kRate = 16000;
constexpr float kFrame = 1.0f / 60;

std::vector<float> Noise(int samples, float amplitude) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-amplitude, amplitude);
    std::vector<float> v(static_cast<size_t>(samples));
    for (float& x : v) x = d(rng);
    return v;
}

/// An engine whose test microphone hears loud noise for ten minutes.
struct MicEngine {
    MicEngine() {
        mic->FeedSamples(Noise(kRate * 600, 0.5f), kRate);
        engine.AddSystem(std::make_shared<Microphone>(mic, engine.log()));
    }
    ~MicEngine() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    /// One frame's time for components called directly: both clocks and the frame time.
    void Tick() {
        clock->Advance(kFrame);
        engine.time().unscaledDeltaTime = kFrame;
        engine.time().unscaledTime += kFrame;
    }

    std::filesystem::path dir = std::filesystem::temp_directory_path() / "farm-bench-farm";
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Engine engine{Engine::Setup{.dataDir = dir, .clock = clock, .echoLog = false}};
    std::shared_ptr<TestMicrophone> mic = std::make_shared<TestMicrophone>();
};

/// One meter step with a measurement in every frame: read the window, RMS, decibels, smoothing
/// and ten segments drawn.
void BM_MeterStep(benchmark::State& state) {
    MicEngine host;
    MicLevelMeter meter;
    meter.meterWindowSamples = static_cast<int>(state.range(0));
    meter.meterUpdateInterval = 0.01f;
    for (int i = 0; i < 10; ++i)
        meter.segments.emplace_back(
            &host.engine.CreateObject("Segment" + std::to_string(i)).AddComponent<Image>());
    meter.PrepareBuffer();
    meter.CacheColors();
    meter.startReadDelay = 0;
    meter.Start(host.engine);
    for (int i = 0; i < 30; ++i) host.engine.RunFrame(kFrame);  // the clip fills past a window
    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        host.engine.time().unscaledTime += kFrame;
        meter.Step(host.engine, kFrame);
        benchmark::DoNotOptimize(meter.displayedLevel01());
    }
    state.counters["allocs_per_step"] =
        double(test::AllocationCount() - before) / double(state.iterations());
    if (meter.rawLevel01() <= 0) state.SkipWithError("the meter heard nothing");
}
BENCHMARK(BM_MeterStep)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

/// Eight growing plots with every label and sprite; the timer panel open on plot 0 while the
/// microphone is loud. Arg 0: the refresh every 0.2 s as the game runs it, averaged per frame;
/// Arg 1: every growing plot redrawn in every frame (the worst frame).
void BM_PlotsFrame(benchmark::State& state) {
    MicEngine host;
    Engine& e = host.engine;
    GameObject& root = e.CreateObject("Farm");
    root.SetActive(false);
    GameObject& panel = e.CreateObject("WheatTimer", &root);
    auto& w = e.CreateObject("WheatPlots", &root).AddComponent<WheatPlotsSystem>();
    w.wheatTimer = &panel;
    w.wheatEarthImage = &e.CreateObject("Picture", &panel).AddComponent<Image>();
    w.timerTextDuplicate = &e.CreateObject("Time", &panel).AddComponent<Text>();
    w.boost = &e.CreateObject("Boost", &panel).AddComponent<RectTransform>();
    for (int i = 0; i < 10; ++i)
        w.meter.segments.emplace_back(
            &e.CreateObject("Segment" + std::to_string(i), &panel).AddComponent<Image>());
    auto& wallet = e.CreateObject("Wallet", &root).AddComponent<CurrencyStorage>();
    wallet.startMoney = 1e6f;
    w.currencyStorage = &wallet;
    for (const char* name : {"wheat_0", "wheat_1", "wheat_2", "wheat_3"}) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = name;
        (name[6] == '0'   ? w.dirtSprite
         : name[6] == '1' ? w.sproutSprite
         : name[6] == '2' ? w.greenWheatSprite
                          : w.ripeWheatSprite) = sprite;
    }
    for (int i = 0; i < 8; ++i) {
        GameObject& plot = e.CreateObject("Plot" + std::to_string(i + 1), &root);
        WheatPlotsSystem::PlotView view;
        view.wheatEarth = &plot.AddComponent<SpriteRenderer>();
        view.plantText = &e.CreateObject("Plant", &plot).AddComponent<Text>();
        view.timerText = &e.CreateObject("Timer", &plot).AddComponent<Text>();
        view.collectText = &e.CreateObject("Collect", &plot).AddComponent<Text>();
        view.growSeconds = 36000;  // ten hours: nothing ripens during the run
        w.plots.push_back(view);
    }
    w.timerRefreshInterval = state.range(0) ? 0.0f : 0.2f;
    w.maxGrowSpeedMultiplier = 1.0001f;  // the boost runs but barely moves the finish
    root.SetActive(true);
    for (int i = 0; i < 8; ++i) w.Interact(i);
    w.OpenWheatTimerForPlot(0);
    for (int i = 0; i < 60; ++i) {
        e.RunFrame(kFrame);
        host.clock->Advance(kFrame);
    }

    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        host.Tick();
        w.Update();
    }
    state.counters["allocs_per_frame"] =
        double(test::AllocationCount() - before) / double(state.iterations());
    if (!w.wheatTimerOpened()) state.SkipWithError("the timer panel closed");
    if (w.meter.rawLevel01() <= 0) state.SkipWithError("the meter heard nothing");
}
BENCHMARK(BM_PlotsFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

/// One frame of a negotiation while the player shouts: the cooldown, the meter step, the count
/// of the loudness and the trader's face. A new recording starts (untimed) when one ends.
void BM_NegotiationFrame(benchmark::State& state) {
    MicEngine host;
    Engine& e = host.engine;
    GameObject& panel = e.CreateObject("TraderPanel");
    panel.SetActive(false);
    auto& n = panel.AddComponent<NegotiationDiscountSystem>();
    for (int i = 0; i < 10; ++i)
        n.meter.segments.emplace_back(
            &e.CreateObject("Segment" + std::to_string(i), &panel).AddComponent<Image>());
    n.characterImage = &e.CreateObject("Face", &panel).AddComponent<Image>();
    for (SpriteRef* face : {&n.normalSprite, &n.worriedSprite, &n.scaredSprite}) {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "face";
        *face = sprite;
    }
    n.negotiationStateText = &e.CreateObject("State", &panel).AddComponent<Text>();
    n.recordDuration = 30;
    n.cooldownSeconds = 0;
    panel.SetActive(true);
    // The engine's frames feed the clip: a new recording gets a window's worth first.
    auto start = [&] {
        n.Record();
        for (int i = 0; i < 30; ++i) {
            host.clock->Advance(kFrame);
            e.RunFrame(kFrame);
        }
    };
    start();
    const uint64_t before = test::AllocationCount();
    uint64_t restarts = 0;
    for (auto _ : state) {
        host.Tick();
        n.Update();
        if (!n.isRecording()) {
            state.PauseTiming();
            start();
            ++restarts;
            state.ResumeTiming();
        }
    }
    // A new recording allocates its clip; the frames between do not.
    state.counters["allocs_per_frame"] =
        double(test::AllocationCount() - before) / double(state.iterations());
    state.counters["restarts"] = double(restarts);
    if (n.LastAverageLoudness() <= 0 && restarts > 0) state.SkipWithError("nothing was heard");
}
BENCHMARK(BM_NegotiationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
