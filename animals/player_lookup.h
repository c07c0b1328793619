#pragma once
// The player's scene object, the listener of the animals' voices.
#include "platform/game_object.h"

namespace farm {

/// The first active object tagged "Player" (depth first from the roots), or nullptr.
GameObject* FindPlayerObject(Engine& engine);

}  // namespace farm
