#pragma once
// Drawing order from height: a sprite lower on the screen is drawn in front of one higher up.
#include "platform/handle.h"
#include "platform/render.h"

namespace farm {

class YSort : public Component {
  public:
    static constexpr const char* kTypeName = "YSort";

    Ref<SpriteRenderer> sr;  ///< the one on this object when unset
    Ref<GameObject> pivot;   ///< whose height counts; this object when unset
    int orderOffset = 0;
    float precision = 100;  ///< order steps per world unit of height

    void Awake() override;
    void LateUpdate() override;

    /// orderOffset - floor(y * precision).
    int OrderFor(float y) const;
};

/// Scales a renderer (a background) so that it covers the whole view of a camera.
class FitRendererToCameraCover : public Component {
  public:
    static constexpr const char* kTypeName = "FitRendererToCameraCover";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<FitRendererToCameraCover>& d);

    Ref<Camera> cam;           ///< the main camera when unset
    Ref<SpriteRenderer> rend;  ///< the one on this object when unset

    void OnEnable() override { Fit(); }
    void Start() override { Fit(); }
    void Fit();
};

}  // namespace farm
