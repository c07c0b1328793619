#pragma once
// The game's scenes.
#include "platform/game_object.h"

namespace farm {

/// "Boot" (the start scene: loads "MainScene") and "MainScene". Each component declares its own
/// operations when the scenes add it.
void RegisterGameScenes(Engine& engine);

}  // namespace farm
