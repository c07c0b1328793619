/*
 * Keeps a circular hole placed over a target rectangle and answers whether a touch belongs to the
 * overlay. Awake makes a private material, and LateUpdate then recomputes the hole from the
 * target's corners and writes it into that material. The setters only store values, so a change
 * shows, and affects touches, from the next LateUpdate on. Declare exposes the same setters and
 * the touch test to scripts, validating their JSON arguments first.
 */
#include "tutorial/tutorial_hole_overlay.h"
#include "platform/engine.h"
#include "platform/operations.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

// Looked up once for the class.
const int kHoleCenterId = Material::PropertyToID("_HoleCenter");
const int kHoleRadiusId = Material::PropertyToID("_HoleRadius");

}  // namespace

void TutorialHoleOverlay::Declare(Declaration<TutorialHoleOverlay>& d) {
    using H = TutorialHoleOverlay;
    // A screen point or offset given as [x, y].
    auto readVec2 = [](const Json& j, Vec2& out) {
        // The array and size checks come before the indexing. `out` is written only on success, so
        // [3] or ["3", 4] leaves it untouched.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    };
    // The target by object path; "" or null clears it (no hole, every touch caught).
    d.Operation("SetTarget", [readVec2](H& overlay, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 3, given, error)) return false;
        RectTransform* target = nullptr;
        if (!args[0].is_null()) {
            std::string path;
            if (!Operations::Convert(args[0], path)) {
                error = "argument 1 (the target's path) has the wrong type";
                return false;
            }
            if (!path.empty()) {
                GameObject* o = overlay.engine().Find(path);
                target = o ? o->GetComponent<RectTransform>() : nullptr;
                // A missing object and an object without a RectTransform give the same error.
                // Returning here leaves the overlay's present target in place.
                if (!target) {
                    error = "no UI rectangle at '" + path + "'";
                    return false;
                }
            }
        }
        float padding = 0;
        if (given >= 2 && !Operations::Convert(args[1], padding)) {
            error = "argument 2 (padding) has the wrong type";
            return false;
        }
        Vec2 offset;
        if (given == 3 && !readVec2(args[2], offset)) {
            error = "argument 3 (offset) is not [x, y]";
            return false;
        }
        // The overload is chosen by the argument count so that omitted values keep their present
        // setting: a path alone changes neither padding nor offset, and a path with 30 changes the
        // padding but not the offset.
        if (given == 1) overlay.SetTarget(target);
        if (given == 2) overlay.SetTarget(target, padding);
        if (given == 3) overlay.SetTarget(target, padding, offset);
        return true;
    });
    d.Operation("SetOffset", [readVec2](H& overlay, const Json& args, std::string& error) {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        Vec2 offset;
        if (!readVec2(args[0], offset)) {
            error = "argument 1 (offset) is not [x, y]";
            return false;
        }
        overlay.SetOffset(offset);
        return true;
    });
    d.Operation("SetManualRadius", &H::SetManualRadius);
    d.Operation("SetAutoRadius", &H::SetAutoRadius);
    // A query with its answer, for scripts that check which touches pass.
    d.Query("IsRaycastLocationValid",
            [readVec2](H& overlay, const Json& args, Json& result, std::string& error) {
                size_t given = 0;
                if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
                Vec2 point;
                if (!readVec2(args[0], point)) {
                    error = "argument 1 (the screen point) is not [x, y]";
                    return false;
                }
                result = overlay.IsRaycastLocationValid(point);
                return true;
            });
}

// Picks the template in order: overlayMaterial, then the image's own material. Without either,
// LateUpdate returns early on every frame, and the hole keeps its initial centre and radius of 0.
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
    // The hole is written into a copy, since writing into the template would change everything
    // else that draws with it.
    _runtimeMaterial = std::make_shared<Material>(*templateMaterial);
    if (image) image->material = _runtimeMaterial;
}

// Runs after the frame's updates, so a target moved in an Update is measured at its new place.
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
    // A manual radius is used as it stands; padding applies only to the automatic one.
    if (!autoRadiusFromTarget) {
        _currentHoleRadius = radius;
        return;
    }
    // The farthest corner sets the radius, so the circle encloses the whole rectangle. For a 60 by
    // 80 target that is hypot(30, 40) = 50, and the default padding of 20 makes it 70.
    float largest = 0;
    for (const Vec3& c : _corners)
        largest = std::max(largest, std::hypot(c.x - centre.x, c.y - centre.y));
    _currentHoleRadius = largest + padding;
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

// Also turns the automatic mode off, as otherwise ComputeHole would ignore the new radius.
void TutorialHoleOverlay::SetManualRadius(float newRadius) {
    radius = newRadius;
    autoRadiusFromTarget = false;
}

// Leaves `radius` alone, so passing false brings back the last manual value, or the default of
// 100.
void TutorialHoleOverlay::SetAutoRadius(bool value) {
    autoRadiusFromTarget = value;
}

bool TutorialHoleOverlay::IsRaycastLocationValid(Vec2 screenPoint) const {
    if (!target.get()) return true;
    // The comparison is strict: with centre (100, 100) and radius 70, a touch at (170, 100) lies
    // exactly on the edge, gives false and passes through. The hole is the one stored by the last
    // LateUpdate, not one computed for this call.
    return std::hypot(screenPoint.x - _currentHoleScreenPoint.x,
                      screenPoint.y - _currentHoleScreenPoint.y) > _currentHoleRadius;
}

}  // namespace farm
