#pragma once
// Shows one configured group of UI panels and hides the rest (the animal shop's screens).
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class PanelSwitcher : public Component {
  public:
    static constexpr const char* kTypeName = "PanelSwitcher";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<PanelSwitcher>& d);

    struct PanelGroup {
        std::vector<Ref<GameObject>> objectsToEnable;
        std::vector<Ref<GameObject>> objectsToDisable;
    };

    /// Addressed by index.
    std::vector<PanelGroup> groups;
    /// Hidden before any group is shown.
    std::vector<Ref<GameObject>> allObjects;

    /// Hides `allObjects`, then the group's objectsToDisable, then shows its objectsToEnable; an
    /// index outside the groups does nothing.
    void ShowGroup(int groupIndex);
    void HideAll();
};

}  // namespace farm
