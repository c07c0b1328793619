/*
 * Moves the camera towards its target after the frame's updates, with the goal first clamped so
 * that the view stays within the bounds. Desired adds the offset to the target's position and
 * passes it through Clamp; LateUpdate eases towards the result and SnapToCurrentTarget jumps to
 * it. `target` is what is followed now, and `_defaultTarget` is what RestoreDefaultTarget goes
 * back to. Without a target, bounds or a camera the position is left alone.
 */
#include "world/camera_follow_clamp_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

void CameraFollowClamp2D::Declare(Declaration<CameraFollowClamp2D>& d) {
    using C = CameraFollowClamp2D;
    // Scene objects travel as their paths ("World/Player"); an unknown path is an error rather
    // than the missing target the component would quietly ignore, so that a script's typo shows.
    auto objectArg = [](Engine& engine, const Json& args, size_t index, GameObject*& out,
                        std::string& error) {
        if (!args[index].is_string()) {
            error = "argument " + std::to_string(index + 1) + " must be an object path";
            return false;
        }
        const std::string& path = args[index].get_ref<const std::string&>();
        out = engine.Find(path);
        if (!out) error = "no object at \"" + path + "\"";
        return out != nullptr;
    };
    d.Operation("SetTarget", [objectArg](C& camera, const Json& args, std::string& error) {
        size_t n = 0;
        GameObject* o = nullptr;
        // The argument count is checked before the lookup, because objectArg indexes `args`
        // without a check of its own.
        if (!Operations::CountArgs(args, 1, 1, n, error) ||
            !objectArg(camera.engine(), args, 0, o, error))
            return false;
        camera.SetTarget(o);
        return true;
    });
    d.Operation("SetDefaultTarget", [objectArg](C& camera, const Json& args, std::string& error) {
        size_t n = 0;
        GameObject* o = nullptr;
        bool useNow = false;
        if (!Operations::CountArgs(args, 2, 2, n, error) ||
            !objectArg(camera.engine(), args, 0, o, error))
            return false;
        // Both arguments are checked before the camera is touched, so a bad flag leaves the old
        // default in place.
        if (!Operations::Convert(args[1], useNow)) {
            error = "argument 2 has the wrong type";
            return false;
        }
        camera.SetDefaultTarget(o, useNow);
        return true;
    });
    d.Operation("RestoreDefaultTarget", &C::RestoreDefaultTarget);
    d.Operation("SnapToCurrentTarget", &C::SnapToCurrentTarget);
}

void CameraFollowClamp2D::Awake() {
    _cam = GetComponent<Camera>();
    if (Camera* cam = _cam.get())
        cam->orthographic = true;
    else
        engine().log().Warning("CameraFollowClamp2D: " + gameObject().Path() +
                               " has no Camera; the view does not follow.");
    // The target set at waking becomes the default; a later SetTarget changes only the current
    // one.
    _defaultTarget = target;
}

void CameraFollowClamp2D::LateUpdate() {
    Vec3 goal;
    if (!Desired(goal)) return;
    // The exponential makes the easing independent of the frame rate. With `smooth` 10 and a frame
    // of 0.02 s, t is 1 - e^-0.2, about 0.18; two frames of 0.01 s cover the same share of the way
    // to a goal that stands still.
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
    // Negative padding larger than half the box gives an extent of 0 instead of a negative one.
    float ex = std::max(0.0f, box.width / 2 + boundsPadding.x);
    float ey = std::max(0.0f, box.height / 2 + boundsPadding.y);
    // The orthographic size is half the view's height, so `h` and `w` are half sizes, like `ex`
    // and `ey`.
    float h = cam->orthographicSize;
    float w = h * cam->aspect();
    auto axis = [](float want, float c, float extent, float view) {
        // With centre 0, extent 10 and half view 4 the camera may stand from -6 to 6, so a wish of
        // 8 becomes 6. With extent 3 the limits cross (1 and -1) and the axis is centred;
        // std::clamp must not be called with crossed limits.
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
    // If the default target is gone, the current one is kept and no snap happens.
    if (!_defaultTarget) return;
    target = _defaultTarget;
    if (snap) SnapToCurrentTarget();
}

void CameraFollowClamp2D::SnapToCurrentTarget() {
    Vec3 goal;
    if (Desired(goal)) gameObject().SetPosition(goal);
}

}  // namespace farm
