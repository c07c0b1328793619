/*
 * Measures how far the player is from this object and raises the current stage's event when the
 * player is within that stage's distance. Update checks the stage, the player and the tutorial
 * step, then tells entering from staying; Fire raises the event and may move to the next stage.
 * Both share the inside and detected flags, which a stage change clears so that a player already
 * near counts as entering again. Awake has to find this object's collider first, or the distance
 * stays infinite.
 */
#include "tutorial/universal_tutorial_approach_detector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/physics2d.h"
#include "platform/text.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

namespace {

// Searches depth first, the object before its children, and returns the first match.
GameObject* FindWithTag(const GameObject& o, const std::string& tag) {
    if (o.tag == tag) return const_cast<GameObject*>(&o);
    for (const auto& child : o.children())
        if (GameObject* found = FindWithTag(*child, tag)) return found;
    return nullptr;
}

bool Usable(const Collider2D* c) {
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}

}  // namespace

void UniversalTutorialApproachDetector::Declare(Declaration<UniversalTutorialApproachDetector>& d) {
    using D = UniversalTutorialApproachDetector;
    d.Operation("CurrentStageIndex", &D::CurrentStageIndex);
    d.Operation("StagesCount", &D::StagesCount);
    d.Operation("SetStage", &D::SetStage);
    d.Operation("NextStage", &D::NextStage);
    d.Operation("PreviousStage", &D::PreviousStage);
    d.Operation("ResetStages", &D::ResetStages);
    d.Operation("SetCurrentStageCanDetect", &D::SetCurrentStageCanDetect);
    d.Operation("EnableCurrentStageDetect", &D::EnableCurrentStageDetect);
    d.Operation("DisableCurrentStageDetect", &D::DisableCurrentStageDetect);
    d.Operation("SetStageCanDetect", &D::SetStageCanDetect);
    d.Operation("HasStages", &D::HasStages);
    d.Operation("GetCurrentDistanceToPlayer", &D::GetCurrentDistanceToPlayer);
}

void UniversalTutorialApproachDetector::Awake() {
    _targetCollider = GetComponent<Collider2D>();
}

void UniversalTutorialApproachDetector::Start() {
    ResolvePlayer();
}

UniversalTutorialApproachDetector::StageData* UniversalTutorialApproachDetector::CurrentStage() {
    if (currentStageIndex < 0 || currentStageIndex >= StagesCount()) return nullptr;
    return &stages[static_cast<size_t>(currentStageIndex)];
}

void UniversalTutorialApproachDetector::ClearInside() {
    _playerInsideDistance = false;
    _detectedThisEnter = false;
}

bool UniversalTutorialApproachDetector::ResolvePlayer() {
    // An assigned player is kept and the tag search skipped. Update calls this, so a failed search
    // is repeated until a player turns up.
    if (!player && autoFindPlayerByTag && !playerTag.empty())
        for (const auto& root : engine().roots())
            if (GameObject* found = FindWithTag(*root, playerTag)) {
                player = found;
                break;
            }
    GameObject* p = player.get();
    if (!p) {
        _playerCollider.reset();
        return false;
    }
    const Collider2D* kept = _playerCollider.get();
    // Looked up again when the player is another object or no collider is kept, so the distance is
    // not measured to a former player's collider.
    if (!kept || &kept->gameObject() != p) _playerCollider = p->GetComponent<Collider2D>();
    return true;
}

// A blank step id puts no condition on the stage; a set one fails without a tutorial.
bool UniversalTutorialApproachDetector::StepTestPasses(const StageData& stage) const {
    if (IsBlank(stage.tutorialStepId)) return true;
    const UniversalTutorial2D* t = tutorial.get();
    return t && t->IsCurrentStepId(stage.tutorialStepId);
}

