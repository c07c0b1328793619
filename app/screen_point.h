#pragma once
// Where an object is on the screen, for taps and pointer steps aimed at it by path.
#include <string>

#include "platform/game_object.h"

namespace farm {

/// A UI element: the centre of its rectangle (its pivot may sit on an edge, where a tap could
/// miss). A world object: its position through the main camera. False with `error` otherwise.
bool ScreenPointOf(const GameObject& object, Vec2& out, std::string& error);

}  // namespace farm
