/*
 * Works out the panel's scale and position afresh at each fit. It first puts back the base
 * position and full scale, then measures what is drawn, shrinks the panel and shifts it inside the
 * free area. Because this repeats every frame, _written is kept to tell the component's own shift
 * from a position set by other code.
 */
#include "ui/fit_to_screen.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/render.h"

namespace farm {

namespace {

// Widens box to take in r, skipping empty rectangles. The first one replaces box outright, as
// merging with the initial value could stretch it to a place where nothing is drawn.
void Grow(Rect& box, bool& any, const Rect& r) {
    if (!(r.width > 0) || !(r.height > 0)) return;
    if (!any) {
        box = r;
        any = true;
        return;
    }
    // The far edges are taken before box.x and box.y change, since they depend on the old values.
    float x1 = std::max(box.x + box.width, r.x + r.width);
    float y1 = std::max(box.y + box.height, r.y + r.height);
    box.x = std::min(box.x, r.x);
    box.y = std::min(box.y, r.y);
    box.width = x1 - box.x;
    box.height = y1 - box.y;
}

/// The screen box of what is drawn in `object`'s subtree: its active graphics' rectangles.
void DrawnBox(const GameObject& object, Rect& box, bool& any) {
    if (!object.activeInHierarchy() || object.IsDestroyed()) return;
    if (object.GetComponent<Graphic>())
        if (const RectTransform* rect = object.GetComponent<RectTransform>())
            Grow(box, any, rect->ScreenRect());
    for (const auto& child : object.children()) DrawnBox(*child, box, any);
}

/// How far [lo, hi] must move to lie inside [min, max] (centred when it is longer).
float ShiftInside(float lo, float hi, float min, float max) {
    // For example, [20, 140] in [10, 110] moves by 60 - 80 = -20 to [0, 120], sticking out by 10
    // at each end.
    if (hi - lo > max - min) return (min + max) / 2 - (lo + hi) / 2;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0;
}

}  // namespace

void FitToScreen::Declare(Declaration<FitToScreen>& d) {
    d.Dump("appliedScale", [](const FitToScreen& f, Json& v) { v = f.appliedScale(); });
}

void FitToScreen::Fit() {
    RectTransform* rect = gameObject().GetComponent<RectTransform>();
    if (!rect || !gameObject().activeInHierarchy()) return;
    // Someone else placed the panel since (a layout for narrow screens): that is its own place.
    if (!_wrote || rect->anchoredPosition != _written) _base = rect->anchoredPosition;
    // The last shift and scale are undone before measuring. Otherwise a shrunk panel would seem to
    // fit, and its scale would jump back to 1 at the next fit.
    rect->anchoredPosition = _base;
    gameObject().SetLocalScale({1, 1, 1});

    const Screen& screen = engine().Get<Screen>();
    const Canvas* canvas = RootCanvasOf(gameObject());
    float unit = canvas ? canvas->scaleFactor() : 1;
    if (!(unit > 0) || !std::isfinite(unit)) unit = 1;
    float pad = margin * unit;
    float top = static_cast<float>(screen.height);
    if (const RectTransform* bar = below.get())
        if (bar->gameObject().activeInHierarchy()) top = std::min(top, bar->ScreenRect().y);
    Rect area{pad, pad, static_cast<float>(screen.width) - 2 * pad, top - 2 * pad};

    Rect drawn;
    bool any = false;
    DrawnBox(gameObject(), drawn, any);
    float scale = 1;
    // An area of 1888 × 968 and a drawn box of 2000 × 1210 give ratios of 0.944 and 0.8, so the
    // scale is 0.8. The lower bound is capped at 1 because std::clamp needs bounds in order.
    if (any && area.width > 0 && area.height > 0)
        scale = std::clamp(std::min({1.0f, area.width / drawn.width, area.height / drawn.height}),
                           std::min(minScale, 1.0f), 1.0f);
    _scale = scale;
    if (scale < 1) gameObject().SetLocalScale({scale, scale, 1});
    if (any) {
        // The drawn box scales about the pivot; then it moves inside the area.
        Vec2 pivot = rect->ScreenPosition();
        // The scaled box is computed, not measured again: with the pivot at 500 and a left edge at
        // 100, scale 0.5 puts that edge at 300.
        float x0 = pivot.x + (drawn.x - pivot.x) * scale;
        float y0 = pivot.y + (drawn.y - pivot.y) * scale;
        float x1 = x0 + drawn.width * scale, y1 = y0 + drawn.height * scale;
        Vec2 shift{ShiftInside(x0, x1, area.x, area.x + area.width),
                   ShiftInside(y0, y1, area.y, area.y + area.height)};
        if (shift.x != 0 || shift.y != 0) rect->SetScreenPosition(pivot + shift);
    }
    // Read back after the shift, so the next fit can recognise this position as its own and keep
    // _base.
    _written = rect->anchoredPosition;
    _wrote = true;
}

}  // namespace farm
