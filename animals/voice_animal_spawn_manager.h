#pragma once
// Puts the player's animals on the farm and keeps them there: every bought animal with a voice is
// made from its template at its spawn point (or where the player last dragged it), speaks its
// voice again and again, shows its name and its payouts, and is saved so that it comes back at the
// next start. A newly confirmed voice spawns its animal at once and shows it with the camera.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animals/voice_animal_type.h"
#include "platform/audio.h"
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class AnimalPurchaseSystem;
class CameraFollowClamp2D;
class FloatingFadeSpawner;
class VoiceAnimalRecorder;
class VoiceAnimalSpeaker;

class VoiceAnimalSpawnManager : public Component {
  public:
    static constexpr const char* kTypeName = "VoiceAnimalSpawnManager";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<VoiceAnimalSpawnManager>& d);
    /// After the animals' own components: a drag that ends puts its animal down (or back) in
    /// the frame of the release, before the place is saved.
    static constexpr int kExecutionOrder = 100;

    static constexpr const char* PP_LAST_NAME = "VA_LAST_NAME";
    static constexpr const char* PP_LAST_INTERVAL = "VA_LAST_INTERVAL";
    static constexpr const char* PP_LAST_MONEY_PER_TICK = "VA_LAST_MONEY_PER_TICK";

    struct SpawnEntry {
        VoiceAnimalType type = VoiceAnimalType::Dog;
        Ref<GameObject> spawnPoint;  ///< the manager's own place when missing
        Ref<GameObject> prefab;      ///< the animal template; a hidden template is shown in clones
        bool parentToSpawnPoint = false;
        bool useSavedTransform = true;
    };

    struct SpawnedAnimal {
        VoiceAnimalType type = VoiceAnimalType::Dog;
        Ref<GameObject> instance;
        Ref<VoiceAnimalSpeaker> speaker;
        Ref<FloatingFadeSpawner> rewardSpawner;
        std::shared_ptr<AudioClip> clip;
        RoutineId loopCo = 0;
        std::string displayName;
        float speakInterval = 10;
        int moneyPerTick = 0;
        Vec3 lastObservedPosition;
        Quat lastObservedRotation;
        bool transformDirty = false;
    };

    // --- settings ---
    Ref<VoiceAnimalRecorder> recorder;
    Ref<AnimalPurchaseSystem> purchaseSystem;
    Ref<CameraFollowClamp2D> cameraFollow;
    Ref<GameObject> visualCanvas;  ///< hidden while a new animal is shown
    Ref<FloatingFadeSpawner> rewardSpawnerFallback;
    std::vector<SpawnEntry> spawns;
    float defaultSpeakIntervalSeconds = 10;
    bool playImmediatelyOnSpawn = true;
    float focusAnimalSeconds = 3;
    bool dontDestroyOnLoad = false;
    bool saveSpawnTransform = true;
    float positionChangeEpsilon = 0.0001f;
    float rotationChangeEpsilon = 0.05f;  ///< degrees

    VoiceAnimalSpawnManager() = default;
    /// A clone copies the settings; it starts without animals.
    VoiceAnimalSpawnManager(const VoiceAnimalSpawnManager& o);

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // --- operations ---
    /// Creates (or replaces) the animal of `type` and starts its speak loop.
    bool SpawnAndStart(VoiceAnimalType type, std::shared_ptr<AudioClip> clip,
                       std::string displayName, float speakIntervalSeconds, int moneyPerTick,
                       bool revealAnimal, std::string savedClipPath);
    void TrySpawnAllFromSave();
    void TrySpawnFromLastSave();
    /// Every animal off the farm (saved data kept), the reveal over, camera and canvas back.
    void StopCurrent();

    /// The live animal of `type`, or nullptr.
    const SpawnedAnimal* Spawned(VoiceAnimalType type) const;
    bool IsRevealing() const { return _revealCo != 0; }

  private:
    void ResolveReferences();
    void BuildMap();
    const SpawnEntry* EntryFor(VoiceAnimalType type);
    bool IsValid(const SpawnedAnimal& a) const;
    SpawnedAnimal* Live(VoiceAnimalType type);
    void OnVoiceConfirmed(VoiceAnimalType confirmedType);
    void OnPassiveIncomeRewardGranted(VoiceAnimalType type, int amount);
    float ReadStoredInterval(VoiceAnimalType type);
    int ReadStoredMoney(VoiceAnimalType type);
    void SaveAnimalData(const SpawnedAnimal& a, const std::string& voicePath);
    void WriteNextRewardTicks(VoiceAnimalType type, float interval);
    void SaveSpawnTransform(VoiceAnimalType type, const GameObject* object);
    bool TryLoadSpawnTransform(VoiceAnimalType type, Vec3& position, Quat& rotation) const;
    void SaveAllPositions();
    void TrackMovedAnimals();
    void StopAnimal(VoiceAnimalType type);
    void StopReveal();
    void CleanUp();
    void SpeakOnce(VoiceAnimalType type);
    void StartLoop(VoiceAnimalType type);
    void FocusCamera(GameObject& animal);
    void RestoreCamera();
    Routine SpeakLoop(VoiceAnimalType type);
    Routine CoRevealAnimal(Ref<GameObject> animal);

    std::vector<SpawnEntry> _map;
    std::array<std::optional<SpawnedAnimal>, kVoiceAnimalTypeCount> _spawnedByType;
    RoutineId _revealCo = 0;
    Subscription _voiceConfirmed;
    Subscription _rewardGranted;
    Subscription _sceneLoaded;
    bool _duplicate = false;
};

}  // namespace farm
