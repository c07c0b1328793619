/*
 * Works out text extents and element rectangles in canvas units, using anchors, pivots and sizes
 * rather than transformed corners. LayoutRect climbs through the parents by recursion and resolves
 * each rectangle inside the one above it, ending at the canvas rectangle. MeasureLabel hands the
 * canvas scale to the text metrics along with the label's font settings.
 */
#include "ui/label_measure.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/render.h"

namespace farm {

namespace {

// Screen pixels divided by the scale, centred on zero: 1920 x 1080 at scale 2 gives {-480, -270,
// 960, 540}. An unusable scale (zero, negative, not finite) counts as 1.
Rect CanvasRect(const GameObject& object) {
    const Canvas* canvas = RootCanvasOf(object);
    float scale = canvas ? canvas->scaleFactor() : 1;
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    const Screen& screen = object.engine().Get<Screen>();
    const float w = static_cast<float>(screen.width) / scale;
    const float h = static_cast<float>(screen.height) / scale;
    return {-w / 2, -h / 2, w, h};
}

}  // namespace

float CanvasScaleOf(const GameObject& object) {
    const Canvas* canvas = RootCanvasOf(object);
    const float scale = canvas ? canvas->scaleFactor() : 1;
    return scale > 0 && std::isfinite(scale) ? scale : 1;
}

TextExtent MeasureLabel(const Text& label, float wrapWidth) {
    const GameObject& object = label.gameObject();
    TextMeasureRequest request;
    request.text = label.text;
    request.fontSize = label.fontSize;
    request.bold = label.bold;
    request.wrapWidth = wrapWidth;
    request.scale = CanvasScaleOf(object);
    return object.engine().Get<TextMetrics>().Measure(request);
}

Rect LayoutRect(const RectTransform& rt) {
    const GameObject& self = rt.gameObject();
    if (IsRootCanvasObject(self)) return CanvasRect(self);
    Rect p = CanvasRect(self);  // an element with no parent rectangle sits in the canvas
    for (const GameObject* o = self.parent(); o; o = o->parent()) {
        // Parents without a RectTransform are passed over; the nearest one that has it supplies
        // the rectangle.
        if (const RectTransform* up = o->GetComponent<RectTransform>()) {
            p = LayoutRect(*up);
            break;
        }
        if (IsRootCanvasObject(*o)) break;
    }
    const Vec2 aMin{p.x + rt.anchorMin.x * p.width, p.y + rt.anchorMin.y * p.height};
    const Vec2 aMax{p.x + rt.anchorMax.x * p.width, p.y + rt.anchorMax.y * p.height};
    // Coinciding anchors make sizeDelta the whole size. Anchors 0 and 1 in a parent 400 wide
    // stretch instead: sizeDelta -20 gives 380, and with pivot 0.5 and no offset the left edge
    // lies 10 inside the parent's.
    const Vec2 size = (aMax - aMin) + rt.sizeDelta;
    const Vec2 pivotAt{aMin.x + (aMax.x - aMin.x) * rt.pivot.x + rt.anchoredPosition.x,
                       aMin.y + (aMax.y - aMin.y) * rt.pivot.y + rt.anchoredPosition.y};
    return {pivotAt.x - rt.pivot.x * size.x, pivotAt.y - rt.pivot.y * size.y, size.x, size.y};
}

}  // namespace farm
