/*
 * Switches placed elements between their wide and narrow boxes. Place records an element; Apply,
 * run on waking and on each update, compares the answer of IsNarrow with `_applied` and rewrites
 * the elements that still exist when the two differ.
 */
#include "ui/screen_layout.h"

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/render.h"

namespace farm {

namespace {

void Write(RectTransform& rect, const ScreenLayout::Box& box) {
    rect.anchorMin = box.anchorMin;
    rect.anchorMax = box.anchorMax;
    rect.pivot = box.pivot;
    rect.anchoredPosition = box.position;
    rect.sizeDelta = box.size;
}

}  // namespace

void ScreenLayout::Declare(Declaration<ScreenLayout>& d) {
    d.Operation("IsNarrow", &ScreenLayout::IsNarrow);
}

void ScreenLayout::Place(RectTransform& rect, const Box& narrow) {
    // The wide box is read from the element as it stands, so an element already in its narrow box
    // would have that recorded as wide.
    Box wide{rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
    placements.push_back({&rect, wide, narrow});
    _applied = -1;  // the new element takes its box on the next update
}

bool ScreenLayout::IsNarrow() const {
    const Screen& screen = engine().Get<Screen>();
    const Canvas* canvas = gameObject().GetComponent<Canvas>();
    float scale = canvas ? canvas->scaleFactor() : 1;
    // Written this way round so that NaN counts as wide too, like zero and negative scales.
    if (!(scale > 0)) return false;
    return static_cast<float>(screen.width) / scale < narrowBelowWidth;
}

void ScreenLayout::Apply() {
    int wanted = IsNarrow() ? 1 : 0;
    if (wanted == _applied) return;
    _applied = wanted;
    for (const Placement& p : placements)
        if (RectTransform* rect = p.rect.get()) Write(*rect, wanted ? p.narrow : p.wide);
}

}  // namespace farm
