#include "effects/scale_pop.h"

#include <cmath>

#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

void ScalePop::Declare(Declaration<ScalePop>& d) {
    d.Operation("Play", &ScalePop::Play);
    d.Dump("playing", [](const ScalePop& p, Json& value) { value = p.playing(); });
}

void ScalePop::Play() {
    // A pop started during another keeps the resting size, not the swollen one.
    if (!_playing) _restScale = gameObject().localScale();
    _elapsed = 0;
    _playing = true;
}

void ScalePop::Update() {
    if (!_playing) return;
    _elapsed += engine().time().deltaTime;
    if (!(duration > 0) || _elapsed >= duration) {
        Rest();
        return;
    }
    // Up quickly and back: half a sine over the duration.
    const float t = _elapsed / duration;
    const float swell = std::sin(t * 3.14159265f) * scalePercent / 100;
    gameObject().SetLocalScale(_restScale * (1 + swell));
}

void ScalePop::OnDisable() {
    // A panel closed mid-pop opens again at its own size.
    if (_playing) Rest();
}

void ScalePop::Rest() {
    _playing = false;
    gameObject().SetLocalScale(_restScale);
}

}  // namespace farm
