#pragma once
// What the canvas groups above a UI object say about it. A disabled group has no effect.
#include "platform/ui.h"

namespace farm {

/// False when any enabled canvas group on the object or its parents is not interactable.
inline bool GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (const CanvasGroup* g = o->GetComponent<CanvasGroup>();
            g && g->enabled() && !g->interactable)
            return false;
    return true;
}

}  // namespace farm
