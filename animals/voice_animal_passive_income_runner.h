#pragma once
// Pays every saved animal its money at its own interval while the game runs. One runner for the
// whole app, made before the first scene loads and kept across scene loads; it reads the spawn
// manager's keys every frame, so a newly saved animal earns from the next frame on.
#include <array>
#include <string>

#include "animals/voice_animal_type.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class CurrencyStorage;

class VoiceAnimalPassiveIncomeRunner : public Component {
  public:
    static constexpr const char* kTypeName = "VoiceAnimalPassiveIncomeRunner";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<VoiceAnimalPassiveIncomeRunner>& d);
    static constexpr float DefaultIntervalSeconds = 10;
    static constexpr float MaxDeltaTimePerFrame = 0.25f;
    static constexpr int kMaxPayoutsPerFrame = 10;
    static constexpr const char* kObjectName = "[VoiceAnimalPassiveIncomeRunner]";

    /// Raised once per payout, after the money has been added.
    static Event<VoiceAnimalType, int>& RewardGranted(Engine& engine);
    /// Takes a runner already in the scene as the instance, or makes one on its own kept object.
    static void Bootstrap(Engine& engine);
    static VoiceAnimalPassiveIncomeRunner* Instance(Engine& engine);
    /// The kind's timer restarts at max(0.1, intervalSeconds).
    static void ResetAnimalTimer(Engine& engine, VoiceAnimalType type, float intervalSeconds);
    /// The kind's timer is forgotten; it restarts full when next counted.
    static void RemoveAnimalTimer(Engine& engine, VoiceAnimalType type);

    VoiceAnimalPassiveIncomeRunner();
    VoiceAnimalPassiveIncomeRunner(const VoiceAnimalPassiveIncomeRunner& o);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    /// One frame of counting: `dt` seconds (capped) for every saved kind.
    void Tick(float unscaledDelta);
    /// Seconds left for the kind, or a negative value when it has no timer.
    float TimeLeft(VoiceAnimalType type) const;

  private:
    struct Slot {
        Ref<VoiceAnimalPassiveIncomeRunner> instance;
        Event<VoiceAnimalType, int> rewardGranted;
    };
    void FindWallet();

    std::array<std::string, kVoiceAnimalTypeCount> _savedKeys;
    std::array<std::string, kVoiceAnimalTypeCount> _moneyKeys;
    std::array<std::string, kVoiceAnimalTypeCount> _intervalKeys;
    std::array<float, kVoiceAnimalTypeCount> _timeLeftByType{};
    std::array<bool, kVoiceAnimalTypeCount> _hasTimer{};
    Ref<CurrencyStorage> _currencyStorage;
    Subscription _sceneLoaded;
    bool _duplicate = false;
};

}  // namespace farm
