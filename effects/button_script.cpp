/*
 * Plays a press animation on a button. Start records the resting scale and subscribes to clicks,
 * OnClick shrinks the button and starts the timer, and Update grows it back.
 */
#include "effects/button_script.h"
#include "platform/engine.h"

#include <algorithm>

namespace farm {

void ButtonScript::Start() {
    if (!button) button = gameObject().GetComponent<Button>();
    Button* b = button.get();
    if (!b) return;
    originalScale = b->gameObject().localScale();
    if (!sfx) sfx = engine().FindFirst<SfxPlayer>(true);
    _click = b->onClick.Subscribe([this] { OnClick(); });
}

void ButtonScript::OnDestroy() {
    _click.reset();
}

void ButtonScript::OnClick() {
    Button* b = button.get();
    if (!b) return;
    if (SfxPlayer* player = sfx.get()) player->PlayUnlessOther(SfxPlayer::Sound::Tap);
    if (isAnimating) return;  // the button's own action still runs
    targetScale = originalScale * scaleFactor;
    b->gameObject().SetLocalScale(targetScale);
    timer = 0;
    isAnimating = true;
}

void ButtonScript::Update() {
    Button* b = button.get();
    if (!isAnimating || !b) return;
    timer += engine().time().deltaTime;
    GameObject& o = b->gameObject();
    // Sets the exact resting scale at the end, and returns before the division below when
    // animationTime is 0.
    if (timer >= animationTime) {
        o.SetLocalScale(originalScale);
        isAnimating = false;
        return;
    }
    const float t = std::clamp(timer / animationTime, 0.0f, 1.0f);
    // With a resting scale of 1 and factor 0.8, half the time gives t = 0.5 and scale 0.9.
    o.SetLocalScale(targetScale + (originalScale - targetScale) * t);
}

}  // namespace farm
