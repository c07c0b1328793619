#pragma once
// The services' public operations by name, for scene wiring and scripts.
#include "platform/operations.h"

namespace farm {

void RegisterServicesOperations(Operations& ops);

}  // namespace farm
