/*
 * Checks how the test microphone turns elapsed time into samples, and when it refuses to work. A
 * read is asked for a frame's duration and returns the number of samples it delivered, or -1 when
 * there is no open device. Samples that were due but not delivered wait for a later read, which
 * may pass a time of 0.
 */
#include <gtest/gtest.h>

#include "backends/headless/test_microphone.h"

namespace farm {
namespace {

// At 1000 Hz, 0.0025 s is 2.5 samples. The running totals 2.5, 5, 7.5 and 10 round down to 2, 5, 7
// and 10, so the reads give 2, 3, 2 and 3.
TEST(TestMicrophone, DeliversExactlyTheFrameTimeCarryingTheFraction) {
    TestMicrophone mic;
    ASSERT_TRUE(mic.Open(TestMicrophone::kDeviceName, 1000));
    std::vector<float> buf(100);
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(mic.Read(buf.data(), 100, 0.0025));
    EXPECT_EQ(got, (std::vector<int>{2, 5 - 2, 7 - 5, 10 - 7}));
    EXPECT_EQ(mic.Read(buf.data(), 100, 0), 0);  // nothing more within the same frame
}

TEST(TestMicrophone, WhatDoesNotFitOneReadComesWithTheNext) {
    TestMicrophone mic;
    mic.FeedSamples({0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 1000);
    ASSERT_TRUE(mic.Open(TestMicrophone::kDeviceName, 1000));
    std::vector<float> buf(3);
    // Seven samples are due but the buffer holds three, so they arrive as 3, 3 and 1. Only five
    // were fed, hence the zero that fills the second read.
    EXPECT_EQ(mic.Read(buf.data(), 3, 0.007), 3);
    EXPECT_EQ(buf, (std::vector<float>{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(mic.Read(buf.data(), 3, 0), 3);
    EXPECT_EQ(buf, (std::vector<float>{0.4f, 0.5f, 0.0f}));
    EXPECT_EQ(mic.Read(buf.data(), 3, 0), 1);
}

TEST(TestMicrophone, OpensOnlyItsOwnDeviceAndFailsReadsWhenClosedOrGone) {
    TestMicrophone mic;
    std::vector<float> buf(10);
    EXPECT_EQ(mic.Read(buf.data(), 10, 0.1), -1);
    EXPECT_FALSE(mic.Open("Other", 16000));
    EXPECT_FALSE(mic.Open(TestMicrophone::kDeviceName, 0));
    ASSERT_TRUE(mic.Open(TestMicrophone::kDeviceName, 16000));
    // The device vanishes while open: reads fail from then on, and it cannot be opened again.
    mic.SetNone();
    EXPECT_TRUE(mic.ListDevices().empty());
    EXPECT_EQ(mic.Read(buf.data(), 10, 0.1), -1);
    EXPECT_FALSE(mic.Open(TestMicrophone::kDeviceName, 16000));
}

TEST(TestMicrophone, RefusedFeedsFallBackToSilence) {
    TestMicrophone mic;
    EXPECT_FALSE(mic.FeedSamples({}, 16000));
    EXPECT_FALSE(mic.FeedSamples({0.5f}, 0));
    EXPECT_EQ(mic.mode(), TestMicrophone::Mode::Silence);
    std::string error;
    EXPECT_FALSE(mic.FeedWav("/nonexistent/voice.wav", error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(mic.mode(), TestMicrophone::Mode::Silence);
}

}  // namespace
}  // namespace farm
