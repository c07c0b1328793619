#pragma once
// A world object's proximity cue for the tutorial: stages, each firing its event when the player
// comes within its distance of this object's collider, optionally only while a given tutorial
// step is open, and optionally moving on to the next stage.
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class Collider2D;
class UniversalTutorial2D;

class UniversalTutorialApproachDetector : public Component {
  public:
    static constexpr const char* kTypeName = "UniversalTutorialApproachDetector";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<UniversalTutorialApproachDetector>& d);

    struct StageData {
        std::string tutorialStepId;
        float detectDistance = 0;
        bool canDetect = true;
        bool detectOnEnter = true;
        bool detectOnStay = true;
        bool onlyOncePerEnter = true;
        bool goToNextStageAfterDetect = false;
        Event<> onDetected;
    };

    // --- settings ---
    Ref<UniversalTutorial2D> tutorial;
    Ref<GameObject> player;
    std::string playerTag = "Player";
    bool autoFindPlayerByTag = true;
    std::vector<StageData> stages;
    int currentStageIndex = 0;

    // --- hooks ---
    void Awake() override;
    void Start() override;
    void Update() override;

    // --- operations ---
    int CurrentStageIndex() const { return currentStageIndex; }
    int StagesCount() const { return static_cast<int>(stages.size()); }
    void SetStage(int index);
    void NextStage();
    void PreviousStage();
    void ResetStages();
    void SetCurrentStageCanDetect(bool value);
    void EnableCurrentStageDetect() { SetCurrentStageCanDetect(true); }
    void DisableCurrentStageDetect() { SetCurrentStageCanDetect(false); }
    void SetStageCanDetect(int index, bool value);
    bool HasStages() const { return !stages.empty(); }
    float GetCurrentDistanceToPlayer() const;

    bool playerInsideDistance() const { return _playerInsideDistance; }

  private:
    StageData* CurrentStage();
    bool ResolvePlayer();
    bool StepTestPasses(const StageData& stage) const;
    void Fire();
    void ClearInside();

    Ref<Collider2D> _targetCollider;
    Ref<Collider2D> _playerCollider;
    bool _playerInsideDistance = false;
    bool _detectedThisEnter = false;
};

}  // namespace farm
