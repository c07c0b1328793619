#pragma once
// Walking with the mouse: pressing and holding on the ground walks the player toward the
// pointer, as a full joystick deflection would (same speed, same walk areas: PlayerMove2D moves
// it). A press on the UI or on something a press drags (a DragToMove2D's collider) is not a walk.
#include <array>

#include "platform/handle.h"
#include "platform/physics2d.h"
#include "platform/render.h"

namespace farm {

class PointerWalk2D : public Component {
  public:
    static constexpr const char* kTypeName = "PointerWalk2D";
    static void Declare(Declaration<PointerWalk2D>& d);

    Ref<Camera> cam;         ///< the main camera when unset
    Ref<GameObject> walker;  ///< whose position the walk starts from; this object when unset
    LayerMask draggableMask = ~LayerMask{0};  ///< where draggable objects are looked for
    /// Closer than this to the pointer the player stands: no trembling about the point.
    float stopDistance = 0.15f;

    /// True from a press on the ground until its release.
    bool IsWalking() const { return _holding; }
    /// The walk this frame: length 1 toward the pointer, or zero.
    Vec2 Direction() const { return _direction; }

    void Update() override;
    void OnDisable() override;

  private:
    bool ScreenToWorld(Vec2 screen, Vec2& world) const;
    /// A press at `world` picks up a draggable object there.
    bool OnDraggable(Vec2 world);

    bool _holding = false;
    Vec2 _direction;
    std::array<Collider2D*, 8> _hits{};
};

}  // namespace farm
