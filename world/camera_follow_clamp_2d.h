#pragma once
// The game camera: follows a target smoothly and keeps the view inside the world box of a bounds
// renderer (the farm's ground). Others may hand it a temporary target and give the default back.
#include "platform/handle.h"
#include "platform/render.h"

namespace farm {

class CameraFollowClamp2D : public Component {
  public:
    static constexpr const char* kTypeName = "CameraFollowClamp2D";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<CameraFollowClamp2D>& d);

    Ref<GameObject> target;
    float smooth = 10;  ///< follow stiffness, per second
    Vec3 offset{0, 0, -10};
    Ref<SpriteRenderer> boundsRenderer;
    Vec2 boundsPadding;  ///< grows (negative: shrinks) the bounds on each side

    GameObject* CurrentTarget() const { return target.get(); }
    GameObject* DefaultTarget() const { return _defaultTarget.get(); }

    void Awake() override;
    void LateUpdate() override;

    /// A missing target is ignored.
    void SetTarget(GameObject* newTarget);
    void SetDefaultTarget(GameObject* newDefaultTarget, bool useNow);
    void RestoreDefaultTarget(bool snap);
    void SnapToCurrentTarget();

    /// `desired` kept inside the bounds for the camera's view; false without camera or bounds.
    bool Clamp(Vec3 desired, Vec3& out) const;

  private:
    bool Desired(Vec3& out) const;

    Ref<Camera> _cam;
    Ref<GameObject> _defaultTarget;
};

}  // namespace farm
