#pragma once
// Pick an object up with a finger or the mouse, move it, and drop it where a valid drop area is
// and no blocking area is; anywhere else it goes back to where it was picked up.
#include <array>
#include <climits>

#include "platform/event.h"
#include "platform/handle.h"
#include "platform/physics2d.h"
#include "platform/render.h"

namespace farm {

class DragToMove2D : public Component {
  public:
    static constexpr const char* kTypeName = "DragToMove2D";
    static constexpr int kNoPointer = INT_MIN;
    static constexpr int kMousePointer = -1;

    // --- settings ---
    Ref<Camera> cam;                 ///< the main camera when unset
    Ref<Collider2D> dragCollider;    ///< where a press must land; the one on this object when unset
    Ref<GameObject> dropCheckPoint;  ///< centre of the drop test; this object when unset
    float dropCheckRadius = 0.12f;
    LayerMask validDropMask = 0;
    LayerMask blockedDropMask = 0;
    /// Raised after a successful drop.
    Event<DragToMove2D&> DroppedSuccessfully;

    DragToMove2D() = default;
    DragToMove2D(const DragToMove2D& o);

    bool IsDragging() const { return _dragging; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    /// The drop test at the drop check point now.
    bool CanDropHere();

  private:
    bool FindPress(Vec2& screen, int& pointerId) const;
    /// 1 held, 0 neither held nor released, -1 released.
    int PointerState(Vec2& screen) const;
    bool ScreenToWorld(Vec2 screen, Vec2& world) const;
    void Drop();

    bool _dragging = false;
    int _pointerId = kNoPointer;
    Vec2 _grabOffset;
    Vec3 _startPos;
    float _startZ = 0;
    mutable bool _warnedNoCamera = false;
    // The drop test's hits; a fixed 8, so more overlapping colliders are not seen.
    std::array<Collider2D*, 8> _hits{};
};

}  // namespace farm
