/*
 * Turns a press of a closing key into a click on the close button of the first listed panel that
 * is active, looking panels and buttons up by path at each press so that no pointer to them is
 * kept.
 */
#include "ui/back_key_closer.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/operations.h"
#include "platform/ui.h"

namespace farm {

void BackKeyCloser::Declare(Declaration<BackKeyCloser>& d) {
    d.Operation("CloseTopPanel", &BackKeyCloser::CloseTopPanel);
    d.Operation("ConfirmOnTopPanel", &BackKeyCloser::ConfirmOnTopPanel);
}

void BackKeyCloser::Update() {
    const Input& input = engine().Get<Input>();
    // The keys are joined in one test, so two of them pressed in the same frame still close only
    // one panel.
    if (input.GetKeyDown(kEscapeKey) || input.GetKeyDown(kBackKey) ||
        input.GetKeyDown(Input::kPadB))
        CloseTopPanel();
}

bool BackKeyCloser::CloseTopPanel() {
    for (const Entry& entry : panels) {
        const GameObject* panel = engine().Find(entry.panel);
        // A path that finds nothing, such as a panel not made yet, counts as closed, and the
        // search goes on to the next entry.
        if (!panel || !panel->activeInHierarchy()) continue;
        if (entry.closeButton.empty()) return false;
        GameObject* object = engine().Find(entry.closeButton);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        // A close button hidden or switched off for now (a repair under way) keeps the panel.
        if (!button || !object->activeInHierarchy() || !button->interactable) return false;
        button->Click();
        return true;
    }
    return false;
}

bool BackKeyCloser::ConfirmOnTopPanel() {
    for (const Entry& entry : panels) {
        const GameObject* panel = engine().Find(entry.panel);
        if (!panel || !panel->activeInHierarchy()) continue;
        GameObject* object =
            entry.confirmButton.empty() ? nullptr : engine().Find(entry.confirmButton);
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (button && object->activeInHierarchy() && button->interactable) button->Click();
        return true;
    }
    return false;
}

}  // namespace farm
