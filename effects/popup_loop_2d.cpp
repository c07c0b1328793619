#include "effects/popup_loop_2d.h"
#include "platform/engine.h"

namespace farm {

void PopupLoop2D::Awake() {
    _originScale = gameObject().localScale();
    _peakScale = _originScale * (1 + scalePercent / 100);
}

void PopupLoop2D::Update() {
    // A zero or negative cycle would divide by zero: such an object simply stays at its size.
    if (!(cycleDuration > 0)) return;
    _phase += engine().time().deltaTime / cycleDuration;
    if (_phase >= 1) _phase -= 1;
    const float x = 2 * _phase;
    const float s = x <= 1 ? x : 2 - x;
    const float a = curve ? curve(s) : s;
    gameObject().SetLocalScale(_originScale + (_peakScale - _originScale) * a);
}

}  // namespace farm
