// The tutorial's pointer: the arrow toward the open step's target, the distance label, the
// target's caption, and the completion of steps that end when the player comes near.
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/physics2d.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

namespace {

// The floor for distanceMultiplier: a zero or negative setting becomes 0.0001, so the division in
// TestProximityCompletion has a positive divisor.
constexpr float kMinDistanceMultiplier = 0.0001f;
constexpr float kRadiansToDegrees = 57.29577951308232f;

bool Usable(const Collider2D* c) {
    return c && c->enabled() && c->gameObject().activeInHierarchy();
}

/// The first collider depth first on `o` and its active descendants (the object's own, enabled or
/// not, comes first).
const Collider2D* FirstCollider(const GameObject& o) {
    // A disabled collider ends the search here too, so TargetPoint tests the result once more and
    // falls back to the object's position.
    if (const Collider2D* c = o.GetComponent<Collider2D>()) return c;
    for (const auto& child : o.children())
        if (child->activeInHierarchy())
            if (const Collider2D* c = FirstCollider(*child)) return c;
    return nullptr;
}

}  // namespace

// Gives the point of the open step's target nearest to `p`: on its own usable collider, else on
// the first one found below it, else the object's position. On false, `out` is left unwritten.
bool UniversalTutorial2D::TargetPoint(Vec2 p, Vec2& out) const {
    const TutorialStep* step = OpenStep();
    const GameObject* target = step ? step->target.get() : nullptr;
    if (!target) return false;
    const Collider2D* own = target->GetComponent<Collider2D>();
    const Collider2D* collider = Usable(own) ? own : FirstCollider(*target);
    if (Usable(collider)) {
        out = collider->ClosestPoint(p);
        return true;
    }
    const Vec3 position = target->position();
    out = {position.x, position.y};
    return true;
}

float UniversalTutorial2D::DistanceToTarget(Vec2 p) const {
    Vec2 t;
    // Zero also means "no target", which would pass any nearness test; callers check the target
    // first.
    if (!TargetPoint(p, t)) return 0;
    switch (distanceCalculationMode) {
        case DistanceCalculationMode::XOnly:
            return std::fabs(t.x - p.x);
        case DistanceCalculationMode::YOnly:
            return std::fabs(t.y - p.y);
        case DistanceCalculationMode::XY:
        default:
            return std::hypot(t.x - p.x, t.y - p.y);
    }
}

void UniversalTutorial2D::SetArrowVisible(bool visible) {
    if (GameObject* arrow = arrowContainer.get())
        if (arrow->activeSelf() != visible) arrow->SetActive(visible);
}

// Holding hides the arrow at once. Letting go only clears the flag, and the next UpdateArrow
// decides whether the arrow shows again.
void UniversalTutorial2D::HoldArrowBack(bool held) {
    if (_arrowHeldBack == held) return;
    _arrowHeldBack = held;
    if (held) SetArrowVisible(false);
}

void UniversalTutorial2D::UpdateArrow() {
    const TutorialStep* step = OpenStep();
    const GameObject* playerObject = player.get();
    const GameObject* form = talkingForm.get();
    const bool shown = _isTutorialRunning && _tutorialActsStage == TutorialActsStage::None &&
                       step && playerObject && step->target.get() &&
                       !(form && form->activeInHierarchy()) && !_arrowHeldBack;
    SetArrowVisible(shown);
    if (!shown) return;
    const Vec3 from = playerObject->position();
    const Vec2 p{from.x, from.y};
    Vec2 t;
    // The result can be ignored: `shown` already required an open step with a target, so `t` is
    // written.
    TargetPoint(p, t);
    if (Image* arrow = arrowImage.get())
        arrow->gameObject().SetLocalRotation(
            Quat::FromEulerZ(std::atan2(t.y - p.y, t.x - p.x) * kRadiansToDegrees));
    if (Text* label = distanceText.get()) {
        const float d = DistanceToTarget(p) * std::max(distanceMultiplier, kMinDistanceMultiplier);
        int n = 0;
        if (std::isfinite(d)) {
            // Rounded up, so 12.3 shows as 13m and 0m appears only on the target itself or for a
            // distance that is not finite. The limit is compared as a double before the cast,
            // since a huge value would overflow the int.
            const double up = std::ceil(static_cast<double>(d));
            n = up <= 0 ? 0
                        : (up >= maxDisplayedDistance ? std::max(maxDisplayedDistance, 0)
                                                      : static_cast<int>(up));
        }
        // Written only on a change: the label is rebuilt from it.
        char buffer[16];
        const int length = std::snprintf(buffer, sizeof buffer, "%dm", n);
        if (label->text != std::string_view(buffer, static_cast<size_t>(length)))
            label->text.assign(buffer, static_cast<size_t>(length));
    }
    RefreshTargetLabel();
}

void UniversalTutorial2D::RefreshTargetLabel() {
    Text* label = targetLabelText.get();
    if (!label) return;
    const TutorialStep* step = OpenStep();
    const bool shown = step && step->target.get() && !step->targetLabel.IsEmpty();
    if (shown) {
        const std::string& text = step->targetLabel.Get(_currentLanguage);
        if (label->text != text) label->text = text;
    }
    if (label->gameObject().activeSelf() != shown) label->gameObject().SetActive(shown);
}

void UniversalTutorial2D::TestProximityCompletion() {
    const TutorialStep* step = OpenStep();
    if (!_isWaitingForEvent || _tutorialActsStage != TutorialActsStage::None || !step ||
        !step->autoCompleteWhenNear)
        return;
    // Completing may change the open step, so nothing after this uses `step`.
    if (CompleteIfProximityCannotEnd(*step)) return;
    const GameObject* playerObject = player.get();
    if (!playerObject || !step->target.get()) return;
    const Vec3 from = playerObject->position();
    // hidePointerDistance is in the label's scaled units, so it is divided back into world units:
    // 3 with a multiplier of 2 completes within 1.5. The comparison uses the exact distance, not
    // the rounded label.
    const float threshold =
        step->hidePointerDistance / std::max(distanceMultiplier, kMinDistanceMultiplier);
    if (DistanceToTarget({from.x, from.y}) <= threshold) CompleteOpenStep();
}

// Ends a waiting step whose only way to finish is nearness when the player or the target is gone,
// since it would otherwise wait forever. A step that also waits for an external event is left
// open. Returns true when it completed the step.
bool UniversalTutorial2D::CompleteIfProximityCannotEnd(const TutorialStep& step) {
    if (!_isWaitingForEvent || !step.autoCompleteWhenNear || step.waitForExternalEvent)
        return false;
    if (player.get() && step.target.get()) return false;
    engine().log().Warning("UniversalTutorial2D: step '" + step.stepId + "' completes when the " +
                           "player comes near, but its " + (player.get() ? "target" : "player") +
                           " is missing; completing it.");
    CompleteOpenStep();
    return true;
}

}  // namespace farm
