#include "farm/mic_level_meter.h"

#include <cmath>

#include "meter_fixture.h"

namespace farm::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;

class MeterTest : public MicTest {
  protected:
    MeterTest() {
        meter.PrepareBuffer();
        meter.CacheColors();
    }
    /// Frames of 1/60 s, each followed by one meter step (the owner's per-frame call).
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            meter.Step(engine(), kDt);
        }
    }
    /// A mono clip of `seconds` holding `value` alternating in sign.
    static std::shared_ptr<AudioClip> SquareClip(float value, int frames) {
        auto clip = AudioClip::Create("test", frames, 1, 16000);
        std::vector<float> data = Square(value, frames / 16000.0);
        data.resize(static_cast<size_t>(frames), value);
        clip->SetData(data, 0);
        return clip;
    }
    float MeasureSquare(float amplitude) {
        auto clip = SquareClip(amplitude, 2048);
        return meter.Measure(*clip, 2048, false, scratch);
    }

    MicLevelMeter meter;
    std::vector<float> scratch;
};

struct LevelCase {
    float rms;
    bool useDb;
    float minDb, maxDb;
    float expected;
};

TEST_F(MeterTest, LoudnessMapsOntoTheDecibelScaleWithTheRmsMeasureBelowIt) {
    const LevelCase cases[] = {
        {0.01f, true, -45, -8, 5.0f / 37.0f},  // -40 dB
        {0.1f, true, -45, -8, 25.0f / 37.0f},  // -20 dB
        {0.4f, true, -45, -8, 1},              // -7.96 dB: full
        {0.9f, true, -45, -8, 1},
        {0.004f, true, -45, -8, 0.04f},  // below -45 dB: the RMS measure takes over
        {0.0009f, true, -45, -8, 0},     // 0.009 is below the floor
        {0, true, -45, -8, 0},
        {0.05f, false, -45, -8, 0.5f},      // RMS × 10
        {0.2f, false, -45, -8, 1},          // clamped
        {0.03f, true, -20, -20, 0.3f},      // equal bounds: the RMS measure alone
        {0.0012f, false, -45, -8, 0.012f},  // just above the floor
    };
    for (const LevelCase& c : cases) {
        meter.useDb = c.useDb;
        meter.minDb = c.minDb;
        meter.maxDb = c.maxDb;
        EXPECT_NEAR(MeasureSquare(c.rms), c.expected, 1e-4f)
            << "rms " << c.rms << " useDb " << c.useDb << " dB " << c.minDb << ".." << c.maxDb;
    }
}

TEST_F(MeterTest, MeasureReadsTheWindowThatEndsAtTheWritePosition) {
    // Loud first 1024 frames, silent next 1024.
    auto clip = AudioClip::Create("test", 4096, 1, 16000);
    std::vector<float> loud = Square(0.4f, 1024 / 16000.0);
    clip->SetData(loud, 0);
    meter.useDb = false;
    meter.rmsBoost = 1;
    EXPECT_NEAR(meter.Measure(*clip, 1024, false, scratch), 0.4f, 1e-5f);
    EXPECT_EQ(meter.Measure(*clip, 2048, false, scratch), 0);
    // Half loud, half silent: RMS 0.4 / sqrt(2).
    EXPECT_NEAR(meter.Measure(*clip, 1536, false, scratch), 0.4f / std::sqrt(2.0f), 1e-5f);
    // Fewer frames written than the window: only those count.
    EXPECT_NEAR(meter.Measure(*clip, 100, false, scratch), 0.4f, 1e-5f);
    EXPECT_EQ(meter.Measure(*clip, 0, false, scratch), 0);
    EXPECT_EQ(meter.Measure(*clip, -3, false, scratch), 0);
    EXPECT_EQ(meter.Measure(*clip, 5000, false, scratch), 0);  // past the clip's end
}

TEST_F(MeterTest, AfterALoopingClipWrapsTheWindowReachesBackAcrossTheSeam) {
    // Loud only in the last 1024 frames before the seam of a 4096-frame clip.
    auto clip = AudioClip::Create("loop", 4096, 1, 16000);
    clip->SetData(Square(0.4f, 1024 / 16000.0), 3072);
    meter.useDb = false;
    meter.rmsBoost = 1;
    EXPECT_EQ(meter.Measure(*clip, 0, false, scratch), 0);  // nothing written yet
    EXPECT_NEAR(meter.Measure(*clip, 0, true, scratch), 0.4f, 1e-5f);
    // 512 frames past the seam: half of the window is the loud end, half the silent start.
    EXPECT_NEAR(meter.Measure(*clip, 512, true, scratch), 0.4f / std::sqrt(2.0f), 1e-5f);
    // Before the first wrap only the frames written so far count.
    EXPECT_EQ(meter.Measure(*clip, 512, false, scratch), 0);
}

