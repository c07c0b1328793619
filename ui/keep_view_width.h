#pragma once
// Keeps a camera's view at least `minWidth` world units wide: on a tall (portrait) window the view
// grows taller instead of showing a sliver of the farm. On wide windows the camera's own size
// holds.
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/render.h"

namespace farm {

class KeepViewWidth : public Component {
  public:
    static constexpr const char* kTypeName = "KeepViewWidth";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<KeepViewWidth>& d);

    float minWidth = 9;  ///< the plots and their labels stay apart on a phone held upright
    /// The half height used whenever it already gives `minWidth`; the camera's on the first frame.
    float baseSize = 0;

    /// The half height for a window of this aspect (width ÷ height).
    float SizeFor(float aspect) const;

    void Awake() override;
    void Update() override;

  private:
    Ref<Camera> _camera;
};

}  // namespace farm
