/*
 * Runs the microphone system against a simulated capture device and checks the clips it fills. A
 * test feeds samples or sets a permission on the backend, calls Start, and lets Frames pass,
 * during which the system pulls as much audio as the frame time is worth and writes it to the
 * clip. Position, recording state, log lines and clip contents are then compared with exact
 * numbers. An empty device name stands for the default device throughout.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "backends/headless/test_microphone.h"
#include "engine/wav_file.h"
#include "platform/audio.h"
#include "tests/engine/engine_fixture.h"

namespace farm {
namespace {

class MicrophoneTest : public test::EngineTest {
  protected:
    MicrophoneTest() {
        // The backend is shared with the system, so a test can change the device, its feed or its
        // permission while a recording runs.
        backend = std::make_shared<TestMicrophone>();
        mic = &engine().AddSystem(std::make_shared<Microphone>(backend, engine().log()));
    }
    /// 0.001, 0.002, ...: every sample tells where it came from.
    static std::vector<float> Ramp(int n) {
        std::vector<float> v(static_cast<size_t>(n));
        // Starting at 0.001 rather than 0 keeps the first sample distinct from silence.
        for (int i = 0; i < n; ++i) v[i] = 0.001f * static_cast<float>(i + 1);
        return v;
    }
    std::shared_ptr<TestMicrophone> backend;
    Microphone* mic;
};

TEST_F(MicrophoneTest, WithoutDevicesStartGivesNoClipAndSaysSo) {
    backend->SetNone();
    EXPECT_TRUE(mic->devices().empty());
    EXPECT_EQ(mic->Start("", false, 1, 16000), nullptr);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "Microphone: no capture device"));
    EXPECT_FALSE(mic->IsRecording(""));

    // A system built without a backend must answer like one whose backend lists no device, without
    // touching the null pointer.
    Microphone none(nullptr, engine().log());
    EXPECT_TRUE(none.devices().empty());
    EXPECT_EQ(none.Start("", true, 1, 16000), nullptr);
}

TEST_F(MicrophoneTest, RefusesUnknownDevicesAndAbsurdRequests) {
    EXPECT_EQ(mic->Start("Other Mic", false, 1, 16000), nullptr);
    EXPECT_TRUE(engine().log().Contains("no capture device named \"Other Mic\""));
    // Zero and negative values, a length just over the limit, and a pair whose product is too
    // much: 3000 s at 384000 Hz would need a clip of 1,152,000,000 samples.
    for (auto [len, rate] : {std::pair{0, 16000},
                             {-1, 16000},
                             {1, 0},
                             {1, -8000},
                             {Microphone::kMaxLengthSeconds + 1, 16000},
                             {3000, 384000}})
        EXPECT_EQ(mic->Start("", false, len, rate), nullptr) << len << " s at " << rate;
    // Each refusal has to leave the device closed, since without a clip there would be no
    // recording to end later.
    EXPECT_FALSE(backend->isOpen());
}

TEST_F(MicrophoneTest, RecordsFrameTimeIntoAMonoClip) {
    ASSERT_EQ(mic->devices(), std::vector<std::string>{TestMicrophone::kDeviceName});
    auto clip = mic->Start("", false, 2, 16000);
    ASSERT_NE(clip, nullptr);
    // The whole clip is allocated at Start, 2 s x 16000, and stays silent where nothing has been
    // recorded yet.
    EXPECT_EQ(clip->samples(), 32000);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 16000);
    EXPECT_EQ(backend->openRate(), 16000);
    EXPECT_TRUE(mic->IsRecording(""));
    EXPECT_TRUE(mic->IsRecording(TestMicrophone::kDeviceName));
    EXPECT_FALSE(mic->IsRecording("Other Mic"));
    EXPECT_EQ(mic->GetPosition(""), 0);
    Frames(30);
    // Half a second of frames at 16000 Hz.
    EXPECT_EQ(mic->GetPosition(""), 8000);
    // Asking about a device that is not recording gives 0, the same as at the very start, so
    // IsRecording is needed to tell the two apart.
    EXPECT_EQ(mic->GetPosition("Other Mic"), 0);
    mic->End(TestMicrophone::kDeviceName);
    EXPECT_FALSE(mic->IsRecording(""));
    EXPECT_EQ(mic->GetPosition(""), 0);
    EXPECT_FALSE(backend->isOpen());
}

TEST_F(MicrophoneTest, AOneShotRecordingEndsWhenTheClipIsFull) {
    // Longer than the clip, so the recording ends because the clip is full and not because the
    // feed runs dry.
    const auto ramp = Ramp(20000);
    backend->FeedSamples(ramp, 16000);
    auto clip = mic->Start("", false, 1, 16000);
    Frames(59);
    EXPECT_TRUE(mic->IsRecording(""));
    // 59 / 60 x 16000 = 15733.33, cut to whole samples. The next frame brings the remaining 267.
    EXPECT_EQ(mic->GetPosition(""), 15733);
    Frames(1);
    EXPECT_FALSE(mic->IsRecording(""));
    // The position falls back to 0 once the recording ends, so it cannot be used to learn how much
    // was recorded. The clip itself keeps its samples.
    EXPECT_EQ(mic->GetPosition(""), 0);
    EXPECT_FALSE(backend->isOpen());
    std::vector<float> got(16000);
    ASSERT_TRUE(clip->GetData(got, 0));
    // The ramp climbs to 16 by the end of the clip, so equality also requires that samples pass
    // through without being clamped to 1.
    EXPECT_TRUE(std::equal(got.begin(), got.end(), ramp.begin()));
}

TEST_F(MicrophoneTest, ALoopingRecordingWrapsOverItsStart) {
    const auto ramp = Ramp(1500);
    backend->FeedSamples(ramp, 1000);
    auto clip = mic->Start("", true, 1, 1000);
    Frames(90);  // 1500 frames into a 1000-frame clip
    EXPECT_TRUE(mic->IsRecording(""));
    EXPECT_EQ(mic->GetPosition(""), 500);
    auto data = clip->data();
    // Samples 1000 to 1499 have overwritten the first half, while the second half still holds 500
    // to 999 from the first round. The position of 500 marks the border between new and old.
    EXPECT_EQ(data[0], ramp[1000]);
    EXPECT_EQ(data[499], ramp[1499]);
    EXPECT_EQ(data[500], ramp[500]);
    EXPECT_EQ(data[999], ramp[999]);
}

TEST_F(MicrophoneTest, AStalledFrameIsPulledInFull) {
    auto clip = mic->Start("", true, 2, 16000);
    // The system has to keep reading within one frame until it has the full 0.3 s x 16000 = 4800
    // samples; a single read would fall behind after each slow frame.
    Frames(1, 0.3);  // more than one read's worth
    EXPECT_EQ(mic->GetPosition(""), 4800);
}

TEST_F(MicrophoneTest, StartingAgainEndsTheRunningRecording) {
    auto first = mic->Start("", true, 1, 16000);
    Frames(10);
    auto second = mic->Start("", false, 1, 8000);
    ASSERT_NE(second, nullptr);
    // The first clip is still held here, so differing pointers really prove that a new clip was
    // made.
    EXPECT_NE(first, second);
    EXPECT_EQ(mic->GetPosition(""), 0);
    EXPECT_EQ(backend->openRate(), 8000);
    Frames(3);
    // 3 / 60 x 8000: counted from the second Start and at its rate, with nothing left over from
    // the first recording.
    EXPECT_EQ(mic->GetPosition(""), 400);
}

TEST_F(MicrophoneTest, ADeviceThatFailsEndsTheRecordingWithALogLine) {
    mic->Start("", true, 1, 16000);
    Frames(2);
    // The loss shows up at the next pull, so a frame has to run before the recording is found to
    // have ended.
    backend->SetNone();  // unplugged
    Frames(1);
    EXPECT_FALSE(mic->IsRecording(""));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "stopped delivering"));
}

TEST_F(MicrophoneTest, AWavIsHeardOnceFromItsStartAtEveryOpening) {
    std::vector<int16_t> pcm(4000);
    // Values run from -14000 to 13993, so they fit 16 bits and cover both signs.
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>(i * 7 - 14000);
    const std::string path = (dir_.path() / "voice.wav").string();
    std::string error;
    ASSERT_TRUE(WriteWav16MonoFile(path, 16000, pcm, error)) << error;
    ASSERT_TRUE(backend->FeedWav(path, error)) << error;

    // The second round shows that opening the device rewinds the feed instead of going on after
    // the end.
    for (int opening = 0; opening < 2; ++opening) {
        auto clip = mic->Start("", false, 1, 16000);
        ASSERT_NE(clip, nullptr);
        Frames(60);
        EXPECT_FALSE(mic->IsRecording(""));
        auto data = clip->data();
        // Dividing by 32768, a power of two, is exact in float, so the samples can be compared for
        // equality. The 4000 samples fill a quarter of the clip and the rest must be silence.
        for (size_t i = 0; i < pcm.size(); ++i) ASSERT_EQ(data[i], pcm[i] / 32768.0f) << i;
        for (size_t i = pcm.size(); i < data.size(); ++i) ASSERT_EQ(data[i], 0.0f) << i;
    }
}

TEST_F(MicrophoneTest, AWavAtAnotherRateIsResampledToTheOpenedRate) {
    std::vector<float> slow{0.0f, 0.5f, 1.0f, 0.5f};
    backend->FeedSamples(slow, 8000);
    auto clip = mic->Start("", false, 1, 16000);
    Frames(1);
    auto data = clip->data();
    // Doubling the rate puts a midpoint after each sample. The last one has no successor, so it is
    // held for its second place, and silence follows.
    const std::vector<float> expected{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.5f, 0.0f};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(data[i], expected[i]) << i;
}

TEST_F(MicrophoneTest, AFeedArrivingMidRecordingStartsAtOnce) {
    auto clip = mic->Start("", true, 1, 1000);
    Frames(6);  // 100 frames of silence
    const auto ramp = Ramp(50);
    // The device has been open for 100 samples by now. The feed has to begin at its own first
    // sample, not skip the time that has already passed.
    backend->FeedSamples(ramp, 1000);
    Frames(6);
    auto data = clip->data();
    EXPECT_EQ(data[99], 0.0f);
    EXPECT_EQ(data[100], ramp[0]);
    EXPECT_EQ(data[149], ramp[49]);
    EXPECT_EQ(data[150], 0.0f);
}

TEST_F(MicrophoneTest, WhileThePlayerIsAskedNothingIsRecordedAndAfterwardsTheRoomIs) {
    const auto ramp = Ramp(1000);
    backend->FeedSamples(ramp, 1000);
    backend->SetPermission(MicrophonePermission::Pending);
    auto clip = mic->Start("", false, 1, 1000);
    ASSERT_NE(clip, nullptr) << "the device opens while the player is asked";
    Frames(6);  // 100 frames of a browser's placeholder
    // While the question is open the recording counts as running, but its position stands still
    // and nothing enters the clip.
    EXPECT_EQ(mic->GetPosition(""), 0);
    EXPECT_TRUE(mic->IsRecording(""));
    EXPECT_EQ(mic->permission(), MicrophonePermission::Pending);

    backend->SetPermission(MicrophonePermission::Granted);
    Frames(6);
    EXPECT_EQ(mic->GetPosition(""), 100);
    auto data = clip->data();
    // The pending frames did use up 100 samples of the feed; they were read and thrown away. Had
    // they been left in the device, the clip would begin with ramp[0].
    EXPECT_EQ(data[0], ramp[100]) << "the recording starts with what came after the answer";
    EXPECT_EQ(data[99], ramp[199]);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Info, "Microphone: permission granted"));
}

TEST_F(MicrophoneTest, ARefusedMicrophoneHasNoDevicesAndCountsEveryAsk) {
    backend->SetPermission(MicrophonePermission::Denied);
    EXPECT_EQ(mic->refusedAsks(), 0);
    EXPECT_TRUE(mic->devices().empty());
    EXPECT_EQ(mic->Start("", false, 1, 16000), nullptr);
    // Start looks up the devices itself and so counts as a second ask.
    EXPECT_EQ(mic->refusedAsks(), 2) << "devices() and the Start that lists them";
    EXPECT_FALSE(backend->isOpen());

    // A player who allows it later (the browser's site settings) records again.
    backend->SetPermission(MicrophonePermission::NotAsked);
    EXPECT_EQ(mic->devices(), std::vector<std::string>{TestMicrophone::kDeviceName});
    EXPECT_NE(mic->Start("", false, 1, 16000), nullptr);
    // Asks made after the refusal is lifted do not count, and the earlier count is kept.
    EXPECT_EQ(mic->refusedAsks(), 2);
}

TEST_F(MicrophoneTest, ARefusalWhileRecordingEndsTheRecordingWithALogLine) {
    backend->SetPermission(MicrophonePermission::Pending);
    mic->Start("", true, 1, 16000);
    Frames(2);
    backend->SetPermission(MicrophonePermission::Denied);
    // The change of permission is noticed during a frame, which then closes the device and writes
    // both log lines.
    Frames(1);
    EXPECT_FALSE(mic->IsRecording(""));
    EXPECT_FALSE(backend->isOpen());
    EXPECT_TRUE(engine().log().Contains(LogLevel::Info, "Microphone: permission denied"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "refused the microphone"));
    EXPECT_TRUE(mic->endedByRefusal());

    // A browser may ask again after a closed question: the refusal is still known afterwards.
    backend->SetPermission(MicrophonePermission::NotAsked);
    Frames(1);
    // The flag records why the last recording ended and does not follow the current permission, so
    // game code can still explain the stop later.
    EXPECT_TRUE(mic->endedByRefusal());
    mic->Start("", true, 1, 16000);
    EXPECT_FALSE(mic->endedByRefusal()) << "a new recording starts with a clean slate";
}

TEST(MicrophonePermissionTest, AMachineWithoutMicrophonesRefusedNothing) {
    Log log;
    Microphone none(nullptr, log);
    // With no backend there is nobody to refuse, so the permission reads as granted and the empty
    // device list adds nothing to the count of refused asks.
    EXPECT_EQ(none.permission(), MicrophonePermission::Granted);
    EXPECT_TRUE(none.devices().empty());
    EXPECT_EQ(none.refusedAsks(), 0) << "no microphone is not a refusal to tell the player of";
}

}  // namespace
}  // namespace farm
