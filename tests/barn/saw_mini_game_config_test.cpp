/*
 * Checks how a barn level gets its fill target: from its table entry, else from the default, and
 * always as a usable positive number.
 */
#include "barn/saw_mini_game_config.h"

#include <gtest/gtest.h>

#include <limits>

namespace farm::test {
namespace {

TEST(SawMiniGameConfig, DefaultTableAndFallbacks) {
    SawMiniGameConfig config;
    struct Case {
        int level;
        float target;
    };
    // Levels 6, 0 and -3 have no entry and get the default of 1.
    for (Case c : {Case{1, 1.0f}, Case{2, 1.5f}, Case{3, 2.2f}, Case{4, 3.0f}, Case{5, 4.0f},
                   Case{6, 1.0f}, Case{0, 1.0f}, Case{-3, 1.0f}}) {
        SCOPED_TRACE(c.level);
        EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(c.level), c.target);
    }
}

TEST(SawMiniGameConfig, FirstEntryWinsAndTargetsStayPositive) {
    SawMiniGameConfig config;
    config.defaultTargetFill = 2.5f;
    // The second entry for level 2 is ignored. Targets of 0 and -1 are raised to 0.0001, since
    // progress is the fill divided by the target.
    config.fillTargetsByBarnLevel = {{2, 0.5f}, {2, 9}, {3, 0}, {4, -1}};
    EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(2), 0.5f);
    EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(3), 0.0001f);
    EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(4), 0.0001f);
    EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(7), 2.5f);
    EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(0), 2.5f);
}

TEST(SawMiniGameConfig, TargetThatIsNotANumberFallsBack) {
    SawMiniGameConfig config;
    config.defaultTargetFill = 2;
    config.fillTargetsByBarnLevel = {{1, std::numeric_limits<float>::quiet_NaN()}};
    EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(1), 2);
    // With entry and default both unusable, 1 is the last resort.
    config.defaultTargetFill = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(1), 1);
    EXPECT_FLOAT_EQ(config.GetTargetFillForLevel(9), 1);
}

}  // namespace
}  // namespace farm::test
