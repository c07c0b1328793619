#pragma once
// Registers the UI shell's public operations by name.
#include "platform/operations.h"

namespace farm {

void RegisterUiOperations(Operations& ops);

}  // namespace farm
