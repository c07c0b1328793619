#pragma once
// Registers the visual effects' public operations by name.
#include "platform/operations.h"

namespace farm {

void RegisterEffectsOperations(Operations& ops);

}  // namespace farm
