// The sound effects: the player on "Audio/Sfx" (which the Sound switch turns on and off) with a
// few sources of its own, and the cues that sound what happens on the farm.
#include <string>

#include "animals/animal_purchase_system.h"
#include "animals/voice_animal_recorder.h"
#include "barn/barn_upgrade_system.h"
#include "barn/saw_mini_game.h"
#include "effects/sfx_player.h"
#include "farm/tractor_upgrade_system.h"
#include "farm/wheat_trade_system.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/farm_sounds.h"
#include "scenes/sfx_cues.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

namespace {

constexpr const char* kSfxPath = "Audio/Sfx";
/// Effects that may sound at once: a harvest over a chime over a page turn, and a spare.
constexpr int kSfxVoices = 4;
/// The effects' share of their volume while an animal talks: its voice, the player's own, is the
/// thing to hear.
constexpr float kSfxUnderVoices = 0.35f;

}  // namespace

void BuildSfxArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    GameObject* sfxObject = engine.Find(kSfxPath);
    if (!sfxObject) {
        engine.log().Error("MainScene: the sound effects need \"Audio/Sfx\"; none built.");
        return;
    }
    auto& player = sfxObject->AddComponent<SfxPlayer>();
    player.clips = MakeSoundEffects();
    for (int i = 0; i < kSfxVoices; ++i) {
        GameObject& voice = engine.CreateObject("Voice" + std::to_string(i + 1), sfxObject);
        AudioSource& source = voice.AddComponent<AudioSource>();
        source.duckedVolume = kSfxUnderVoices;
        player.voices.emplace_back(&source);
    }

    auto& cues = engine.CreateObject("SfxCues").AddComponent<SfxCues>();
    cues.player = &player;
    cues.wallet = engine.FindFirst<CurrencyStorage>(true);
    cues.plots = engine.FindFirst<WheatPlotsSystem>(true);
    cues.shop = engine.FindFirst<AnimalPurchaseSystem>(true);
    cues.barn = engine.FindFirst<BarnUpgradeSystem>(true);
    cues.tractor = engine.FindFirst<TractorUpgradeSystem>(true);
    cues.saw = engine.FindFirst<SawMiniGame>(true);
    cues.trade = engine.FindFirst<WheatTradeSystem>(true);
    cues.tutorial = engine.FindFirst<UniversalTutorial2D>(true);
    cues.recorder = engine.FindFirst<VoiceAnimalRecorder>(true);
}

}  // namespace farm
