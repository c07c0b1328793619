/*
 * Recomputes an orthographic camera's half height from its aspect in every Update, so a resized
 * window is picked up without an event.
 */
#include "ui/keep_view_width.h"
#include "platform/engine.h"
#include "platform/operations.h"

#include <algorithm>

namespace farm {

void KeepViewWidth::Declare(Declaration<KeepViewWidth>& d) {
    d.Operation("SizeFor", &KeepViewWidth::SizeFor);
}

float KeepViewWidth::SizeFor(float aspect) const {
    if (!(aspect > 0) || !(minWidth > 0)) return baseSize;
    // The visible width is 2 * half height * aspect: minWidth 9 at aspect 0.5 needs a half height
    // of 9.
    return std::max(baseSize, minWidth / (2 * aspect));
}

void KeepViewWidth::Awake() {
    _camera = GetComponent<Camera>();
    Camera* camera = _camera.get();
    if (!camera) {
        engine().log().Warning("KeepViewWidth: " + gameObject().Path() +
                               " has no Camera; the view keeps its size.");
        return;
    }
    // Read before Update() below overwrites the camera's own size.
    if (!(baseSize > 0)) baseSize = camera->orthographicSize;
    Update();
}

void KeepViewWidth::Update() {
    if (Camera* camera = _camera.get()) camera->orthographicSize = SizeFor(camera->aspect());
}

}  // namespace farm
