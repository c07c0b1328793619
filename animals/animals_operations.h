#pragma once
// The voice animals' public operations, by name, for scene wiring and scripts.
#include "platform/operations.h"

namespace farm {

/// Registers "VoiceAnimalRecorder.*".
void RegisterAnimalsOperations(Operations& ops);

}  // namespace farm