void UniversalTutorialApproachDetector::Update() {
    const StageData* stage = CurrentStage();
    // ResolvePlayer has to run before the distance is read, since it refreshes the player and
    // collider used there. Any failed test forgets the player, so one still near when the tests
    // pass again counts as a new enter.
    if (!stage || !stage->canDetect || !ResolvePlayer() || !StepTestPasses(*stage)) {
        ClearInside();
        return;
    }
    // With a detectDistance of 2, a player moving from 2.5 to 1.8 enters, and at 1.5 on the next
    // update is staying.
    if (GetCurrentDistanceToPlayer() <= stage->detectDistance) {
        if (!_playerInsideDistance) {
            _playerInsideDistance = true;
            _detectedThisEnter = false;
            if (stage->detectOnEnter) Fire();
        } else if (stage->detectOnStay) {
            Fire();
        }
        return;
    }
    if (_playerInsideDistance) ClearInside();
}

void UniversalTutorialApproachDetector::Fire() {
    StageData* stage = CurrentStage();
    if (!stage || !stage->canDetect || (stage->onlyOncePerEnter && _detectedThisEnter) ||
        !StepTestPasses(*stage))
        return;
    const int before = currentStageIndex;
    // Copied before the event, whose handler may change the stages.
    const bool goNext = stage->goToNextStageAfterDetect;
    stage->onDetected.Raise();
    _detectedThisEnter = true;
    // The handler has already changed the stage. Advancing too would skip one: from 0 the handler
    // goes to 1, and NextStage would go on to 2.
    if (currentStageIndex != before) return;
    if (goNext) NextStage();
}

// Infinity stands for no measurement and lies beyond any finite detectDistance. Without a valid
// distance between colliders, the player's position is measured to the closest point of this
// collider: from (0, 0) to (3, 4) gives 5.
float UniversalTutorialApproachDetector::GetCurrentDistanceToPlayer() const {
    constexpr float kFar = std::numeric_limits<float>::infinity();
    const Collider2D* own = _targetCollider.get();
    const GameObject* p = player.get();
    if (!Usable(own) || !p || !p->activeInHierarchy()) return kFar;
    const Collider2D* theirs = _playerCollider.get();
    if (Usable(theirs)) {
        const ColliderDistance2D d = Physics2D::Of(engine()).Distance(*own, *theirs);
        if (d.isValid) return d.distance;
    }
    const Vec3 at = p->position();
    const Vec2 closest = own->ClosestPoint({at.x, at.y});
    return std::hypot(closest.x - at.x, closest.y - at.y);
}

void UniversalTutorialApproachDetector::SetStage(int index) {
    if (stages.empty()) {
        currentStageIndex = 0;
        return;
    }
    ClearInside();
    // Out-of-range numbers are clamped: with three stages, 7 selects 2 and -1 selects 0.
    currentStageIndex = std::clamp(index, 0, StagesCount() - 1);
}

void UniversalTutorialApproachDetector::NextStage() {
    // Returns before clearing the flags, so on the last stage a detection stays remembered and
    // onlyOncePerEnter still holds.
    if (currentStageIndex >= StagesCount() - 1) return;
    ClearInside();
    ++currentStageIndex;
}

void UniversalTutorialApproachDetector::PreviousStage() {
    if (currentStageIndex <= 0) return;
    ClearInside();
    --currentStageIndex;
}

// Only the index and the flags go back; canDetect values changed at run time stay as they are.
void UniversalTutorialApproachDetector::ResetStages() {
    ClearInside();
    currentStageIndex = 0;
}

void UniversalTutorialApproachDetector::SetCurrentStageCanDetect(bool value) {
    if (StageData* stage = CurrentStage()) stage->canDetect = value;
}

void UniversalTutorialApproachDetector::SetStageCanDetect(int index, bool value) {
    // An index outside the list is ignored here, not clamped as in SetStage.
    if (index >= 0 && index < StagesCount()) stages[static_cast<size_t>(index)].canDetect = value;
}

}  // namespace farm
