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

#include "platform/engine.h"
#include "platform/json.h"

namespace farm {
class Operations;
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

/// Interaction in `stage` runs the operation `name` on `target` with `args` (checked as
/// WireClick checks). The stage's action becomes an event that raises every plugged operation.
bool PlugOperation(Engine& engine, const Operations& ops, std::string_view path, int stage,
                   Component& target, std::string_view name, Json args = Json::array());

}  // namespace farm::farm_objects
