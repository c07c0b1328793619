// The frame thread's share of the sound: a frame of an engine whose mixer sends to a device that
// pulls on its own, with 15 sources (the animals) restarting their clips now and then, changing
// volume with distance every frame and one muted. Commands out, positions and ends read back.
// And the game's music with its sound effects starting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "effects/sfx_player.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "scenes/farm_sounds.h"
#include "scenes/farm_tune.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

/// Stands for SDL's callback: the benchmark pulls one buffer after each frame.
class BenchPullingOutput final : public AudioOutput {
  public:
    int sampleRate() const override { return 48000; }
    int channels() const override { return 2; }
    bool Attach(AudioRenderer* r) override {
        renderer_ = r;
        return true;
    }
    void Detach() override { renderer_ = nullptr; }
    int QueuedFrames() const override { return 0; }
    void Queue(const float*, int) override {}
    void Pull() {
        if (renderer_) renderer_->Render(buffer_.data(), kFrames);
    }

  private:
    static constexpr int kFrames = 800;  // a 60 Hz frame's worth
    AudioRenderer* renderer_ = nullptr;
    std::vector<float> buffer_ = std::vector<float>(kFrames * 2);
};

std::shared_ptr<AudioClip> Voice(double hz) {
    auto clip = AudioClip::Create("voice", 16000, 1, 16000);  // a second at the recorder's rate
    auto data = clip->data();
    for (size_t i = 0; i < data.size(); ++i)
        data[i] =
            0.3f * static_cast<float>(std::sin(2 * std::numbers::pi * hz * double(i) / 16000));
    return clip;
}

void SpeakingSourcesFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    auto dir = std::filesystem::temp_directory_path() / "farm-bench-audio-frame";
    auto clock = std::make_shared<ManualClock>();
    Engine engine(Engine::Setup{.dataDir = dir, .clock = clock, .echoLog = false});
    auto out = std::make_shared<BenchPullingOutput>();
    engine.AddSystem(std::make_shared<AudioMixer>(out));
    std::vector<AudioSource*> sources;
    for (int i = 0; i < count; ++i) {
        auto& s = engine.CreateObject("Animal" + std::to_string(i)).AddComponent<AudioSource>();
        s.SetClip(Voice(180.0 + 23.0 * i));
        s.mute = i == count - 1;
        sources.push_back(&s);
    }
    int frame = 0;
    auto step = [&](benchmark::State* timed) {
        for (int i = 0; i < count; ++i) {
            AudioSource& s = *sources[i];
            // Each speaks again every 40 frames, at its own moment; the volume follows distance.
            if ((frame + 3 * i) % 40 == 0) s.Play();
            s.SetVolume(0.5f + 0.4f * static_cast<float>(std::sin(0.05 * (frame + i))));
        }
        clock->Advance(1.0 / 60);
        engine.RunFrame(1.0 / 60);
        // The device's mixing is another thread's work (see MixPeriod), not the frame's.
        if (timed) timed->PauseTiming();
        out->Pull();
        if (timed) timed->ResumeTiming();
        ++frame;
    };
    for (int i = 0; i < 60; ++i) step(nullptr);
    const long long before = farm::test::AllocationCount();
    for (auto _ : state) step(&state);
    state.counters["allocs_per_frame"] = double(farm::test::AllocationCount() - before) /
                                         double(std::max<int64_t>(1, state.iterations()));
    std::filesystem::remove_all(dir);
}

BENCHMARK(SpeakingSourcesFrame)->ArgName("sources")->Arg(15)->Unit(benchmark::kMicrosecond);

/// A frame of the game's music with its sound effects: the effect player on four sources starts
/// a new effect every sixth frame (each of the thirteen in turn) over the looping tune, and the
/// device pulls a buffer after every frame. Neither the frame nor the mixing may allocate: the
/// benchmark fails if they do.
void EffectsFrame(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "farm-bench-audio-effects";
    auto clock = std::make_shared<ManualClock>();
    Engine engine(Engine::Setup{.dataDir = dir, .clock = clock, .echoLog = false});
    auto out = std::make_shared<BenchPullingOutput>();
    engine.AddSystem(std::make_shared<AudioMixer>(out));
    auto& music = engine.CreateObject("Music").AddComponent<AudioSource>();
    music.SetClip(MakeFarmTune());
    music.loop = true;
    music.SetVolume(0.5f);
    music.Play();
    GameObject& sfxObject = engine.CreateObject("Sfx");
    auto& sfx = sfxObject.AddComponent<SfxPlayer>();
    sfx.clips = MakeSoundEffects();
    for (int i = 0; i < 4; ++i)
        sfx.voices.emplace_back(&engine.CreateObject("Voice" + std::to_string(i), &sfxObject)
                                     .AddComponent<AudioSource>());
    int frame = 0;
    auto step = [&](benchmark::State* timed) {
        if (frame % 6 == 0)
            sfx.Play(static_cast<SfxPlayer::Sound>((frame / 6) % SfxPlayer::kSoundCount));
        clock->Advance(1.0 / 60);
        engine.RunFrame(1.0 / 60);
        if (timed) timed->PauseTiming();
        out->Pull();
        if (timed) timed->ResumeTiming();
        ++frame;
    };
    // A round of every effect first: each source has had each clip once.
    for (int i = 0; i < 6 * SfxPlayer::kSoundCount; ++i) step(nullptr);
    const long long before = farm::test::AllocationCount();
    for (auto _ : state) step(&state);
    const long long allocs = farm::test::AllocationCount() - before;
    state.counters["allocs_per_frame"] =
        double(allocs) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["effects_started"] = sfx.totalPlayed();
    if (allocs != 0) state.SkipWithError("a frame or its mixing allocated");
    std::filesystem::remove_all(dir);
}

BENCHMARK(EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm
