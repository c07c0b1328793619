#pragma once
// The barn panel's and the saw's public operations, by name, for scene wiring and scripts.
#include <string_view>
#include <vector>

#include "barn/barn_upgrade_system.h"
#include "platform/operations.h"

namespace farm {

template <>
struct EnumNames<BarnUpgradeSystem::BarnUpgradeBlockReason> {
    static std::vector<std::string_view> names() {
        return {"None", "NoNextLevel", "NoCurrencyStorage", "Money", "Wheat", "Animals", "Repair"};
    }
};

/// Registers "BarnUpgradeSystem.*" and "SawMiniGame.*".
void RegisterBarnOperations(Operations& ops);

}  // namespace farm
