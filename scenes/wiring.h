#pragma once
// Scene wiring: a button's click runs a public operation on a component of the scene.
#include <string_view>

#include "platform/event.h"
#include "platform/json.h"
#include "platform/ui.h"

namespace farm {

class Operations;

/// Makes a click on `button` run the operation `name` ("GameSettingsUI.ToggleMusic") on `target`
/// with `args`. An unknown name, or a target of another type, is logged as an error and wires
/// nothing (false).
bool WireClick(Button& button, Component& target, const Operations& ops, std::string_view name,
               Json args = Json::array());

/// Appends the operation `name` on `target` with `args` to an event list (an interaction
/// stage's onInteract, an action's customEvent). `where` names the list in error lines.
/// The same checks as WireClick.
bool WireEvent(Event<>& event, std::string_view where, Component& target, const Operations& ops,
               std::string_view name, Json args = Json::array());
bool WireEvent(CallList& event, std::string_view where, Component& target, const Operations& ops,
               std::string_view name, Json args = Json::array());

}  // namespace farm
