#pragma once
// What a tester reads from the running scene, as JSON: every object's path, active flags and
// world position, and per component its enabled flag and the values a test looks at.
#include "platform/json.h"

namespace farm {

class Engine;

/// {"scene": name, "objects": [{"path", "activeSelf", "activeInHierarchy", "position": [x, y, z],
///  "components": [{"type", "enabled", ...values}]}]}.
Json SceneDumpJson(Engine& engine);

}  // namespace farm
