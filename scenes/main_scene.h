#pragma once
#include "platform/game_object.h"

namespace farm {

/// The farm: camera, world, the UI canvas and every area on it.
void BuildMainScene(Engine& engine);

}  // namespace farm
