#include "scenes/farm_tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/math.h"

namespace farm::test {
namespace {

/// One plucked note at time t of a note `length` seconds long, straight from its formula.
double Pluck(double t, double hz, double length) {
    double envelope = std::min(1.0, t / 0.01) * std::exp(-3.5 * t / length);
    double phase = 2 * kPi * hz * t;
    return envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase) + 0.1 * std::sin(3 * phase));
}

double Hz(int semitones) {
    return 220.0 * std::pow(2.0, semitones / 12.0);
}

TEST(FarmTuneTest, EveryNoteFollowsItsFormulaToTheEnd) {
    auto clip = MakeFarmTune();
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->frequency(), 22050);
    ASSERT_EQ(clip->samples(), 16 * 11025);  // sixteen half-second beats
    std::span<const float> data = std::as_const(*clip).data();
    struct Case {
        int frame;
        int melody;  ///< semitones above A3 of the beat's note; 0: a rest
        int bass;
    };
    // Starts of notes, attacks, deep in long notes (where a stepped sine would drift) and ends.
    const Case cases[] = {
        {0, 7, -12},      {100, 7, -12},    {220, 7, -12},    {11024, 7, -12},  {11025, 9, -12},
        {30000, 12, -12}, {44099, 9, -12},  {80000, 0, -5},   {90000, 4, -7},   {99224, 4, -7},
        {121274, 9, -7},  {143324, 4, -12}, {165374, 4, -12}, {176399, 0, -12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        double inBeat = (c.frame % 11025) / 22050.0, inBar = (c.frame % 22050) / 22050.0;
        double want = 0.15 * Pluck(inBar, Hz(c.bass), 1.0);
        if (c.melody != 0) want += 0.22 * Pluck(inBeat, Hz(c.melody), 0.5);
        EXPECT_NEAR(data[static_cast<size_t>(c.frame)], want, 1e-5);
    }
}

TEST(FarmTuneTest, StaysWithinFullScale) {
    auto clip = MakeFarmTune();
    ASSERT_NE(clip, nullptr);
    float peak = 0;
    for (float v : std::as_const(*clip).data()) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 1.0f);
}

}  // namespace
}  // namespace farm::test
