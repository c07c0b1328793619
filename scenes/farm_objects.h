#pragma once
// Plug-in points of the farm's usable objects (World/Shop, World/TraderStall, World/Barn,
// World/Tractor, World/Plots/Plot1..Plot8). Each has an Interactable2D whose stage k runs action
// k of the object's InteractEventExecutor. Until an area plugs in, an action has no target and
// an interaction does nothing. An area builder that runs after BuildFarmObjects plugs in with:
//
//   farm_objects::PlugPanel(engine, farm_layout::kShopPath, shopPanel);   // shows the panel
//   farm_objects::PlugOperation(engine, ops, "World/Plots/Plot3", 0, plots,
//                               "WheatPlotsSystem.Interact", Json::array({2}));
#include <string_view>

#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/json.h"
#include "scenes/wiring.h"

namespace farm {
class Interactable2D;
class InteractEventExecutor;
}  // namespace farm

namespace farm::farm_objects {

/// The object's interaction parts, or nullptr (with an error logged) when the path has none.
Interactable2D* InteractableAt(Engine& engine, std::string_view path);
InteractEventExecutor* ExecutorAt(Engine& engine, std::string_view path);

/// Interaction in `stage` (every stage when -1) activates `panel`. False when the object or
/// the stage is missing.
bool PlugPanel(Engine& engine, std::string_view path, GameObject& panel, int stage = -1);

/// The event list the action of `stage` raises (the action becomes one that raises it), or
/// nullptr (with an error logged) when the object or the stage is missing.
CallList* StageEvent(Engine& engine, std::string_view path, int stage);

/// Interaction in `stage` calls `method` on `target` with `args` (checked when compiled, as
/// WireClick is). False when the object or the stage is missing.
template <class U, class M, class... A>
bool PlugOperation(Engine& engine, std::string_view path, int stage, U& target, M method,
                   A&&... args) {
    CallList* event = StageEvent(engine, path, stage);
    if (!event) return false;
    WireEvent(*event, target, method, std::forward<A>(args)...);
    return true;
}

}  // namespace farm::farm_objects
