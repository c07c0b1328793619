#pragma once
// A game controller's A button uses what the interact button would: the button is clicked, so
// the same object is used, and only while the button can be pressed.
#include "platform/ui.h"

namespace farm {

class PadInteract : public Component {
  public:
    static constexpr const char* kTypeName = "PadInteract";

    Ref<Button> interactButton;

    void Update() override;
};

}  // namespace farm
