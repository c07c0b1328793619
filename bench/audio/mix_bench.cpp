// One callback period of the device's thread: taking the waiting commands and mixing 16 playing
// voices into a 1024-frame stereo buffer at 48 kHz, the work SDL's audio thread does ~47 times a
// second. Clips at the device rate, resampled from 16 kHz (recorded voices) and stereo 44.1 kHz;
// and the game's tune with its sound effects starting.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio_voices.h"
#include "scenes/farm_sounds.h"
#include "scenes/farm_tune.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kPeriod = 1024;

std::shared_ptr<AudioClip> Clip(int rate, int channels, double hz) {
    const int frames = rate;  // one second
    auto clip = AudioClip::Create("bench", frames, channels, rate);
    auto data = clip->data();
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = 0.2f * static_cast<float>(std::sin(2 * std::numbers::pi * hz *
                                                     static_cast<double>(i / channels) / rate));
    return clip;
}

void MixPeriod(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const int clipRate = static_cast<int>(state.range(1));
    const int clipChannels = static_cast<int>(state.range(2));
    AudioVoices mixer(kRate, kChannels);
    std::vector<std::shared_ptr<AudioClip>> clips;
    for (int i = 0; i < voices; ++i) {
        clips.push_back(Clip(clipRate, clipChannels, 200.0 + 37.0 * i));
        mixer.TrySend(VoiceCommand{.kind = VoiceCommand::Kind::Start,
                                   .voice = static_cast<uint16_t>(i),
                                   .generation = 1,
                                   .clip = clips.back().get(),
                                   .position = 997.0 * i,
                                   .volume = 0.8f,
                                   .loop = true});
    }
    std::vector<float> buffer(static_cast<size_t>(kPeriod) * kChannels);
    mixer.Render(buffer.data(), kPeriod);
    const auto before = farm::test::AllocationCount();
    for (auto _ : state) {
        // A frame's worth of commands now and then, as sources change their volume.
        mixer.TrySend(VoiceCommand{.kind = VoiceCommand::Kind::Settings,
                                   .voice = 0,
                                   .generation = 1,
                                   .volume = 0.7f,
                                   .loop = true});
        mixer.Render(buffer.data(), kPeriod);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["allocs"] = double(farm::test::AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * kPeriod * voices);
}

/// The game's own sound: the background tune looping at 22 050 Hz and the effects (each a new
/// one-shot on one of the effect player's four voices, a new one every period), resampled to the
/// device. Mixing must not allocate: the benchmark fails if it does.
void MixWithEffects(benchmark::State& state) {
    constexpr int kEffectVoices = 4;
    AudioVoices mixer(kRate, kChannels);
    auto tune = MakeFarmTune();
    const auto effects = MakeSoundEffects();
    mixer.TrySend(VoiceCommand{.kind = VoiceCommand::Kind::Start,
                               .voice = 0,
                               .generation = 1,
                               .clip = tune.get(),
                               .volume = 0.5f,
                               .loop = true});
    std::vector<float> buffer(static_cast<size_t>(kPeriod) * kChannels);
    mixer.Render(buffer.data(), kPeriod);
    uint32_t generation = 1;
    size_t next = 0;
    const auto before = farm::test::AllocationCount();
    for (auto _ : state) {
        const auto voice = static_cast<uint16_t>(1 + generation % kEffectVoices);
        mixer.TrySend(VoiceCommand{.kind = VoiceCommand::Kind::Start,
                                   .voice = voice,
                                   .generation = ++generation,
                                   .clip = effects[next++ % effects.size()].get(),
                                   .volume = 0.8f});
        mixer.Render(buffer.data(), kPeriod);
        benchmark::DoNotOptimize(buffer.data());
    }
    const auto allocs = farm::test::AllocationCount() - before;
    state.counters["allocs"] = double(allocs);
    if (allocs != 0) state.SkipWithError("mixing the effects allocated");
    state.SetItemsProcessed(state.iterations() * kPeriod);
}

BENCHMARK(MixWithEffects)->Unit(benchmark::kMicrosecond);

BENCHMARK(MixPeriod)
    ->ArgNames({"voices", "clip_hz", "clip_ch"})
    ->Args({16, 48000, 1})
    ->Args({16, 16000, 1})
    ->Args({16, 44100, 2})
    ->Args({1, 16000, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace farm

BENCHMARK_MAIN();
