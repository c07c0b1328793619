#pragma once
// The world components' public operations, by name, for scene wiring and scripts.
#include "platform/operations.h"

namespace farm {

/// Registers "Interactable2D.*", "InteractEventExecutor.*", "PlayerInteract2D.*" and the rest
/// of the world's components.
void RegisterWorldOperations(Operations& ops);

}  // namespace farm
