#pragma once
// The settings panel's and the wallet's public operations, by name, for scene wiring and scripts.
#include <string_view>
#include <vector>

#include "core/game_settings_ui.h"
#include "platform/operations.h"

namespace farm {

template <>
struct EnumNames<GameSettingsUI::GameLanguage> {
    static std::vector<std::string_view> names() {
        return {"English", "Russian", "Spanish", "Portuguese"};
    }
};

/// Registers "GameSettingsUI.*" and "CurrencyStorage.*".
void RegisterCoreOperations(Operations& ops);

}  // namespace farm
