#pragma once
// Shows on-screen controls (the joystick) on a device with a touch screen, or once a finger has
// touched; hides them where a mouse and keyboard are used. Sits on an always-active object.
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class ShowOnTouchScreen : public Component {
  public:
    static constexpr const char* kTypeName = "ShowOnTouchScreen";

    Ref<GameObject> target;  ///< what is shown or hidden

    void Awake() override { Apply(); }
    void Update() override { Apply(); }
    /// True once a touch was seen or when the screen is a touch screen.
    bool Wanted() const;

  private:
    void Apply();
    bool _touched = false;
};

}  // namespace farm
