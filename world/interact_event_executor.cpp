/*
 * Looks up an action by index and carries it out according to its type. ExecuteActionByIndex
 * guards the range and hands the entry to Run, which reads only the fields its type needs; a blank
 * scene name or a missing target makes the action do nothing.
 */
#include "world/interact_event_executor.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/text.h"

#include <algorithm>

namespace farm {

void InteractEventExecutor::Declare(Declaration<InteractEventExecutor>& d) {
    d.Operation("ExecuteActionByIndex", &InteractEventExecutor::ExecuteActionByIndex);
}

void InteractEventExecutor::ExecuteActionByIndex(int index) {
    if (index < 0 || index >= static_cast<int>(actions.size())) return;
    Run(actions[static_cast<size_t>(index)]);
}

int InteractEventExecutor::IndexOf(std::string_view displayName) const {
    for (size_t i = 0; i < actions.size(); ++i)
        if (actions[i].displayName == displayName) return static_cast<int>(i);
    return -1;
}

void InteractEventExecutor::Run(ActionData& a) {
    Engine& e = engine();
    GameObject* target = a.targetObject.get();
    switch (a.actionType) {
        case ActionType::LoadScene:
            if (!IsBlank(a.sceneName)) e.LoadScene(a.sceneName);
            break;
        case ActionType::ReloadCurrentScene:
            if (!e.activeScene().empty()) e.LoadScene(e.activeScene());
            break;
        case ActionType::SetSceneObjectActive:
            if (target) target->SetActive(a.boolValue);
            break;
        case ActionType::ToggleSceneObjectActive:
            // Flips the object's own flag, not its state in the hierarchy, so under an inactive
            // parent the flag changes although the object stays hidden.
            if (target) target->SetActive(!target->activeSelf());
            break;
        case ActionType::DestroySceneObject:
            if (!target) break;
            if (a.destroyDelay > 0) {
                // The delayed call holds its own copy of the reference, so it does not depend on
                // `a` still being in `actions` when the delay ends.
                Ref<GameObject> doomed = a.targetObject;
                Invoke([&e, doomed] { e.Destroy(doomed.get()); }, a.destroyDelay);
            } else {
                e.Destroy(target);
            }
            break;
        case ActionType::InvokeEditorEvent:
            a.customEvent.Raise();
            break;
    }
}

}  // namespace farm
