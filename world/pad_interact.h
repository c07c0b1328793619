#pragma once
// A game controller's A button uses what the interact button would: the button is clicked, so
// the same object is used, and only while the button can be pressed. While a panel is open, A is
// the panel's: the world behind it is not used.
#include "platform/handle.h"
#include "platform/ui.h"
#include "ui/back_key_closer.h"

namespace farm {

class PadInteract : public Component {
  public:
    static constexpr const char* kTypeName = "PadInteract";

    Ref<Button> interactButton;
    /// The open panels, top first; without it A always uses the world.
    Ref<BackKeyCloser> panels;

    void Update() override;
};

}  // namespace farm
