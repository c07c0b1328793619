/*
 * Switches lists of objects off and on to show one group at a time, skipping references that
 * resolve to nothing.
 */
#include "ui/panel_switcher.h"
#include "platform/operations.h"

namespace farm {

namespace {
void SetAll(const std::vector<Ref<GameObject>>& objects, bool active) {
    for (const Ref<GameObject>& o : objects)
        if (GameObject* object = o.get()) object->SetActive(active);
}
}  // namespace

void PanelSwitcher::Declare(Declaration<PanelSwitcher>& d) {
    d.Operation("ShowGroup", &PanelSwitcher::ShowGroup);
    d.Operation("HideAll", &PanelSwitcher::HideAll);
}

void PanelSwitcher::ShowGroup(int groupIndex) {
    // Tested before anything is hidden, so a bad index leaves the current panels as they are; with
    // 3 groups, 0 to 2 pass.
    if (groupIndex < 0 || groupIndex >= static_cast<int>(groups.size())) return;
    SetAll(allObjects, false);
    const PanelGroup& group = groups[static_cast<size_t>(groupIndex)];
    SetAll(group.objectsToDisable, false);
    // Last, so that an object listed in allObjects as well ends shown.
    SetAll(group.objectsToEnable, true);
}

void PanelSwitcher::HideAll() {
    SetAll(allObjects, false);
}

}  // namespace farm
