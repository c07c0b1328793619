/*
 * YSort sets the sorting order in LateUpdate, after the frame's Updates have moved things;
 * FitRendererToCameraCover rescales its object when enabled, at start and on request.
 */
#include "world/y_sort.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

void FitRendererToCameraCover::Declare(Declaration<FitRendererToCameraCover>& d) {
    d.Operation("Fit", &FitRendererToCameraCover::Fit);
}

void YSort::Awake() {
    if (!sr) sr = GetComponent<SpriteRenderer>();
    if (!pivot) pivot = &gameObject();
}

int YSort::OrderFor(float y) const {
    // At precision 100, y = 1.234 gives -123 and y = -0.5 gives 50, in front. Floor keeps the
    // steps equally wide across zero.
    return orderOffset - static_cast<int>(std::floor(y * precision));
}

void YSort::LateUpdate() {
    SpriteRenderer* r = sr.get();
    GameObject* p = pivot.get();
    if (!r || !p) return;
    r->sortingOrder = OrderFor(p->position().y);
}

void FitRendererToCameraCover::Fit() {
    if (!rend) rend = GetComponent<SpriteRenderer>();
    Camera* c = cam.get();
    if (!c) c = Camera::Main(engine());
    SpriteRenderer* r = rend.get();
    if (!c || !r) return;
    float viewH = 2 * c->orthographicSize;
    float viewW = viewH * c->aspect();
    Rect box = r->WorldBounds();
    if (box.width <= 0.0001f || box.height <= 0.0001f) return;
    // The larger ratio covers both sides: a 16 by 9 view over an 8 by 6 box gives 2, not 1.5.
    float k = std::max(viewW / box.width, viewH / box.height);
    gameObject().SetLocalScale(gameObject().localScale() * k);
}

}  // namespace farm
