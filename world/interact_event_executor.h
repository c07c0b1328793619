#pragma once
// A general-purpose action list that event wiring calls by index: load or reload a scene, show,
// hide, toggle or destroy a scene object, raise an event. The farm's objects open their panels
// through it (see scenes/farm_objects_area.cpp).
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class InteractEventExecutor : public Component {
  public:
    static constexpr const char* kTypeName = "InteractEventExecutor";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<InteractEventExecutor>& d);

    enum class ActionType {
        LoadScene = 0,
        ReloadCurrentScene = 1,
        SetSceneObjectActive = 2,
        ToggleSceneObjectActive = 3,
        DestroySceneObject = 4,
        InvokeEditorEvent = 5,
    };

    struct ActionData {
        std::string displayName;  ///< a label for people reading the scene; the game ignores it
        ActionType actionType = ActionType::SetSceneObjectActive;
        Ref<GameObject> targetObject;
        std::string sceneName;
        bool boolValue = true;
        float destroyDelay = 0;  ///< seconds
        CallList customEvent;
    };

    std::vector<ActionData> actions;

    /// Runs actions[index]; an index outside the list does nothing.
    void ExecuteActionByIndex(int index);
    /// The index of the first action with this display name, or -1.
    int IndexOf(std::string_view displayName) const;

  private:
    void Run(ActionData& action);
};

}  // namespace farm
