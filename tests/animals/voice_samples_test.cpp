// The recorder's sample arithmetic: meter level, dB, mono mix, 16-bit conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "animals/voice_samples.h"

namespace farm {
namespace {

// Checks the pure arithmetic under the recorder without an engine: interleaved floats go in, and
// levels, mono samples or 16-bit values come out. Metering and mixing treat channels differently:
// the meter takes the loudest channel of a frame, while the mono mix averages them. Writing scales
// by 32767 and reading by 32768, so a full-scale 1.0 comes back slightly smaller.
TEST(VoiceSamples, MeterCountsEachFrameByItsLoudestChannel) {
    struct Case {
        const char* what;
        std::vector<float> values;
        int channels;
        float rms;
    };
    const Case cases[] = {
        {"mono constant", {0.5f, 0.5f, -0.5f, 0.5f}, 1, 0.5f},
        {"mono mixed", {0.0f, 1.0f}, 1, std::sqrt(0.5f)},
        {"stereo loudest is right", {0.1f, 0.6f, 0.2f, -0.6f}, 2, 0.6f},
        {"stereo loudest is left", {-0.8f, 0.1f, 0.8f, 0.0f}, 2, 0.8f},
        {"four channels", {0.1f, 0.2f, -0.9f, 0.3f}, 4, 0.9f},
        {"silence", {0, 0, 0, 0}, 2, 0.0f},
    };
    for (const Case& c : cases) {
        // Values are interleaved, so four values in two channels are two frames. For {0.1, 0.6,
        // 0.2, -0.6} the peaks are 0.6 and 0.6, hence an RMS of 0.6.
        const int frames = static_cast<int>(c.values.size()) / c.channels;
        EXPECT_FLOAT_EQ(PeakChannelRms(c.values, c.channels, frames), c.rms) << c.what;
    }
    // No frames must give 0, not the NaN of a division by zero.
    EXPECT_EQ(PeakChannelRms({}, 1, 0), 0.0f);
}

TEST(VoiceSamples, DecibelsAreClampedToMinus80To0) {
    EXPECT_FLOAT_EQ(RmsToDb(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(RmsToDb(3.0f), 0.0f);
    EXPECT_NEAR(RmsToDb(0.1f), -20.0f, 1e-5);
    EXPECT_NEAR(RmsToDb(0.001f), -60.0f, 1e-4);
    EXPECT_FLOAT_EQ(RmsToDb(0.00001f), -80.0f) << "-100 dB clamps";
    EXPECT_FLOAT_EQ(RmsToDb(0.0000001f), -80.0f);
    // The logarithm of 0 is minus infinity, so silence needs the floor to become a usable number.
    EXPECT_FLOAT_EQ(RmsToDb(0.0f), -80.0f);
}

TEST(VoiceSamples, MonoMixAveragesTheChannels) {
    std::vector<float> out;
    // Frame by frame: (1 + 0) / 2 = 0.5 and (-0.5 - 0.25) / 2 = -0.375.
    MixToMono(std::vector<float>{1.0f, 0.0f, -0.5f, -0.25f}, 2, 2, out);
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.375f}));
    // Reuses the filled vector: the result must replace the old content, not follow it.
    MixToMono(std::vector<float>{0.3f, -0.7f}, 1, 2, out);
    EXPECT_EQ(out, (std::vector<float>{0.3f, -0.7f}));
}

TEST(VoiceSamples, FloatsBecome16BitClampedAndRoundedHalfToEven) {
    struct Case {
        float in;
        int16_t out;
    };
    // Only ±0.5 give a true tie. The near ties below have a float product of exactly n + 0.5
    // while the true product lies just off it: the result is the true product's nearest integer.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 32767},
        {-1.0f, -32767},
        {1.5f, 32767},
        {-7.0f, -32767},
        {0x1.40028p-14f, 2},
        {-0x1.40028p-14f, -2},
        {0x1.20024p-13f, 4},
        {0x1.fff8p-2f, 16383},  // 16382.50003
        {-0x1.fff8p-2f, -16383},
        {-16416.0f / 32768.0f, -16415},  // a microphone sample: -16415.4990
        {0.5f, 16384},
        {-0.5f, -16384},
        {0.25f, 8192},
        {NAN, 0},
    };
    // NaN fails every ordered comparison, so a plain clamp may let it through, and converting it
    // to an integer is undefined; the table expects 0 for it.
    for (const Case& c : cases) EXPECT_EQ(FloatToPcm16(c.in), c.out) << c.in;
}

TEST(VoiceSamples, LoaderScaleIs32768) {
    // Only the negative end reaches full scale; the largest positive sample stays just below 1.
    EXPECT_EQ(Pcm16ToFloat(-32768), -1.0f);
    EXPECT_EQ(Pcm16ToFloat(16384), 0.5f);
    EXPECT_EQ(Pcm16ToFloat(32767), 32767.0f / 32768.0f);
}

}  // namespace
}  // namespace farm
