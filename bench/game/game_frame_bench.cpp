// One frame of the whole main scene at its busiest (15 animals speaking, eight plots growing, the
// timer panel open with the meter running): the game's logic alone, and with the software
// renderer drawing it offscreen at a laptop's and a phone's size. Budgets: logic under 50 us
// median and 500 us at the 99th percentile, logic and drawing at 1280 x 720 under 8 ms, no heap
// allocation in either.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "art/build_art.h"
#include "backends/sdl/sdl_renderer.h"
#include "backends/sdl/sdl_runtime_textures.h"
#include "backends/sdl/sdl_window.h"
#include "engine/draw_list.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/runtime_textures.h"
#include "tests/support/allocation_counter.h"
#include "tests/support/full_main_scene.h"

namespace farm {
namespace {

using Clock = std::chrono::steady_clock;

/// Per-frame wall times of the timed loop, kept in memory reserved before counting starts.
class FrameTimes {
  public:
    FrameTimes() { times_.reserve(1 << 20); }
    void Add(Clock::duration d) {
        if (times_.size() < times_.capacity()) times_.push_back(d);
    }
    void Report(benchmark::State& state, const char* prefix) {
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        auto at = [&](double q) {
            const size_t i = std::min(times_.size() - 1, static_cast<size_t>(q * times_.size()));
            return std::chrono::duration<double, std::micro>(times_[i]).count();
        };
        state.counters[std::string(prefix) + "p50_us"] = at(0.5);
        state.counters[std::string(prefix) + "p99_us"] = at(0.99);
        Clock::duration sum{};
        for (Clock::duration d : times_) sum += d;
        state.counters[std::string(prefix) + "mean_us"] =
            std::chrono::duration<double, std::micro>(sum).count() /
            static_cast<double>(times_.size());
        times_.clear();
    }

  private:
    std::vector<Clock::duration> times_;
};

void ReportBusy(benchmark::State& state, test::FullMainScene& scene, uint64_t allocations,
                int64_t frames, int speakingFrames) {
    std::string why;
    if (!scene.StillBusy(why)) state.SkipWithError(why.c_str());
    if (allocations > 0) {
        why = std::to_string(allocations) + " heap allocations in " + std::to_string(frames) +
              " steady frames, where none may be";
        state.SkipWithError(why.c_str());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["speaking_avg"] =
        static_cast<double>(speakingFrames) / static_cast<double>(frames);
}

/// Ten seconds of frames before anything is counted: every queue, cache and buffer of the frame
/// reaches its working size (the payouts' floating texts are made the first time each animal is
/// paid, the texts' pictures and the resized copies the first time they are drawn).
template <typename Draw>
void WarmUp(test::FullMainScene& scene, Draw&& draw) {
    for (int i = 0; i < 600; ++i) {
        scene.Frame();
        draw();
    }
    scene.SpeakingAnimals();  // its list reaches its size too
}

/// The game's logic of one frame, no drawing.
void BM_FullSceneFrame(benchmark::State& state) {
    test::FullMainScene scene("farm-bench-full-scene");
    if (!scene.ready()) {
        state.SkipWithError(scene.error().c_str());
        return;
    }
    WarmUp(scene, [] {});
    FrameTimes times;
    int64_t frames = 0;
    int speaking = 0;
    const uint64_t before = test::AllocationCount();
    for (auto _ : state) {
        const auto start = Clock::now();
        scene.Frame();
        times.Add(Clock::now() - start);
        ++frames;
        if (frames % 60 == 0) speaking += 60 * scene.SpeakingAnimals();
    }
    const uint64_t allocations = test::AllocationCount() - before;
    times.Report(state, "");
    ReportBusy(state, scene, allocations, frames, speaking);
}
BENCHMARK(BM_FullSceneFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

/// The same frame drawn by the software renderer into an offscreen window of Arg0 x Arg1 and
/// presented; `draw_*` counters are the drawing alone (lists, renderer, present), `redrawn_pct`
/// the share of the screen drawn again on average and `whole_pct` the frames drawn whole.
void BM_FullSceneFrameOffscreen(benchmark::State& state) {
    Log windowLog;
    WindowSettings settings;
    settings.offscreen = true;
    settings.renderer = RendererChoice::Software;
    settings.vsync = false;
    settings.width = static_cast<int>(state.range(0));
    settings.height = static_cast<int>(state.range(1));
    std::unique_ptr<SdlWindow> window = SdlWindow::Create(settings, windowLog);
    if (!window) {
        state.SkipWithError("no offscreen SDL window");
        return;
    }
    TextureStore textures;
    {
        // As the window host sets it up: the art, and textures for pictures made while running
        // (the shadows).
        test::FullMainScene scene("farm-bench-full-scene-drawn", [&](Engine& engine) {
            BuildArt(window->renderer(), textures, engine.Get<SpriteLibrary>(), engine.log());
            engine.Get<RuntimeTextures>().uploader =
                std::make_shared<SdlRuntimeTextures>(window->renderer(), textures);
        });
        if (!scene.ready()) {
            state.SkipWithError(scene.error().c_str());
            return;
        }
        SdlRenderer renderer(window->renderer(), textures, scene.engine().log());
        DrawLists lists;
        auto draw = [&] {
            BuildDrawLists(scene.engine(), lists);
            renderer.Draw(lists);
            window->Present(renderer.damage());
        };
        WarmUp(scene, draw);
        FrameTimes times, drawTimes;
        int64_t frames = 0, whole = 0;
        int speaking = 0;
        double redrawn = 0;
        const double screen = static_cast<double>(state.range(0) * state.range(1));
        const uint64_t before = test::AllocationCount();
        for (auto _ : state) {
            const auto start = Clock::now();
            scene.Frame();
            const auto drawStart = Clock::now();
            draw();
            redrawn += static_cast<double>(renderer.damage().area()) / screen;
            whole += renderer.damage().all() ? 1 : 0;
            const auto end = Clock::now();
            times.Add(end - start);
            drawTimes.Add(end - drawStart);
            ++frames;
            if (frames % 60 == 0) speaking += 60 * scene.SpeakingAnimals();
        }
        const uint64_t allocations = test::AllocationCount() - before;
        times.Report(state, "");
        drawTimes.Report(state, "draw_");
        state.counters["redrawn_pct"] = 100 * redrawn / static_cast<double>(frames);
        state.counters["whole_pct"] =
            100 * static_cast<double>(whole) / static_cast<double>(frames);
        // C++ allocations of the game and the drawing code; SDL's own (C heap) are not counted.
        ReportBusy(state, scene, allocations, frames, speaking);
    }
    textures.Clear();
}
BENCHMARK(BM_FullSceneFrameOffscreen)
    ->Args({1280, 720})
    ->Args({2400, 1080})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
}  // namespace farm

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
