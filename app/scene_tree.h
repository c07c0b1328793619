#pragma once
// `farmgame scene tree [--json] [--data-dir DIR]`: starts the game headless and prints the main
// scene's objects by the paths scenarios use, with their active flags and component types.
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/json.h"

namespace farm {

class Engine;

int RunSceneTreeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// One line per object, depth first: "path  active=S/H  Type, Type" (S: itself, H: in the
/// hierarchy; a disabled component is marked "(off)").
void PrintSceneTree(Engine& engine, std::ostream& out);
/// {"scene": name, "objects": [{"path", "activeSelf", "activeInHierarchy", "components"}]}.
Json SceneTreeJson(Engine& engine);

}  // namespace farm
