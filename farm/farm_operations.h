#pragma once
// The farm production components' public operations, by name, for scene wiring and scripts.
#include "platform/operations.h"

namespace farm {

/// Registers "TractorUpgradeSystem.*" and "WheatPlotsSystem.*".
void RegisterFarmOperations(Operations& ops);

}  // namespace farm