TEST_F(MeterTest, ALoudVoiceStaysLoudWhileTheLoopingClipComesRound) {
    meter.meterUpdateInterval = 0.01f;  // a measurement every frame
    Feed(0.4f);
    ASSERT_TRUE(meter.Start(engine()));
    Run(20);
    for (int i = 0; i < 150; ++i) {  // 2.5 s: the one-second clip wraps twice
        Run(1);
        ASSERT_EQ(meter.rawLevel01(), 1) << "frame " << i;
    }
}

TEST_F(MeterTest, StereoCountsTheLouderChannelOfEachFrame) {
    auto clip = AudioClip::Create("stereo", 1024, 2, 16000);
    std::vector<float> data(2048);
    for (size_t f = 0; f < 1024; ++f) {
        // The loud channel swaps every frame; averaging channels would give less than 0.3.
        data[2 * f] = f % 2 ? 0.1f : 0.3f;
        data[2 * f + 1] = f % 2 ? -0.3f : 0.1f;
    }
    clip->SetData(data, 0);
    meter.useDb = false;
    meter.rmsBoost = 1;
    EXPECT_NEAR(meter.Measure(*clip, 1024, false, scratch), 0.3f, 1e-5f);
    EXPECT_GE(scratch.size(), 2048u);  // the buffer grew to hold both channels
}

TEST_F(MeterTest, SegmentColoursRunFromLowToHighAndUnlitOnesKeepTheTint) {
    meter.segments = MakeSegments(3);
    meter.idleTint = {0.5f, 0.6f, 0.7f, 0.9f};
    for (const Ref<Image>& s : meter.segments) s->SetEnabled(false);
    meter.CacheColors();
    ASSERT_EQ(meter.segmentFillColors().size(), 3u);
    EXPECT_EQ(meter.segmentFillColors()[0], (Color{0, 1, 0, 1}));
    EXPECT_EQ(meter.segmentFillColors()[1], (Color{0.5f, 0.5f, 0, 1}));
    EXPECT_EQ(meter.segmentFillColors()[2], (Color{1, 0, 0, 1}));
    EXPECT_EQ(meter.idleColor(), (Color{0.5f, 0.6f, 0.7f, 0.25f}));
    EXPECT_EQ(meter.emptyColor(), (Color{0.5f, 0.6f, 0.7f, 0.15f}));
    for (const Ref<Image>& s : meter.segments) EXPECT_TRUE(s->enabled());

    MicLevelMeter single;
    single.segments = MakeSegments(1);
    single.CacheColors();
    EXPECT_EQ(single.segmentFillColors()[0], (Color{1, 0, 0, 1}));
}

TEST_F(MeterTest, LitSegmentsAreTheLevelTimesTheCountRoundedUp) {
    meter.segments = MakeSegments(10);
    meter.CacheColors();
    const struct {
        float level;
        bool active;
        int lit;
    } cases[] = {{0.05f, true, 1},  {0.01f, true, 1}, {0.5f, true, 5},  {0.51f, true, 6},
                 {0.95f, true, 10}, {1, true, 10},    {1.5f, true, 10}, {0, true, 0},
                 {-1, true, 0},     {0.8f, false, 0}};
    for (const auto& c : cases) {
        meter.ApplyMeter(c.level, c.active);
        for (int i = 0; i < 10; ++i) {
            const Color want = i < c.lit  ? meter.segmentFillColors()[static_cast<size_t>(i)]
                               : c.active ? meter.emptyColor()
                                          : meter.idleColor();
            EXPECT_EQ(meter.segments[static_cast<size_t>(i)]->color, want)
                << "level " << c.level << " active " << c.active << " segment " << i;
        }
    }
}

TEST_F(MeterTest, ShownLevelRisesInATenthAndFallsInAFifthOfASecond) {
    int frames = 0;
    while (meter.displayedLevel01() < 1 && frames < 100) {
        meter.SmoothToward(1, kDt);
        ++frames;
    }
    EXPECT_EQ(frames, 6);  // 10 per second: 0.1 s
    meter.SmoothToward(0.5f, kDt);
    EXPECT_NEAR(meter.displayedLevel01(), 1 - 5 * kDt, 1e-6f);
    for (int i = 1; i < 11; ++i) meter.SmoothToward(0, kDt);
    EXPECT_NEAR(meter.displayedLevel01(), 1.0f / 12.0f, 1e-5f);
    meter.SmoothToward(0, kDt);  // the twelfth frame: 5 per second, 0.2 s in all
    EXPECT_NEAR(meter.displayedLevel01(), 0, 1e-5f);
    meter.SmoothToward(0, kDt);
    EXPECT_EQ(meter.displayedLevel01(), 0);
    // Within one step of the target it lands on it exactly.
    meter.SmoothToward(0.1f, kDt);
    EXPECT_EQ(meter.displayedLevel01(), 0.1f);
}

