#pragma once
// The main scene's wiring from what happens on the farm to its sound effects. The game's
// components know nothing of sounds: this hears the events they raise (a planting, a harvest, a
// sale) and, for the rest, compares what they show with the frame before (the wallet, the plots
// ripening, the shop, the barn, the tractor, the saw, the tutorial's page) and sounds what
// changed. One action sounds once: the sound of what was done (a planting, a
// purchase, a level) stands for the money it cost.
#include <vector>

#include "core/currency_storage.h"
#include "effects/sfx_player.h"
#include "farm/wheat_plots_system.h"
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class AnimalPurchaseSystem;
class BarnUpgradeSystem;
class SawMiniGame;
class TractorUpgradeSystem;
class UniversalTutorial2D;
class VoiceAnimalRecorder;
class WheatTradeSystem;

class SfxCues : public Component {
  public:
    static constexpr const char* kTypeName = "SfxCues";
    /// After the game's own late work, before the player sorts out the frame's taps.
    static constexpr int kExecutionOrder = 8000;

    Ref<SfxPlayer> player;
    Ref<CurrencyStorage> wallet;
    Ref<WheatPlotsSystem> plots;
    Ref<AnimalPurchaseSystem> shop;
    Ref<BarnUpgradeSystem> barn;
    Ref<TractorUpgradeSystem> tractor;
    Ref<SawMiniGame> saw;
    Ref<WheatTradeSystem> trade;
    Ref<UniversalTutorial2D> tutorial;
    /// Nothing sounds while it records: the microphone would hear it.
    Ref<VoiceAnimalRecorder> recorder;
    /// Seconds between two saw strokes while the saw keeps cutting.
    float sawStrokeSeconds = 0.2f;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

  private:
    struct State {
        float money = 0;
        int wheat = 0;
        float moneyFlash = 0;
        float wheatFlash = 0;
        std::vector<WheatPlotsSystem::PlotState> plots;  // sized when the cues are enabled
        bool pendingPurchase = false;
        int unlockedAnimals = 0;
        int barnLevel = 0;
        int tractorLevel = 0;
        int tractorPurchases = 0;
        bool repaired = false;
        float sawFill = 0;
        bool tutorialRunning = false;
        int tutorialStep = 0;
        int tutorialText = 0;
    };
    void Read(State& into) const;
    void SoundChanges(const State& before, const State& now);

    State _before, _now;
    bool _primed = false;
    bool _rewardEarned = false;
    // Raised since the last LateUpdate.
    bool _planted = false;
    bool _harvested = false;
    bool _sold = false;
    double _lastSawStroke = -1e9;
    Subscription _rewardSubscription;
    Subscription _plantedSubscription, _harvestedSubscription, _soldSubscription;
};

}  // namespace farm
