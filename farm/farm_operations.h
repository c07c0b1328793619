#pragma once
// The farm production components' public operations, by name, for scene wiring and scripts.
#include "platform/operations.h"

namespace farm {

/// Registers "TractorUpgradeSystem.*", "WheatPlotsSystem.*", "NegotiationDiscountSystem.*" and
/// "WheatTradeSystem.*".
void RegisterFarmOperations(Operations& ops);

}  // namespace farm
