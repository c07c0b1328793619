#pragma once
// The tutorial components' public operations, by name, for scene wiring and scripts.
#include "platform/operations.h"

namespace farm {

/// Registers "UniversalTutorial2D.*" and "UniversalTutorialApproachDetector.*".
void RegisterTutorialOperations(Operations& ops);

}  // namespace farm
