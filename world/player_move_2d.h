#pragma once
// The player's walking: joystick and keyboard input, a fixed speed moved in the physics step,
// each axis tried on its own so that the player slides along the border of the walkable ground,
// the sprite turned to the walking direction and a two-picture walk.
#include "platform/handle.h"
#include "platform/input.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "world/pointer_walk_2d.h"

namespace farm {

class PlayerMove2D : public Component {
  public:
    static constexpr const char* kTypeName = "PlayerMove2D";

    enum class PlayerState { Defualt = 0, Active = 1 };

    // --- settings ---
    float moveSpeed = 5;  ///< world units per second at full input
    float movingThreshold = 0.08f;
    Ref<Joystick> joystick;
    /// Optional: a mouse held on the ground walks as a full joystick deflection toward it.
    Ref<PointerWalk2D> pointerWalk;
    bool joystickOverridesKeyboard = true;
    bool flipByX = true;
    bool invertFlipX = true;             ///< the art faces left: mirror while walking right
    Ref<SpriteRenderer> spriteRenderer;  ///< the first among the children when unset
    SpriteRef defualtSprite, activeFrame1, activeFrame2;
    float walkFrameTime = 0.12f;  ///< seconds per walking picture; at least 0.02
    LayerMask walkableMask = 0;   ///< empty: everything is walkable
    float inset = 0.02f;
    int samplePoints = 8;  ///< 8 or more: corners and edge midpoints; fewer: corners only

    PlayerState State() const { return _state; }
    /// The movement input of the current frame (length at most 1).
    Vec2 CurrentInput() const { return _input; }

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;

    /// The collider's box, shrunk by `inset`, centred on `targetPos`, lies on walkable ground.
    bool IsColliderInsideWalkableAt(Vec2 targetPos) const;
    bool IsWalkablePoint(Vec2 p) const;

  private:
    void ReadInput();
    void UpdateVisual(bool isMoving);
    void Show(const SpriteRef& sprite);

    PlayerState _state = PlayerState::Defualt;
    Ref<Rigidbody2D> _rb;
    Ref<Collider2D> _col;
    Vec2 _input;
    float _walkTimer = 0;
    bool _walkToggle = false;
    bool _warnedMissingBody = false;
};

/// A piece of walkable ground: its collider becomes a trigger that only the walkability point
/// queries see. Put it on an object of a walkable layer.
class WalkArea2D : public Component {
  public:
    static constexpr const char* kTypeName = "WalkArea2D";
    int priority = 0;  ///< for people reading the scene; nothing reads it
    Collider2D* Col() const { return _col.get(); }
    void Awake() override;

  private:
    Ref<Collider2D> _col;
};

}  // namespace farm
