#pragma once
// The barn's repair mini-game: the player holds the saw and drags it left and right along the
// plank; every unit of travel while held adds fill, and the level's repair is done when the fill
// reaches that level's target. Sawdust flies while sawing; a hint swings until the first touch.
// The progress of one barn level is kept in the saw record (barn/saw_record.h).
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "barn/saw_mini_game_config.h"
#include "barn/saw_record.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class BarnUpgradeSystem;

class SawMiniGame : public Component, public PointerHandler {
  public:
    static constexpr const char* kTypeName = "SawMiniGame";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<SawMiniGame>& d);
    /// After the barn, whose level it follows, has read its own.
    static constexpr int kExecutionOrder = 20;

    using SaveState = SawSaveState;

    /// One pooled sawdust piece.
    struct SawdustData {
        Ref<RectTransform> rect;
        Ref<CanvasGroup> group;
        Ref<GameObject> object;
        Vec2 Velocity;   ///< canvas units per second
        float Life = 0;  ///< seconds lived
        float Duration = 0;
    };

    // --- settings ---
    Ref<RectTransform> saw;  ///< this object's rectangle when unset
    Ref<RectTransform> woodSpawn;
    Ref<GameObject> sawdustPrefab;

    Ref<Image> fillImage;
    Ref<GameObject> notCompletedObject;
    Ref<GameObject> completedObject;
    Ref<GameObject> hint;

    Ref<BarnUpgradeSystem> barnUpgradeSystem;
    std::string barnLevelSaveKey = "BarnUpgradeSystem_BarnLevel";  ///< only without the barn

    // The gold saw display. The saw is always the gold one.
    Ref<Image> imgSaw;
    SpriteRef spriteGold;
    Ref<GameObject> objectReward;
    Ref<GameObject> objectTimer;
    Ref<Image> imageState;
    Ref<Text> timerText;
    Ref<Button> goldSawButton;
    Color colorActive{1, 0, 0, 1};

    float goldSawFillMultiplier = 3;
    std::string permanentGoldTimerText = "∞";

    int BarnLevel = 1;  ///< the level asked for
    std::shared_ptr<const SawMiniGameConfig> config;
    std::string saveKey = "SawMiniGame_Save";

    float maxMoveDistance = 250;
    float moveSmooth = 12;
    float fillPerPixel = 0.0008f;

    int maxActiveSawdust = 20;
    float spawnStepDistance = 22;
    Vec2 sawdustLifetime{1, 2};
    Vec2 sawdustVelocityX{-35, 35};
    Vec2 sawdustVelocityY{60, 120};
    Vec2 sawdustScale{0.85f, 1.15f};

    float hintDuration = 4;
    float hintMoveDistance = 70;
    float hintCycles = 2;

    // --- hooks ---
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    // --- operations ---
    /// The level the loaded progress belongs to (at least 1).
    int CurrentBarnLevel() const { return _loadedBarnLevel; }
    /// The stored progress has been read (by this component's enable or by the barn's call).
    bool StateLoaded() const { return _stateLoaded; }
    bool IsFullyRepaired() const;
    /// Fill over target, 0..1.
    float GetNormalizedProgress() const;
    void SetBarnLevelAndReload(int barnLevel, bool resetProgressForThisLevel);
    void ResetProgressForCurrentLevel();
    /// Completes the current level at once.
    void FillByOneTap();
    /// Forgets the record in every form.
    void ClearSavedProgress();
    void SaveProgress(bool flush);

    // --- read-outs for the scene and tests ---
    float currentFill() const { return _currentFill; }
    float targetFill() const { return _targetFill; }
    bool dragging() const { return _dragging; }
    int64_t goldSawEndUtcTicks() const { return _goldSawEndUtcTicks; }
    size_t activeSawdustCount() const { return _activeSawdust.size(); }
    int createdSawdustCount() const { return _createdSawdust; }
    Vec2 targetPosition() const { return _targetPos; }
    Vec2 startPosition() const { return _startPos; }
    /// The saw's position in its parent's local units (zero without a saw).
    Vec2 SawPosition() const;

  private:
    float TargetFor(int level) const;
    int LevelToShow() const;
    void LoadProgress();
    void RefreshDisplay();
    void RefreshFill();
    void RefreshCompleted(bool force);
    void RefreshGoldSaw();
    void UpdateDragTarget(const PointerEventData& e);
    void MoveSaw(float dt);
    void AddFill(float pixels);
    bool TakePiece(SawdustData& out);
    void SpawnSawdust();
    void UpdateSawdust(float dt);
    void StartHint();
    void StopHint();
    void UpdateHint(float dt);
    float Range(Vec2 minMax);
    void SetSawPosition(Vec2 local);
    SaveState CurrentState() const;

    Ref<RectTransform> _sawParent;
    Ref<RectTransform> _hintRect;
    Vec2 _startPos;
    Vec2 _targetPos;
    Vec2 _hintRestPos;
    bool _startKnown = false;
    bool _dragging = false;
    float _movedAccumulator = 0;
    float _currentFill = 0;
    float _targetFill = 1;
    int _loadedBarnLevel = 1;
    float _hintTimer = 0;
    int64_t _goldSawEndUtcTicks = 0;
    bool _lastCompleted = false;
    bool _lastCompletedKnown = false;
    bool _hintShown = false;
    std::vector<SawdustData> _activeSawdust;
    std::vector<SawdustData> _pooledSawdust;
    int _createdSawdust = 0;
    std::string _lastSavedJson;
    std::string _saveBuffer;    ///< the record being saved, its storage kept between frames
    std::string _stateKeyBase;  ///< the saveKey _stateKey was made from
    std::string _stateKey;
    bool _stateLoaded = false;
    std::mt19937 _random{0x5a3u};
};

}  // namespace farm
