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
    ASSERT_EQ(clip->samples(), 9 * 16 * 11025);  // nine phrases of sixteen half-second beats
    std::span<const float> data = std::as_const(*clip).data();
    struct Case {
        int frame;
        int melody;  ///< semitones above A3 of the beat's note; 0: a rest
        int bass;
    };
    // The first phrase, plain: starts of notes, attacks, deep in long notes (where a stepped sine
    // would drift) and ends.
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

TEST(FarmTuneTest, VariationsFollowTheirFormulas) {
    auto clip = MakeFarmTune();
    ASSERT_NE(clip, nullptr);
    std::span<const float> data = std::as_const(*clip).data();
    constexpr int kPhrase = 16 * 11025;
    struct Case {
        const char* what;
        int frame;
        double want;
    };
    const auto at = [](int frame) { return (frame % 11025) / 22050.0; };
    const auto inBar = [](int frame) { return (frame % 22050) / 22050.0; };
    // Phrase 2 is the first with an octave echo half a beat late; phrase 4 walks its bass (root
    // on the bar's first beat, the fifth on its second); phrase 5 adds a line a fourth below.
    const int echo = kPhrase + 11025 + 8000;             // beat 1 (F#4), 2 513 frames into its echo
    const int walk = 3 * kPhrase + 11025 + 3000;         // bar 0's second beat (a rest): F#'s fifth
    const int harmony = 4 * kPhrase + 2 * 11025 + 4000;  // beat 2 (A4) and E4 under it
    const Case cases[] = {
        {"echo", echo,
         0.15 * Pluck(inBar(echo), Hz(-12), 1.0) + 0.22 * Pluck(at(echo), Hz(9), 0.5) +
             0.06 * Pluck((8000 - 5512) / 22050.0, Hz(21), 5512 / 22050.0)},
        {"walking bass", walk, 0.12 * Pluck(at(walk), Hz(-8), 0.5)},
        {"harmony", harmony,
         0.15 * Pluck(inBar(harmony), Hz(-12), 1.0) + 0.22 * Pluck(at(harmony), Hz(12), 0.5) +
             0.09 * Pluck(at(harmony), Hz(7), 0.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(data[static_cast<size_t>(c.frame)], c.want, 1e-5);
    }
}

TEST(FarmTuneTest, PlaysOverAMinuteWithoutRepeatingAPhrase) {
    auto clip = MakeFarmTune();
    ASSERT_NE(clip, nullptr);
    EXPECT_GE(clip->length(), 60.0f);
    std::span<const float> data = std::as_const(*clip).data();
    constexpr size_t kPhrase = 16 * 11025;
    const size_t phrases = data.size() / kPhrase;
    for (size_t a = 0; a < phrases; ++a)
        for (size_t b = a + 1; b < phrases; ++b) {
            double difference = 0;
            for (size_t i = 0; i < kPhrase; ++i)
                difference += std::fabs(data[a * kPhrase + i] - data[b * kPhrase + i]);
            EXPECT_GT(difference / kPhrase, 1e-3) << "phrases " << a << " and " << b;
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
