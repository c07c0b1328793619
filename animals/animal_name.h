#pragma once
// A shown animal name made safe for a label: names come from the player's typing and from the
// store, which an older or edited save may fill with anything.
#include <string>

namespace farm {

/// Longest shown name in code points; the shop's input takes fewer.
inline constexpr int kMaxAnimalNameLength = 32;

/// Drops bytes that are not UTF-8 and control characters (tabs and line breaks become spaces),
/// trims the ends and cuts the name to kMaxAnimalNameLength code points. True when it changed.
bool CleanAnimalName(std::string& name);

}  // namespace farm
