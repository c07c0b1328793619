#include "world/camera_follow_clamp_2d.h"

#include <algorithm>
#include <cmath>

#include "ui/clone_refs.h"

namespace farm {

void CameraFollowClamp2D::Awake() {
    _cam = GetComponent<Camera>();
    if (Camera* cam = _cam.get())
        cam->orthographic = true;
    else
        engine().log().Warning("CameraFollowClamp2D: " + gameObject().Path() +
                               " has no Camera; the view does not follow.");
    _defaultTarget = target;
}

void CameraFollowClamp2D::LateUpdate() {
    Vec3 goal;
    if (!Desired(goal)) return;
    float t = Clamp01(1 - std::exp(-smooth * engine().time().deltaTime));
    Vec3 now = gameObject().position();
    gameObject().SetPosition(now + (goal - now) * t);
}

bool CameraFollowClamp2D::Desired(Vec3& out) const {
    GameObject* t = target.get();
    if (!t || !boundsRenderer) return false;
    return Clamp(t->position() + offset, out);
}

bool CameraFollowClamp2D::Clamp(Vec3 desired, Vec3& out) const {
    const SpriteRenderer* bounds = boundsRenderer.get();
    const Camera* cam = _cam.get();
    if (!bounds || !cam) return false;
    Rect box = bounds->WorldBounds();
    Vec2 centre = box.Center();
    float ex = std::max(0.0f, box.width / 2 + boundsPadding.x);
    float ey = std::max(0.0f, box.height / 2 + boundsPadding.y);
    float h = cam->orthographicSize;
    float w = h * cam->aspect();
    auto axis = [](float want, float c, float extent, float view) {
        float lo = c - extent + view, hi = c + extent - view;
        return lo > hi ? c : std::clamp(want, lo, hi);
    };
    out = {axis(desired.x, centre.x, ex, w), axis(desired.y, centre.y, ey, h), desired.z};
    return true;
}

void CameraFollowClamp2D::SetTarget(GameObject* newTarget) {
    if (newTarget) target = newTarget;
}

void CameraFollowClamp2D::SetDefaultTarget(GameObject* newDefaultTarget, bool useNow) {
    if (!newDefaultTarget) return;
    _defaultTarget = newDefaultTarget;
    if (useNow) target = newDefaultTarget;
}

void CameraFollowClamp2D::RestoreDefaultTarget(bool snap) {
    if (!_defaultTarget) return;
    target = _defaultTarget;
    if (snap) SnapToCurrentTarget();
}

void CameraFollowClamp2D::SnapToCurrentTarget() {
    Vec3 goal;
    if (Desired(goal)) gameObject().SetPosition(goal);
}

void CameraFollowClamp2D::RemapReferences(
    const std::function<GameObject*(const GameObject*)>& map) {
    RemapRef(target, map);
    RemapRef(boundsRenderer, map);
}

}  // namespace farm
