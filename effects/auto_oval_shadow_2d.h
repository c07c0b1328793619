#pragma once
// A soft oval drop shadow under a sprite: follows the sprite's size, foot point and drawing order
// every frame, drawn with the oval shared by every shadow.
#include "effects/oval_shadow_sprite.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/render.h"

namespace farm {

class AutoOvalShadow2D : public Component {
  public:
    static constexpr const char* kTypeName = "AutoOvalShadow2D";
    /// After depth sorting has set this frame's order: the shadow never lags a frame behind.
    static constexpr int kExecutionOrder = 1000;

    Ref<SpriteRenderer> target;  ///< default: the sprite renderer on this object
    Ref<GameObject> shadowTransform;
    Ref<SpriteRenderer> shadowRenderer;
    float alpha = 0.3f;
    Color shadowColor{0, 0, 0, 1};  ///< its alpha is not used
    float widthFactor = 0.75f;
    float heightFactor = 0.18f;
    Vec2 minSize{0.15f, 0.05f};
    float xOffset = 0;
    float yOffset = 0.02f;
    int texWidth = 96;
    int texHeight = 48;
    bool softEdge = true;
    float feather = 0.15f;
    bool pixelArt = false;

    void OnEnable() override;
    void LateUpdate() override;

  private:
    OvalShadowParams Params() const;
    void ApplyLook(SpriteRenderer& shadow, const SpriteRenderer& from);
};

}  // namespace farm
