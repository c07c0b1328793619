#pragma once
// Keeps a panel whole on the screen: while it is open, the panel and everything drawn on it are
// scaled down (never up) about its pivot until they fit the screen below the top bar, and moved
// back inside when they stick out. Panels laid out for a 1920 × 1080 screen thus stay usable on
// a phone, with their close buttons in reach.
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class FitToScreen : public Component {
  public:
    static constexpr const char* kTypeName = "FitToScreen";
    /// Its values for the scene dump.
    static void Declare(Declaration<FitToScreen>& d);

    /// The panel fits under this element's bottom edge (the top bar); the whole screen without.
    Ref<RectTransform> below;
    /// Free space kept round the panel, in canvas units.
    float margin = 16;
    /// The panel never shrinks below this; what still does not fit is moved, not shrunk further.
    float minScale = 0.5f;

    /// The scale applied at the last fit (1 when the panel fits as laid out).
    float appliedScale() const { return _scale; }
    /// Fits the panel to the screen as it is now.
    void Fit();

    void OnEnable() override { Fit(); }
    void LateUpdate() override { Fit(); }

  private:
    float _scale = 1;
    Vec2 _base{0, 0};     ///< the panel's own anchored position, before any shift
    Vec2 _written{0, 0};  ///< the anchored position this component last wrote
    bool _wrote = false;
};

}  // namespace farm
