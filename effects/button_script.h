#pragma once
// A button's press: it shrinks at once on a click and grows back over animationTime, with a tap
// sound unless what the click did has a sound of its own.
#include "effects/sfx_player.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class ButtonScript : public Component {
  public:
    static constexpr const char* kTypeName = "ButtonScript";

    Ref<Button> button;  ///< default: the button on this object
    float scaleFactor = 0.8f;
    float animationTime = 0.1f;  ///< seconds
    Ref<SfxPlayer> sfx;          ///< default: the scene's first sound-effect player

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool animating() const { return isAnimating; }
    /// Listening to the button's clicks (from its first frame on).
    bool listening() const { return _click.active(); }

  private:
    void OnClick();

    Vec3 originalScale{1, 1, 1};
    Vec3 targetScale{1, 1, 1};
    bool isAnimating = false;
    float timer = 0;
    Subscription _click;
};

}  // namespace farm