TEST_F(MeterTest, NothingIsMeasuredDuringTheReadDelayAfterAStart) {
    Feed(0.4f);
    meter.segments = MakeSegments(10);
    meter.CacheColors();
    ASSERT_TRUE(meter.Start(engine()));
    EXPECT_NEAR(meter.readDelayLeft(), 0.08f, 1e-6f);
    Run(5);  // 0.083 s: the delay covers five frames
    EXPECT_EQ(meter.rawLevel01(), 0);
    EXPECT_EQ(meter.displayedLevel01(), 0);
    for (const Ref<Image>& s : meter.segments) EXPECT_EQ(s->color, meter.emptyColor());
    Run(1);
    EXPECT_EQ(meter.rawLevel01(), 1);
    EXPECT_NEAR(meter.displayedLevel01(), 10 * kDt, 1e-6f);
    Run(5);
    EXPECT_EQ(meter.displayedLevel01(), 1);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(meter.segments[i]->color, meter.segmentFillColors()[i]);
}

TEST_F(MeterTest, MeasuresAtMostOncePerInterval) {
    meter.startReadDelay = 0;
    Feed(0.4f);
    ASSERT_TRUE(meter.Start(engine()));
    Frames(6);
    meter.UpdateMicSignal(engine());
    ASSERT_EQ(meter.rawLevel01(), 1);
    ASSERT_TRUE(mic->FeedSamples(std::vector<float>(16000 * 10, 0.0f), 16000));
    Frames(2);  // 0.033 s later: the window is still partly loud, but no new measurement is due
    meter.UpdateMicSignal(engine());
    EXPECT_EQ(meter.rawLevel01(), 1);
    Frames(3);  // past the interval and a whole window of silence
    meter.UpdateMicSignal(engine());
    EXPECT_EQ(meter.rawLevel01(), 0);
}

TEST_F(MeterTest, MissingOrFailingMicrophoneWarnsWithTheOwnersName) {
    mic->SetNone();
    EXPECT_FALSE(meter.Start(engine()));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning,
                                        "[WheatPlotsSystem] No microphone devices found."));
    EXPECT_FALSE(meter.isRecording());
    EXPECT_FALSE(meter.device().has_value());
    Run(20);
    EXPECT_EQ(meter.displayedLevel01(), 0);

    mic->FeedSilence();
    meter.ownerName = "NegotiationDiscountSystem";
    meter.sampleRate = 0;  // the device refuses to open
    EXPECT_FALSE(meter.Start(engine()));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning,
                                        "[NegotiationDiscountSystem] Failed to start microphone."));
    EXPECT_FALSE(meter.device().has_value());
    EXPECT_FALSE(microphone().IsRecording(""));
}

TEST(MeterWithoutMicrophoneService, StartWarnsAndTheMeterStaysEmpty) {
    TempDir dir;
    Engine engine(Engine::Setup{
        .dataDir = dir.path(), .clock = std::make_shared<ManualClock>(), .echoLog = false});
    engine.log().StartCapture();
    MicLevelMeter meter;
    meter.PrepareBuffer();
    EXPECT_FALSE(meter.Start(engine));
    EXPECT_TRUE(engine.log().Contains(LogLevel::Warning,
                                      "[WheatPlotsSystem] No microphone devices found."));
    meter.Stop(engine);  // nothing to end: no crash
    meter.Step(engine, kDt);
    EXPECT_EQ(meter.displayedLevel01(), 0);
}

TEST_F(MeterTest, OwnersRecordLoopingOrOnceIntoClipsOfTheirLength) {
    ASSERT_TRUE(meter.Start(engine()));
    ASSERT_TRUE(meter.micClip());
    EXPECT_EQ(meter.micClip()->samples(), 16000);
    EXPECT_EQ(*meter.device(), TestMicrophone::kDeviceName);
    Frames(150);  // 2.5 s: a looping clip goes on recording
    EXPECT_TRUE(microphone().IsRecording(*meter.device()));

    meter.loopRecording = false;
    meter.recordLengthSeconds = 2;
    ASSERT_TRUE(meter.Start(engine()));
    EXPECT_EQ(meter.micClip()->samples(), 32000);
    Frames(150);
    EXPECT_FALSE(microphone().IsRecording(*meter.device()));
}

TEST_F(MeterTest, StopEndsTheRecordingAndAStartClearsTheLevels) {
    Feed(0.4f);
    ASSERT_TRUE(meter.Start(engine()));
    Run(15);
    ASSERT_EQ(meter.displayedLevel01(), 1);
    ASSERT_TRUE(meter.Start(engine()));
    EXPECT_EQ(meter.displayedLevel01(), 0);
    EXPECT_EQ(meter.rawLevel01(), 0);
    EXPECT_NEAR(meter.readDelayLeft(), 0.08f, 1e-6f);

    meter.Stop(engine());
    EXPECT_FALSE(microphone().IsRecording(""));
    EXPECT_FALSE(meter.isRecording());
    EXPECT_FALSE(meter.device().has_value());
    meter.Stop(engine());  // twice is harmless
    meter.UpdateMicSignal(engine());
    EXPECT_EQ(meter.rawLevel01(), 0);
}

TEST_F(MeterTest, PreparingRaisesTheWindowToAtLeast256) {
    MicLevelMeter small;
    small.meterWindowSamples = 10;
    small.PrepareBuffer();
    EXPECT_EQ(small.meterWindowSamples, 256);
}

}  // namespace
}  // namespace farm::test
