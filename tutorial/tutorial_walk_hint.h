#pragma once
// While a walk step of the tutorial is open (its pages and its wait), says how to walk on this
// device: the keys and the mouse on a desktop, the joystick where the touch controls show, the
// stick or d-pad once a game controller is connected. The step's own texts stay as they are.
// While a panel is open the line steps aside, as the tutorial's world arrow does.
#include <string>
#include <vector>

#include "core/localized_label.h"
#include "platform/handle.h"
#include "platform/ui.h"
#include "tutorial/universal_tutorial_2d.h"
#include "tutorial/universal_tutorial_pointer_guide.h"
#include "world/show_on_touch_screen.h"

namespace farm {

class TutorialWalkHint : public Component {
  public:
    static constexpr const char* kTypeName = "TutorialWalkHint";
    using GameLanguage = GameSettingsUI::GameLanguage;
    using Translations = LocalizedLabel::Translations;

    enum class Device { Keyboard = 0, Touch = 1, Controller = 2 };

    Ref<UniversalTutorial2D> tutorial;
    std::vector<std::string> stepIds;  ///< the steps that ask the player to walk
    Ref<GameObject> hintRoot;          ///< shown while one of them is open
    Ref<Text> hintText;
    Ref<ShowOnTouchScreen> touchControls;  ///< while its controls show, the joystick walks
    Ref<TutorialPointerGuide> guide;       ///< knows which panel is open; none: never hidden
    Translations keyboardHint, touchHint, controllerHint;

    /// How the player walks here now.
    Device CurrentDevice() const;
    const Translations& HintFor(Device device) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    bool WalkStepOpen() const;
    bool PanelOpen() const;
    void Redraw();

    Device _device = Device::Keyboard;
    GameLanguage _language = GameLanguage::English;
    Subscription _languageChanged;
};

}  // namespace farm
