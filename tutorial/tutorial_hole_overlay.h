#pragma once
// A UI image over the screen with a circular hole over one UI element: the renderer draws the
// image only outside the circle (its material's hole shader, with a soft edge), touches inside
// the hole reach the element below and touches elsewhere are caught. The hole follows the target
// after every frame's updates.
#include <array>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace farm {

class TutorialHoleOverlay : public Component, public RaycastFilter {
  public:
    static constexpr const char* kTypeName = "TutorialHoleOverlay";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<TutorialHoleOverlay>& d);

    // --- settings ---
    /// Template of the overlay's material; the image's material when unset.
    MaterialRef overlayMaterial;
    Ref<RectTransform> target;
    bool autoRadiusFromTarget = true;
    float radius = 100;  ///< screen pixels, when not automatic
    float padding = 20;  ///< screen pixels added to the automatic radius
    Vec2 holeOffset{0, 0};

    // --- hooks ---
    void Awake() override;
    void LateUpdate() override;

    // --- operations ---
    void SetTarget(RectTransform* newTarget);
    void SetTarget(RectTransform* newTarget, float newPadding);
    void SetTarget(RectTransform* newTarget, float newPadding, Vec2 newOffset);
    void SetOffset(Vec2 newOffset);
    void SetManualRadius(float newRadius);
    void SetAutoRadius(bool value);
    /// True when the overlay catches a touch at `screenPoint`: everywhere without a target, else
    /// outside the last computed hole (a point on its edge passes through).
    bool IsRaycastLocationValid(Vec2 screenPoint) const override;

    // --- state, for the scene and tests ---
    Vec2 currentHoleScreenPoint() const { return _currentHoleScreenPoint; }
    float currentHoleRadius() const { return _currentHoleRadius; }
    /// The private copy the image draws with (none without a template).
    const Material* runtimeMaterial() const { return _runtimeMaterial.get(); }
    Canvas* canvas() const { return _canvas.get(); }

  private:
    void ComputeHole();

    Ref<Canvas> _canvas;
    // Every canvas of this game renders as a screen-space overlay, so there is no UI camera:
    // world corners of a UI rectangle are already screen pixels.
    MaterialRef _runtimeMaterial;
    Vec2 _currentHoleScreenPoint{0, 0};
    float _currentHoleRadius = 0;
    std::array<Vec3, 4> _corners{};
};

}  // namespace farm
