/*
 * Finds a usable object by its scene path and rewrites entries of its executor's action list, so
 * that a stage shows a panel or raises an event list. PlugPanel and StageEvent both reach the
 * executor through PartAt, which logs a failed lookup, and log a stage beyond the list themselves.
 * Nothing here adds entries, so the object must already have its actions when an area plugs in.
 */
#include "scenes/farm_objects.h"

#include <string>

#include "platform/engine.h"
#include "scenes/wiring.h"
#include "world/interact_event_executor.h"
#include "world/interactable_2d.h"

namespace farm::farm_objects {

namespace {

template <class T>
T* PartAt(Engine& engine, std::string_view path) {
    GameObject* o = engine.Find(path);
    T* part = o ? o->GetComponent<T>() : nullptr;
    if (!part)
        engine.log().Error("Farm objects: " + std::string(path) + " has no " +
                           std::string(T::kTypeName) + ".");
    return part;
}

}  // namespace

Interactable2D* InteractableAt(Engine& engine, std::string_view path) {
    return PartAt<Interactable2D>(engine, path);
}

InteractEventExecutor* ExecutorAt(Engine& engine, std::string_view path) {
    return PartAt<InteractEventExecutor>(engine, path);
}

bool PlugPanel(Engine& engine, std::string_view path, GameObject& panel, int stage) {
    InteractEventExecutor* ex = ExecutorAt(engine, path);
    if (!ex) return false;
    int count = static_cast<int>(ex->actions.size());
    if (stage >= count) {
        engine.log().Error("Farm objects: " + std::string(path) + " has no stage " +
                           std::to_string(stage) + ".");
        return false;
    }
    // A negative stage walks the whole list, any other just its own entry: with three actions, -1
    // covers 0 to 2 and 1 covers only 1.
    for (int i = stage < 0 ? 0 : stage; i < (stage < 0 ? count : stage + 1); ++i) {
        auto& a = ex->actions[static_cast<size_t>(i)];
        a.actionType = InteractEventExecutor::ActionType::SetSceneObjectActive;
        a.boolValue = true;
        a.targetObject = &panel;
    }
    return true;
}

CallList* StageEvent(Engine& engine, std::string_view path, int stage) {
    InteractEventExecutor* ex = ExecutorAt(engine, path);
    if (!ex) return nullptr;
    if (stage < 0 || stage >= static_cast<int>(ex->actions.size())) {
        engine.log().Error("Farm objects: " + std::string(path) + " has no stage " +
                           std::to_string(stage) + ".");
        return nullptr;
    }
    auto& a = ex->actions[static_cast<size_t>(stage)];
    a.actionType = InteractEventExecutor::ActionType::InvokeEditorEvent;
    // The pointer leads into the list's own entry, so wire the event before actions are added or
    // removed.
    return &a.customEvent;
}

}  // namespace farm::farm_objects
