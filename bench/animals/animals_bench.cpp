// The animals' per-frame work and start-up: the income runner's frame with all 15 kinds saved,
// one speaking animal's loudness and squash step, and the main scene's start with 15 owned
// animals whose voice files are decoded. The frames must not touch the heap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "animals/voice_animal_keys.h"
#include "animals/voice_animal_passive_income_runner.h"
#include "animals/voice_animal_speaker.h"
#include "animals/voice_file.h"
#include "core/currency_storage.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "scenes/game_scenes.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

constexpr double kFrame = 1.0 / 60;

struct TempData {
    explicit TempData(const char* name) : dir(std::filesystem::temp_directory_path() / name) {
        std::filesystem::remove_all(dir);
    }
    ~TempData() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
};

/// Every kind saved with money and an interval; `interval` long enough means no payout at all.
void SaveAllKinds(PreferenceStore& prefs, float interval) {
    for (int i = 0; i < kVoiceAnimalTypeCount; ++i) {
        const auto type = static_cast<VoiceAnimalType>(i);
        prefs.SetInt(animal_keys::Key(animal_keys::kSaved, type), 1);
        prefs.SetInt(animal_keys::Key(animal_keys::kMoney, type), 1 + i);
        prefs.SetFloat(animal_keys::Key(animal_keys::kInterval, type), interval);
    }
    prefs.Flush();
}

/// The runner's frame (reading 45 keys, counting 15 timers). Arg 0: no payout falls in the loop;
/// Arg 1: every kind pays every 0.5 s, each payout saving the wallet.
void BM_IncomeRunnerFrame(benchmark::State& state) {
    TempData data("farm-bench-income");
    auto clock = std::make_shared<ManualClock>();
    Engine engine(Engine::Setup{.dataDir = data.dir, .clock = clock, .echoLog = false});
    const bool paying = state.range(0) != 0;
    SaveAllKinds(engine.prefs(), paying ? 0.5f : 1e9f);
    engine.CreateObject("Wallet").AddComponent<CurrencyStorage>();
    VoiceAnimalPassiveIncomeRunner::Bootstrap(engine);
    VoiceAnimalPassiveIncomeRunner* runner = VoiceAnimalPassiveIncomeRunner::Instance(engine);
    long long payouts = 0;
    Subscription counted = VoiceAnimalPassiveIncomeRunner::RewardGranted(engine).Subscribe(
        [&payouts](VoiceAnimalType, int) { ++payouts; });
    for (int i = 0; i < 3; ++i) engine.RunFrame(kFrame);  // wallet found, timers made
    const long long before = farm::test::AllocationCount();
    for (auto _ : state) runner->Tick(static_cast<float>(kFrame));
    const long long allocations = farm::test::AllocationCount() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    state.counters["payouts_per_frame"] = double(payouts) / double(state.iterations());
}
BENCHMARK(BM_IncomeRunnerFrame)->Arg(0)->Arg(1);

/// One speaking animal's step: distance volume, loudness at the playback position, squash and
/// sprite. Arg: the loudness window in samples.
void BM_SpeakerStep(benchmark::State& state) {
    TempData data("farm-bench-speaker");
    auto clock = std::make_shared<ManualClock>();
    Engine engine(Engine::Setup{.dataDir = data.dir, .clock = clock, .echoLog = false});
    GameObject& player = engine.CreateObject("Player");
    player.tag = "Player";
    player.SetPosition({4, 3, 0});
    GameObject& animal = engine.CreateObject("Dog");
    animal.AddComponent<SpriteRenderer>();
    auto& speaker = animal.AddComponent<VoiceAnimalSpeaker>();
    speaker.rmsSamples = static_cast<int>(state.range(0));
    speaker.defaultSprite = std::make_shared<Sprite>();
    speaker.talkingSprite = std::make_shared<Sprite>();
    engine.RunFrame(kFrame);  // awake: the listener and the window are set

    constexpr int kRate = 16000, kSamples = kRate * 3;
    auto clip = AudioClip::Create("voice", kSamples, 1, kRate);
    std::vector<float> samples(kSamples);
    for (int i = 0; i < kSamples; ++i)
        samples[static_cast<size_t>(i)] =
            0.4f * std::sin(0.05f * static_cast<float>(i)) * (i % 4000 < 2000 ? 1.0f : 0.01f);
    clip->SetData(samples, 0);
    speaker.Speak(clip);
    AudioSource& source = *speaker.audioSource;
    const int step = kRate / 60;
    int position = 0;
    source.SetTimeSamples(position);
    speaker.AnimateSpeechFrame(static_cast<float>(kFrame));  // the clip's samples are cached
    const long long before = farm::test::AllocationCount();
    for (auto _ : state) {
        position = (position + step) % (kSamples - step);
        source.SetTimeSamples(position);
        speaker.AnimateSpeechFrame(static_cast<float>(kFrame));
        benchmark::DoNotOptimize(animal.localScale());
    }
    const long long allocations = farm::test::AllocationCount() - before;
    state.counters["allocs_per_step"] = double(allocations) / double(state.iterations());
}
BENCHMARK(BM_SpeakerStep)->Arg(256)->Arg(2048);

