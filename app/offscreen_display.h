#pragma once
// The drawing of `farmgame scenario --offscreen`: an offscreen SDL window with the game's art,
// drawn only when a screenshot step asks.
#include <memory>
#include <string>

#include "app/scenario_display.h"

namespace farm {

/// A display of `width` x `height` pixels; nullptr with `error` when no offscreen window opens.
std::shared_ptr<ScenarioDisplay> MakeOffscreenDisplay(int width, int height, std::string& error);

}  // namespace farm
