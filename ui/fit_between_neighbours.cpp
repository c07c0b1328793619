/*
 * Sets a label's width every frame from the projected distance between its target and the point
 * toNeighbour away from it.
 */
#include "ui/fit_between_neighbours.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/render.h"
#include "ui/label_measure.h"

namespace farm {

void FitBetweenNeighbours::Declare(Declaration<FitBetweenNeighbours>& d) {
    d.Dump("width", [](const FitBetweenNeighbours& f, Json& v) { v = f.width(); });
}

void FitBetweenNeighbours::Awake() {
    Fit();
}

void FitBetweenNeighbours::LateUpdate() {
    Fit();
}

void FitBetweenNeighbours::Fit() {
    const GameObject* over = target.get();
    RectTransform* rt = GetComponent<RectTransform>();
    Camera* camera = Camera::Main(engine());
    const float scale = CanvasScaleOf(gameObject());
    if (!over || !rt || !camera || !(scale > 0)) return;
    const Vec3 here = camera->WorldToScreenPoint(over->position()),
               there = camera->WorldToScreenPoint(over->position() + toNeighbour);
    // Pixels divided by the canvas scale give canvas units: points 300 pixels apart at scale 1.5
    // leave room for 200, and the default gap of 24 makes the label 176 wide.
    const float room = std::hypot(there.x - here.x, there.y - here.y) / scale;
    const float width = std::max(0.0f, std::min(maxWidth, room - gap));
    // The rectangle is compared too, so a width changed from outside is written again.
    if (width == _width && rt->sizeDelta.x == width) return;
    _width = width;
    rt->sizeDelta.x = width;
}

}  // namespace farm
