#include "world/pad_interact.h"

#include "platform/engine.h"
#include "platform/input.h"

namespace farm {

void PadInteract::Update() {
    if (!engine().Get<Input>().GetKeyDown(Input::kPadA)) return;
    if (BackKeyCloser* closer = panels.get(); closer && closer->ConfirmOnTopPanel()) return;
    if (Button* button = interactButton.get()) button->Click();  // only when it can be pressed
}

}  // namespace farm
