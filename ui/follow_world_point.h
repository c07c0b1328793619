#pragma once
// Keeps a UI element over a point of the world (an animal's name, a floating payout text): the
// UI toolkit draws only on screen canvases, so world labels are screen labels placed each frame.
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class FollowWorldPoint : public Component {
  public:
    static constexpr const char* kTypeName = "FollowWorldPoint";
    /// After the camera has moved for the frame.
    static constexpr int kExecutionOrder = 9000;

    /// The followed object; default: the nearest object up the tree (itself included) that holds
    /// the element's canvas.
    Ref<GameObject> target;
    Vec3 offset{0, 0, 0};  ///< world units
    /// A bar drawn over the world labels (the top bar): while shown, the element keeps below its
    /// bottom edge instead of hiding under it.
    Ref<RectTransform> keepBelow;

    void Awake() override;
    void LateUpdate() override;

    /// Places the element now.
    void Follow();
};

}  // namespace farm
