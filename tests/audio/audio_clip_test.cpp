/*
 * Checks which clips AudioClip::Create refuses and how samples are stored and read back, with no
 * engine or device. A table of bad sizes and rates must give null, and the other tests move
 * samples through small clips. Offsets count frames while buffers hold interleaved values; a
 * transfer may run past the end, but not start outside the clip or exceed its length.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/audio.h"

namespace farm {
namespace {

struct BadClip {
    const char* what;
    int length, channels, frequency;
};

class AudioClipRefusal : public ::testing::TestWithParam<BadClip> {};

TEST_P(AudioClipRefusal, ReturnsNull) {
    const BadClip& c = GetParam();
    EXPECT_EQ(AudioClip::Create("x", c.length, c.channels, c.frequency), nullptr) << c.what;
}

// Each row spoils one value and keeps the others ordinary. In the last, the frame count is just
// over half of kMaxValues, so it is the product with two channels that goes over.
INSTANTIATE_TEST_SUITE_P(
    Values, AudioClipRefusal,
    ::testing::Values(BadClip{"zero length", 0, 1, 16000}, BadClip{"negative length", -5, 1, 16000},
                      BadClip{"zero channels", 10, 0, 16000},
                      BadClip{"negative channels", 10, -1, 16000}, BadClip{"zero rate", 10, 1, 0},
                      BadClip{"negative rate", 10, 1, -44100},
                      BadClip{"too many channels", 10, AudioClip::kMaxChannels + 1, 16000},
                      BadClip{"absurd rate", 10, 1, AudioClip::kMaxFrequency + 1},
                      BadClip{"huge length", INT_MAX, 1, 48000},
                      BadClip{"huge stereo", static_cast<int>(AudioClip::kMaxValues / 2) + 1, 2,
                              48000}));

TEST(AudioClip, CreateDescribesASilentClip) {
    auto clip = AudioClip::Create("voice", 22050, 2, 44100);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "voice");
    EXPECT_EQ(clip->samples(), 22050);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 44100);
    // 22050 / 44100 = 0.5 s: the second channel doubles the stored values, not the duration.
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    ASSERT_EQ(clip->data().size(), 44100u);
    for (float v : clip->data()) ASSERT_EQ(v, 0.0f);
}

TEST(AudioClip, SetDataThenGetDataRoundTripsInterleavedFrames) {
    auto clip = AudioClip::Create("c", 8, 2, 1000);
    const std::vector<float> in{0.1f, -0.1f, 0.2f, -0.2f};  // two stereo frames
    // Frame 3 starts at value 3 * 2 = 6, so the input fills 6 to 9 and value 5 stays silent.
    ASSERT_TRUE(clip->SetData(in, 3));
    EXPECT_EQ(clip->data()[6], 0.1f);  // frame 3, left
    EXPECT_EQ(clip->data()[9], -0.2f);
    EXPECT_EQ(clip->data()[5], 0.0f);
    std::vector<float> out(4);
    ASSERT_TRUE(clip->GetData(out, 3));
    EXPECT_EQ(out, in);
}

TEST(AudioClip, ReadingAndWritingPastTheEndWrapToTheStart) {
    auto clip = AudioClip::Create("c", 5, 1, 1000);
    ASSERT_TRUE(clip->SetData(std::vector<float>{1, 2, 3}, 3));  // 3 -> frame 0
    EXPECT_EQ(clip->data()[0], 3.0f);
    EXPECT_EQ(clip->data()[4], 2.0f);
    std::vector<float> out(5);
    // The clip holds 3, 0, 0, 1, 2 here; reading from frame 4 gives 2, then wraps to frames 0 to
    // 3.
    ASSERT_TRUE(clip->GetData(out, 4));
    EXPECT_EQ(out, (std::vector<float>{2, 3, 0, 0, 1}));
}

TEST(AudioClip, RefusesOffsetsOutsideAndRequestsLongerThanTheClip) {
    auto clip = AudioClip::Create("c", 4, 1, 1000);
    clip->SetData(std::vector<float>{1, 2, 3, 4}, 0);
    // The clip has no -9, so anything copied before a refusal would show.
    std::vector<float> out(2, -9.0f);
    EXPECT_FALSE(clip->GetData(out, -1));
    // Frame 3 is the last, so an offset equal to the length is already outside.
    EXPECT_FALSE(clip->GetData(out, 4));
    std::vector<float> tooLong(5, -9.0f);
    EXPECT_FALSE(clip->GetData(tooLong, 0));
    EXPECT_EQ(out, std::vector<float>(2, -9.0f));  // nothing copied
    EXPECT_FALSE(clip->SetData(std::vector<float>(5, 7.0f), 0));
    EXPECT_FALSE(clip->SetData(std::vector<float>{7}, 4));
    EXPECT_EQ(clip->data()[0], 1.0f);
    EXPECT_EQ(clip->data()[3], 4.0f);
    std::vector<float> empty;
    EXPECT_TRUE(clip->GetData(empty, 0));
}

}  // namespace
}  // namespace farm
