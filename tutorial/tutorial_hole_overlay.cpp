#include "tutorial/tutorial_hole_overlay.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

// Looked up once for the class.
const int kHoleCenterId = Material::PropertyToID("_HoleCenter");
const int kHoleRadiusId = Material::PropertyToID("_HoleRadius");

}  // namespace

void TutorialHoleOverlay::Awake() {
    _canvas = gameObject().GetComponentInParent<Canvas>();
    Image* image = GetComponent<Image>();
    MaterialRef templateMaterial = overlayMaterial ? overlayMaterial
                                   : image         ? image->material
                                                   : nullptr;
    if (!templateMaterial) {
        engine().log().Warning("TutorialHoleOverlay: '" + gameObject().name() +
                               "' has no material; no hole is drawn.");
        return;
    }
    _runtimeMaterial = std::make_shared<Material>(*templateMaterial);
    if (image) image->material = _runtimeMaterial;
}

void TutorialHoleOverlay::LateUpdate() {
    if (!target.get() || !_runtimeMaterial) return;
    ComputeHole();
    _runtimeMaterial->SetVector(kHoleCenterId,
                                {_currentHoleScreenPoint.x, _currentHoleScreenPoint.y, 0, 0});
    _runtimeMaterial->SetFloat(kHoleRadiusId, _currentHoleRadius);
}

void TutorialHoleOverlay::ComputeHole() {
    _corners = target.get()->GetWorldCorners();
    // Corners 0 (bottom left) and 2 (top right) give the centre.
    const Vec2 centre{(_corners[0].x + _corners[2].x) / 2, (_corners[0].y + _corners[2].y) / 2};
    _currentHoleScreenPoint = centre + holeOffset;
    if (!autoRadiusFromTarget) {
        _currentHoleRadius = radius;
        return;
    }
    float largest = 0;
    for (const Vec3& c : _corners)
        largest = std::max(largest, std::hypot(c.x - centre.x, c.y - centre.y));
    _currentHoleRadius = largest + padding;
}

void TutorialHoleOverlay::RemapReferences(
    const std::function<GameObject*(const GameObject*)>& map) {
    if (RectTransform* t = target.get())
        if (GameObject* o = map(&t->gameObject())) target = o->GetComponent<RectTransform>();
}

void TutorialHoleOverlay::SetTarget(RectTransform* newTarget) {
    target = newTarget;
}

void TutorialHoleOverlay::SetTarget(RectTransform* newTarget, float newPadding) {
    target = newTarget;
    padding = newPadding;
}

void TutorialHoleOverlay::SetTarget(RectTransform* newTarget, float newPadding, Vec2 newOffset) {
    target = newTarget;
    padding = newPadding;
    holeOffset = newOffset;
}

void TutorialHoleOverlay::SetOffset(Vec2 newOffset) {
    holeOffset = newOffset;
}

void TutorialHoleOverlay::SetManualRadius(float newRadius) {
    radius = newRadius;
    autoRadiusFromTarget = false;
}

void TutorialHoleOverlay::SetAutoRadius(bool value) {
    autoRadiusFromTarget = value;
}

bool TutorialHoleOverlay::IsRaycastLocationValid(Vec2 screenPoint) const {
    if (!target.get()) return true;
    return std::hypot(screenPoint.x - _currentHoleScreenPoint.x,
                      screenPoint.y - _currentHoleScreenPoint.y) > _currentHoleRadius;
}

}  // namespace farm
