#pragma once
// The repair asset: how much saw fill each barn level needs before it can be upgraded.
#include <vector>

namespace farm {

class SawMiniGameConfig {
  public:
    struct BarnFillTarget {
        int barnLevel = 1;
        float targetFill = 1;
    };

    float defaultTargetFill = 1;
    std::vector<BarnFillTarget> fillTargetsByBarnLevel{
        {1, 1.0f}, {2, 1.5f}, {3, 2.2f}, {4, 3.0f}, {5, 4.0f}};

    /// The first entry for the level, else `defaultTargetFill` (also for levels 0 and below);
    /// never below kMinTargetFill, and a value that is not a number falls back the same way.
    float GetTargetFillForLevel(int barnLevel) const;

    static constexpr float kMinTargetFill = 0.0001f;
};

}  // namespace farm