/// The main scene's load and first frame (no art: the scene's own work) with 15 owned animals,
/// each with a 3 s voice file to decode. Arg: animals owned.
void BM_MainSceneStartWithAnimals(benchmark::State& state) {
    TempData data("farm-bench-animals-start");
    const int owned = static_cast<int>(state.range(0));
    {
        auto clock = std::make_shared<ManualClock>();
        Engine engine(Engine::Setup{.dataDir = data.dir, .clock = clock, .echoLog = false});
        std::vector<int16_t> voice(16000 * 3);
        for (size_t i = 0; i < voice.size(); ++i)
            voice[i] = static_cast<int16_t>(8000 * std::sin(0.05 * static_cast<double>(i)));
        const std::vector<uint8_t> file = BuildVoiceFile(16000, voice, 256);
        std::filesystem::create_directories(data.dir / "Voices");
        for (int i = 0; i < owned; ++i) {
            const auto type = static_cast<VoiceAnimalType>(i);
            std::string name = VoiceAnimalTypeName(type);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::ofstream(data.dir / "Voices" / (name + "_voice.adpcm"), std::ios::binary)
                .write(reinterpret_cast<const char*>(file.data()),
                       static_cast<std::streamsize>(file.size()));
            PreferenceStore& prefs = engine.prefs();
            prefs.SetInt(animal_keys::Key(animal_keys::kSaved, type), 1);
            prefs.SetFloat(animal_keys::Key(animal_keys::kInterval, type), 5);
            prefs.SetInt(animal_keys::Key(animal_keys::kMoney, type), 1);
        }
        engine.prefs().Flush();
    }
    for (auto _ : state) {
        auto clock = std::make_shared<ManualClock>();
        auto engine = std::make_unique<Engine>(
            Engine::Setup{.dataDir = data.dir, .clock = clock, .echoLog = false});
        RegisterGameScenes(*engine);
        engine->LoadScene("MainScene");
        engine->RunFrame(kFrame);
        state.PauseTiming();
        int spawned = 0;
        for (const auto& root : engine->roots())
            if (root->name() == "World")
                if (GameObject* animals = root->Find("Animals"))
                    for (const auto& spot : animals->children())
                        spawned += !spot->children().empty();
        if (spawned != owned) state.SkipWithError("not every owned animal came back");
        engine.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(owned) + " animals");
}
BENCHMARK(BM_MainSceneStartWithAnimals)->Arg(0)->Arg(15)->Unit(benchmark::kMillisecond);

/// Whole frames of the main scene (no art) with 15 animals on the farm speaking their 3 s voices
/// every 5 s and earning every 5 s. Arg: animals owned.
void BM_MainSceneFrameWithAnimals(benchmark::State& state) {
    TempData data("farm-bench-animals-frame");
    const int owned = static_cast<int>(state.range(0));
    auto clock = std::make_shared<ManualClock>();
    Engine engine(Engine::Setup{.dataDir = data.dir, .clock = clock, .echoLog = false});
    std::vector<int16_t> voice(16000 * 3);
    for (size_t i = 0; i < voice.size(); ++i)
        voice[i] = static_cast<int16_t>(8000 * std::sin(0.05 * static_cast<double>(i)));
    const std::vector<uint8_t> file = BuildVoiceFile(16000, voice, 256);
    std::filesystem::create_directories(data.dir / "Voices");
    for (int i = 0; i < owned; ++i) {
        const auto type = static_cast<VoiceAnimalType>(i);
        std::string name = VoiceAnimalTypeName(type);
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::ofstream(data.dir / "Voices" / (name + "_voice.adpcm"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
        engine.prefs().SetInt(animal_keys::Key(animal_keys::kSaved, type), 1);
        engine.prefs().SetFloat(animal_keys::Key(animal_keys::kInterval, type), 1e6f);
        engine.prefs().SetInt(animal_keys::Key(animal_keys::kMoney, type), 1);
    }
    engine.prefs().Flush();
    RegisterGameScenes(engine);
    engine.LoadScene("MainScene");
    // Past the first speeches' starts: every animal is in the middle of its 3 s voice.
    for (int i = 0; i < 30; ++i) {
        clock->Advance(kFrame);
        engine.RunFrame(kFrame);
    }
    const long long before = farm::test::AllocationCount();
    for (auto _ : state) {
        clock->Advance(kFrame);
        engine.RunFrame(kFrame);
    }
    state.counters["allocs_per_frame"] =
        double(farm::test::AllocationCount() - before) / double(state.iterations());
}
// 100 frames end inside the speeches: no speech starts or ends in the loop.
BENCHMARK(BM_MainSceneFrameWithAnimals)->Arg(0)->Arg(15)->Iterations(100);

}  // namespace
}  // namespace farm
