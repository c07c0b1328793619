#pragma once
// The device's system language as a bare lower-case ISO 639-1 code.
#include <string>

#include "platform/game_object.h"

namespace farm {

/// "pt" for "pt", "pt-BR", "PT_br"...; empty when the platform reports nothing.
std::string DeviceLanguageCode(Engine& engine);
/// Russian or Ukrainian: the players who get the language button and the RU/UA social link.
bool IsRussianOrUkrainianDevice(Engine& engine);

}  // namespace farm
