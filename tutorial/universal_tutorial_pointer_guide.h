#pragma once
// Keeps the tutorial's guidance where the player looks and clear of what he has to press. The
// world arrow rides above the player's head wherever the camera stands (it stops at the farm's
// edge, so the player is not always in the screen's middle), and goes below his feet when the
// top of the screen leaves no room. While a panel is open the world arrow is hidden; a second
// arrow points at the panel's control the open step waits for (the sale, the recording), and the
// talking form moves away from the panel, or at least from its close button and that control,
// shrinking when no place of its own size is clear. The tutorial still decides when its arrow
// shows and where it turns; this only places what it shows.
#include <array>
#include <span>
#include <string>
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/ui.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

class TutorialPointerGuide : public Component {
  public:
    static constexpr const char* kTypeName = "TutorialPointerGuide";
    /// Its values for the scene dump.
    static void Declare(Declaration<TutorialPointerGuide>& d);
    /// After the camera has moved and the panels have been fitted for the frame.
    static constexpr int kExecutionOrder = 9100;

    struct Panel {
        Ref<GameObject> panel;  ///< open while active in the hierarchy
        Ref<RectTransform> closeButton;
    };
    /// A control of a panel that a step waits for; the first shown of `controls` is meant.
    struct Ask {
        std::string stepId;
        Ref<GameObject> panel;
        std::vector<Ref<RectTransform>> controls;
    };
    /// Where the panel arrow goes beside a control, and which way it turns (degrees, 0 = +x).
    struct ArrowPlace {
        Vec2 centre;
        float angle = 0;
    };

    Ref<UniversalTutorial2D> tutorial;
    /// The tutorial's arrow container, held back by the tutorial while a panel is open.
    Ref<RectTransform> worldPointer;
    Ref<GameObject> player;
    Vec3 headOffset{0, 1.15f, 0};  ///< world units from the player's feet to over his head
    Vec3 feetOffset{0, -0.2f, 0};  ///< world units to just under his feet
    /// The arrow of the asked-for control; its art points along +x at rotation 0.
    Ref<RectTransform> panelArrow;
    std::vector<Panel> panels;  ///< top first
    std::vector<Ask> asks;
    float margin = 16;  ///< screen pixels kept free around the talking form and the arrows

    /// The world pointer's centre (screen pixels) for a box of `box` pixels: above `head`, or
    /// under `feet` when the screen's top leaves no room; always inside `screen`.
    static Vec2 PointerPlace(Rect screen, Vec2 head, Vec2 feet, Vec2 box);
    /// The panel arrow beside `control` pointing at it: on its left, else its right, else over it,
    /// else under it, the first inside `screen` that covers none of `others` (the panel's other
    /// controls), else the first inside.
    static ArrowPlace ArrowBeside(Rect screen, Rect control, Vec2 arrow, float margin,
                                  std::span<const Rect> others = {});
    /// The talking form's screen rectangle: `home` when it keeps clear of `panel`; else, of the
    /// places tried (where it lives, mirrored to the bottom, the four corners; at full size, then
    /// smaller), the first off the panel, else the one covering least of `keepClear` and then
    /// least of the panel.
    static Rect PlaceForm(Rect screen, Rect home, Rect panel, std::span<const Rect> keepClear,
                          float margin);
    static bool Overlaps(const Rect& a, const Rect& b);

    /// The open panel this frame (the first listed that is shown), or none.
    GameObject* OpenPanel() const;
    /// The shown control the open step waits for on the open panel, or none.
    RectTransform* AskedControl() const;

    void LateUpdate() override;

  private:
    void PlaceWorldPointer(bool panelOpen);
    static constexpr size_t kMaxOthers = 64;
    void PlacePanelArrow(const Panel* open, RectTransform* control);
    void PlaceTalkingForm(const Panel* open, RectTransform* control);
    void RestoreForm(RectTransform& form);
    const Panel* OpenEntry() const;

    bool _captionHomeTaken = false;
    Vec2 _captionHome;  ///< the caption's own place over the arrow
    bool _formMoved = false;
    Vec2 _formHome;     ///< the form's own anchored position, kept while it is moved
    Vec2 _formWritten;  ///< what was last written there, to notice another writer
};

}  // namespace farm
