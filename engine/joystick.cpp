#include "platform/ui.h"

namespace farm {

RectTransform* Joystick::Pad() const {
    if (RectTransform* pad = background.get()) return pad;
    return GetComponent<RectTransform>();
}

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (pointerId_ != kNoPointer && pointerId_ != e.pointerId) return;  // one finger steers
    pointerId_ = e.pointerId;
    OnDrag(e);
}

// The deflection is the pointer's offset from the pad's centre in pad radii, measured in the
// pad's own space so that canvas scale, object scale and turns are accounted for.
void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId != pointerId_) return;
    RectTransform* pad = Pad();
    Vec2 local;
    if (!pad || !pad->ScreenPointToLocalPoint(e.position, local)) return;
    Rect r = pad->rect();
    Vec2 radius{r.width / 2, r.height / 2};
    if (!(radius.x > 0) || !(radius.y > 0)) return;
    Vec2 centre = r.Center();
    Vec2 v{(local.x - centre.x) / radius.x, (local.y - centre.y) / radius.y};
    float length = v.Length();
    if (!(length > deadZone))
        v = {};
    else if (length > 1)
        v = v * (1 / length);
    input_ = v;
    if (RectTransform* knob = handle.get())
        knob->anchoredPosition = {v.x * radius.x * handleRange, v.y * radius.y * handleRange};
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId == pointerId_) Release();
}

void Joystick::Release() {
    pointerId_ = kNoPointer;
    input_ = {};
    if (RectTransform* knob = handle.get()) knob->anchoredPosition = {};
}

}  // namespace farm
