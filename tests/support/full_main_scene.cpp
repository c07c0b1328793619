#include "tests/support/full_main_scene.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <random>
#include <vector>

#include "animals/voice_animal_keys.h"
#include "animals/voice_animal_speaker.h"
#include "animals/voice_file.h"
#include "backends/headless/null_audio_output.h"
#include "backends/headless/test_microphone.h"
#include "backends/local/fatal_crash_handler.h"
#include "backends/local/local_services.h"
#include "core/currency_storage.h"
#include "farm/wheat_plots_system.h"
#include "platform/storage.h"
#include "services/services_bootstrap.h"
#include "tests/support/animal_voices.h"

namespace farm::test {
namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kRate = 16000;

/// A 3 s voice: a tone broken by pauses, so the speakers' loudness moves.
std::vector<uint8_t> VoiceFile() {
    std::vector<int16_t> voice(kRate * 3);
    for (size_t i = 0; i < voice.size(); ++i)
        voice[i] = static_cast<int16_t>((i % 4000 < 2500 ? 8000 : 300) *
                                        std::sin(0.05 * static_cast<double>(i)));
    return BuildVoiceFile(kRate, voice, 256);
}

void OwnEveryAnimal(Engine& engine) {
    const std::vector<uint8_t> file = VoiceFile();
    WriteEveryAnimalVoice(engine.dataDir() / "Voices", file);
    PreferenceStore& prefs = engine.prefs();
    for (int i = 0; i < kVoiceAnimalTypeCount; ++i) {
        const auto type = static_cast<VoiceAnimalType>(i);
        prefs.SetInt(animal_keys::Key(animal_keys::kSaved, type), 1);
        prefs.SetFloat(animal_keys::Key(animal_keys::kInterval, type), 5);
        prefs.SetInt(animal_keys::Key(animal_keys::kMoney, type), 1);
    }
    // The tutorial's first-launch set-up (start money, ripe plots) is done: the plots here are
    // planted by the scene itself; the tutorial still runs and types its pages.
    prefs.SetInt("UniversalTutorial2D.StartSetupDone", 1);
    prefs.Flush();
}

std::vector<float> LoudNoise(int seconds) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-0.5f, 0.5f);
    std::vector<float> v(static_cast<size_t>(kRate * seconds));
    for (float& x : v) x = d(rng);
    return v;
}

}  // namespace

FullMainScene::FullMainScene(const std::string& folderName,
                             std::function<void(Engine&)> beforeStart)
    : dir_(folderName),
      clock_(std::make_shared<ManualClock>()),
      mic_(std::make_shared<TestMicrophone>()) {
    mic_->UseClock(clock_);
    mic_->FeedSamples(LoudNoise(3600), kRate);  // an hour of shouting

    HostOptions options;
    options.dataDir = dir_.path();
    options.clock = clock_;
    options.audioOut = std::make_shared<NullAudioOutput>();
    options.capture = mic_;
    options.echoLog = false;
    options.installServices = [](Engine& engine) {
        LocalServicesOptions services;
        services.consentTestDevice = false;  // no consent form over the busy farm
        InstallLocalServices(engine, services);
    };
    options.beforeStart = [&beforeStart](Engine& engine) {
        OwnEveryAnimal(engine);
        if (beforeStart) beforeStart(engine);
    };
    host_ = std::make_unique<GameHost>(std::move(options));
    host_->Start();
    for (int i = 0; i < 10 && engine().activeScene() != "MainScene"; ++i) Frame();
    if (engine().activeScene() != "MainScene") {
        error_ = "the main scene did not load";
        return;
    }
    Frame();
    // The crash handler reads the symbol tables on a thread of its own once the services are up;
    // its allocations belong to the start, not to the frames measured later.
    for (int i = 0; i < 10 && !ServicesBootstrap::IsReady(engine()); ++i) Frame();
    WaitForCrashSymbols();
    plots_ = engine().FindFirst<WheatPlotsSystem>(true);
    auto* wallet = engine().FindFirst<CurrencyStorage>(true);
    if (!plots_ || !wallet || static_cast<int>(plots_->plots.size()) < kPlots) {
        error_ = "no wheat plots or wallet in the main scene";
        return;
    }
    wallet->AddMoney(1e6f);
    // Ten hours of growth (not the tractor's minute): nothing ripens however long a run lasts.
    plots_->useTractorGrowTime = false;
    for (int i = 0; i < kPlots; ++i) {
        plots_->plots[static_cast<size_t>(i)].growSeconds = 36000;
        plots_->Interact(i);
    }
    plots_->OpenWheatTimerForPlot(0);
    // Past the first speeches' starts and the meter's read delay.
    for (int i = 0; i < 120; ++i) Frame();
    Check();
}

FullMainScene::~FullMainScene() {
    host_->Quit();
    host_.reset();
}

void FullMainScene::Frame() {
    clock_->Advance(kFrame);
    host_->Frame(kFrame);
}

int FullMainScene::SpeakingAnimals() {
    int speaking = 0;
    speakers_.clear();  // keeps its room: counting between counted frames allocates nothing
    for (const auto& root : engine().roots()) root->GetComponentsInChildren(speakers_);
    for (const VoiceAnimalSpeaker* s : speakers_) speaking += s->IsSpeaking();
    return speaking;
}

bool FullMainScene::StillBusy(std::string& why) {
    std::vector<VoiceAnimalSpeaker*> speakers;
    for (const auto& root : engine().roots()) root->GetComponentsInChildren(speakers);
    if (static_cast<int>(speakers.size()) != kAnimals)
        why = std::to_string(speakers.size()) + " animals on the farm, not " +
              std::to_string(kAnimals);
    else if (!plots_->wheatTimerOpened())
        why = "the timer panel closed";
    else if (plots_->meter.rawLevel01() <= 0)
        why = "the level meter heard nothing";
    else
        for (int i = 0; i < kPlots; ++i)
            if (plots_->GetRemainingSeconds(i) <= 0) why = "a plot is not growing";
    return why.empty();
}

void FullMainScene::Check() {
    std::string why;
    if (!StillBusy(why)) error_ = why;
}

}  // namespace farm::test
