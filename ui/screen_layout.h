#pragma once
// Keeps the on-screen controls clear of one another on any window: each placed element has one
// box for wide windows and one for narrow (portrait) ones, chosen by the canvas's width in units.
// Sits on the canvas; the boxes are only written when the choice changes.
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class ScreenLayout : public Component {
  public:
    static constexpr const char* kTypeName = "ScreenLayout";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<ScreenLayout>& d);

    /// Where an element sits in its parent, as on its RectTransform.
    struct Box {
        Vec2 anchorMin{0.5f, 0.5f};
        Vec2 anchorMax{0.5f, 0.5f};
        Vec2 pivot{0.5f, 0.5f};
        Vec2 position{0, 0};
        Vec2 size{100, 100};
    };
    struct Placement {
        Ref<RectTransform> rect;
        Box wide;
        Box narrow;
    };

    std::vector<Placement> placements;
    /// Canvases narrower than this many units use the narrow boxes.
    float narrowBelowWidth = 1500;

    /// Adds `rect` with its current box as the wide one.
    void Place(RectTransform& rect, const Box& narrow);
    /// True when the canvas is narrower than `narrowBelowWidth` on the current screen.
    bool IsNarrow() const;

    void Awake() override { Apply(); }
    void Update() override { Apply(); }

  private:
    void Apply();
    int _applied = -1;  ///< 0 wide, 1 narrow, -1 not yet
};

}  // namespace farm
