#include "barn/saw_mini_game_config.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

// A broken table entry must not make a level impossible (NaN never compares as reached).
float Sane(float target, float fallback) {
    if (std::isnan(target)) target = fallback;
    if (std::isnan(target)) target = 1;
    return std::max(target, SawMiniGameConfig::kMinTargetFill);
}

}  // namespace

float SawMiniGameConfig::GetTargetFillForLevel(int barnLevel) const {
    if (barnLevel <= 0) return Sane(defaultTargetFill, 1);
    for (const BarnFillTarget& entry : fillTargetsByBarnLevel)
        if (entry.barnLevel == barnLevel) return Sane(entry.targetFill, defaultTargetFill);
    return Sane(defaultTargetFill, 1);
}

}  // namespace farm
