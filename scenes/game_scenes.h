#pragma once
// The game's scenes and the operations their buttons are wired to.
#include "platform/engine.h"

namespace farm {

class Operations;

/// "Boot" (the start scene: loads "MainScene") and "MainScene". The main scene wires its buttons
/// through engine.Require<Operations>(), so register the operations there first.
void RegisterGameScenes(Engine& engine);

/// Every public operation of the game's components, by "Type.Operation".
void RegisterGameOperations(Operations& ops);

}  // namespace farm
