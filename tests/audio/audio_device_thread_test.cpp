// The mixer with a device that pulls: the voices are rendered by the device's callbacks (here
// the test's Pull calls), whatever the frame loop does, and the sources read back what played.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <random>
#include <thread>

#include "platform/audio.h"
#include "platform/storage.h"
#include "tests/audio/audio_test_util.h"
#include "tests/engine/engine_fixture.h"

namespace farm {
namespace {

/// 0.00001 × (frame + 1): every frame of the clip has its own value and none is zero.
std::vector<float> Ramp(int frames) {
    std::vector<float> v(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) v[i] = 0.00001f * static_cast<float>(i + 1);
    return v;
}

class DeviceThreadTest : public test::EngineTest {
  protected:
    DeviceThreadTest() { Use(); }
    void Use() {
        out = std::make_shared<test::PullingOutput>(48000, 1);
        mixer = &engine().AddSystem(std::make_shared<AudioMixer>(out));
    }
    AudioSource& Source(std::shared_ptr<AudioClip> clip, const char* name = "speaker") {
        auto& s = engine().CreateObject(name).AddComponent<AudioSource>();
        s.SetClip(std::move(clip));
        return s;
    }
    /// Expects frames [from, from + count) of the output to be the ramp from `rampFrom` on.
    void ExpectRamp(size_t from, size_t count, int rampFrom, float volume = 1.0f) {
        for (size_t i = 0; i < count; ++i)
            ASSERT_EQ(out->At(from + i), ramp[rampFrom + i] * volume)
                << "output frame " << from + i;
    }
    void ExpectSilence(size_t from, size_t count) {
        for (size_t i = 0; i < count; ++i) ASSERT_EQ(out->At(from + i), 0.0f) << from + i;
    }

    const std::vector<float> ramp = Ramp(48000);
    std::shared_ptr<test::PullingOutput> out;
    AudioMixer* mixer = nullptr;
};

TEST_F(DeviceThreadTest, APlayedSoundIsInTheDevicesNextBufferWithoutWaitingForTheFrame) {
    ASSERT_TRUE(mixer->pulling());
    auto& s = Source(test::MonoClip(ramp, 48000));
    Frames(2);
    out->Pull(512);
    s.Play();  // mid-frame: no frame ends before the device's next callback
    out->Pull(1024);
    ExpectSilence(0, 512);
    ExpectRamp(512, 1024, 0);
    Frames(1);
    EXPECT_EQ(s.timeSamples(), 1024);
    EXPECT_EQ(out->queueCalls, 0) << "a pulling device is never fed by the frame";
}

TEST_F(DeviceThreadTest, TheDeviceKeepsPlayingWhileNoFrameRuns) {
    auto& s = Source(test::MonoClip(ramp, 48000));
    s.Play();
    Frames(1);
    // A quarter of a second of callbacks with the frame loop stalled.
    for (int i = 0; i < 12; ++i) out->Pull(1000);
    ExpectRamp(0, 12000, 0);
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.timeSamples(), 12000);
}

TEST_F(DeviceThreadTest, AOneShotEndedOnTheDeviceStopsTheSourceAndAReplayBeforeTheFrameSounds) {
    std::vector<float> shortRamp(ramp.begin(), ramp.begin() + 1000);
    auto& s = Source(test::MonoClip(shortRamp, 48000));
    s.Play();
    out->Pull(1024);  // ends at frame 1000
    // Played again before any frame has read back the end: a fresh play, not a lost one.
    s.Play();
    out->Pull(500);
    ExpectRamp(0, 1000, 0);
    ExpectSilence(1000, 24);
    ExpectRamp(1024, 500, 0);
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.timeSamples(), 500);
    out->Pull(1024);
    Frames(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.timeSamples(), 0);
    EXPECT_EQ(mixer->voicesInUse(), 0);
}

TEST_F(DeviceThreadTest, AClipLetGoStaysAliveUntilTheDeviceHasLetGoOfIt) {
    auto clip = test::MonoClip(ramp, 48000);
    std::weak_ptr<AudioClip> watch = clip;
    auto& s = Source(std::move(clip));
    s.Play();
    out->Pull(256);
    s.SetClip(test::MonoClip(ramp, 48000));  // the device may be inside a buffer of the old one
    Frames(1);
    EXPECT_FALSE(watch.expired());
    out->Pull(256);
    Frames(1);
    EXPECT_TRUE(watch.expired());
    ExpectSilence(256, 256);

    // Destroying the playing source's object: the same.
    auto& other = Source(test::MonoClip(ramp, 48000), "other");
    watch = other.clip();
    other.Play();
    out->Pull(256);
    engine().Destroy(&other.gameObject());
    Frames(1);
    EXPECT_FALSE(watch.expired());
    out->Pull(256);
    Frames(1);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(mixer->voicesInUse(), 0);
}

TEST_F(DeviceThreadTest, VolumeActsAtOnceAndMuteAndLoopAtTheEndOfTheFrame) {
    std::vector<float> shortRamp(ramp.begin(), ramp.begin() + 2000);
    auto& s = Source(test::MonoClip(shortRamp, 48000));
    s.Play();
    out->Pull(256);
    s.SetVolume(0.5f);
    out->Pull(256);
    s.mute = true;
    s.loop = true;
    out->Pull(256);  // the fields are read when the frame ends
    Frames(1);
    out->Pull(1024);  // muted: silent, but moving on, and wrapping at 2000
    s.mute = false;
    Frames(1);
    out->Pull(256);
    ExpectRamp(0, 256, 0);
    ExpectRamp(256, 256, 256, 0.5f);
    ExpectRamp(512, 256, 512, 0.5f);
    ExpectSilence(768, 1024);
    ExpectRamp(1792, 208, 1792, 0.5f);
    ExpectRamp(2000, 48, 0, 0.5f);
    Frames(1);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.timeSamples(), 48);
}

TEST_F(DeviceThreadTest, PauseHoldsTheDevicesPositionAndSeekMovesIt) {
    auto& s = Source(test::MonoClip(ramp, 48000));
    s.Play();
    out->Pull(256);
    s.Pause();
    out->Pull(256);
    s.UnPause();
    out->Pull(256);
    s.SetTimeSamples(10000);
    out->Pull(256);
    ExpectRamp(0, 256, 0);
    ExpectSilence(256, 256);
    ExpectRamp(512, 256, 256);
    ExpectRamp(768, 256, 10000);
    Frames(1);
    EXPECT_EQ(s.timeSamples(), 10256);
}

TEST_F(DeviceThreadTest, SourcesRegisterWhileEnabledAndOnesEnabledBeforeTheMixerAreTakenOn) {
    Start();  // an engine whose sources come before the mixer
    auto& early = Source(test::MonoClip(ramp, 48000), "early");
    early.loop = true;
    early.Play();
    Use();
    Frames(1);
    EXPECT_EQ(mixer->sourceCount(), 1);
    out->Pull(128);
    ExpectRamp(0, 128, 0);

    auto& late = Source(test::MonoClip(ramp, 48000), "late");
    EXPECT_EQ(mixer->sourceCount(), 2);
    late.gameObject().SetActive(false);
    EXPECT_EQ(mixer->sourceCount(), 1);
    late.Play();  // while inactive: plays once active again
    late.gameObject().SetActive(true);
    EXPECT_EQ(mixer->sourceCount(), 2);
    EXPECT_EQ(mixer->voicesInUse(), 2);
    early.SetEnabled(false);
    engine().Destroy(&late.gameObject());
    Frames(1);
    EXPECT_EQ(mixer->sourceCount(), 0);
    out->Pull(128);
    ExpectSilence(128, 128);
    Frames(1);
    EXPECT_EQ(mixer->voicesInUse(), 0);
}

TEST_F(DeviceThreadTest, QuitAndTheMixersEndStopTheCallbacks) {
    EXPECT_TRUE(out->attached());
    engine().Quit();
    EXPECT_FALSE(out->attached());
    Use();
    EXPECT_TRUE(out->attached());
    auto kept = out;
    Start();
    EXPECT_FALSE(kept->attached());
}

// Closing a device waits for its thread: quitting closes it while the last save is being
// written, not after.
TEST_F(DeviceThreadTest, QuitClosesTheDeviceOnceTheLastSaveIsUnderWay) {
    engine().prefs().SetInt("QuitTest", 1);
    bool dirtyAtClose = true;
    out->onClose = [&] { dirtyAtClose = engine().prefs().IsDirty(); };
    engine().Quit();
    EXPECT_EQ(out->closeCalls, 1);
    EXPECT_FALSE(dirtyAtClose) << "the device closed before the last save was handed over";
    EXPECT_FALSE(engine().prefs().IsDirty());
}

TEST_F(DeviceThreadTest, MoreSourcesThanVoicesPlaySilentlyByFrameTime) {
    auto clip = test::MonoClip(ramp, 48000);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < AudioMixer::kMaxVoices + 2; ++i) {
        sources.push_back(&Source(clip));
        sources.back()->Play();
    }
    EXPECT_EQ(mixer->voicesInUse(), AudioMixer::kMaxVoices);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "sounds at once"));
    Frames(30);
    EXPECT_EQ(sources.back()->timeSamples(), 24000);
    EXPECT_TRUE(sources.back()->isPlaying());
}

// The device on a thread of its own while the frame thread plays, stops, swaps clips and
// destroys sources: under the sanitizers this shows no clip is read after it is freed.
TEST_F(DeviceThreadTest, ARealDeviceThreadAgainstAFrameThreadThatKeepsChangingThings) {
    std::atomic<bool> running = true;
    std::atomic<int> pulls = 0;
    std::thread device([&] {
        while (running.load()) {
            out->Pull(256);
            ++pulls;
            std::this_thread::yield();
        }
    });
    std::mt19937 random(7);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 24; ++i) {
        auto& s = Source(test::MonoClip(Ramp(500 + 37 * i), 22050));
        s.loop = i % 3 == 0;
        sources.push_back(&s);
    }
    for (int frame = 0; frame < 400; ++frame) {
        for (int k = 0; k < 6; ++k) {
            AudioSource& s = *sources[random() % sources.size()];
            switch (random() % 6) {
                case 0:
                    s.Play();
                    break;
                case 1:
                    s.Stop();
                    break;
                case 2:
                    s.SetClip(test::MonoClip(Ramp(300 + random() % 900), 16000));
                    break;
                case 3:
                    s.gameObject().SetActive(!s.gameObject().activeSelf());
                    break;
                case 4:
                    s.Pause();
                    break;
                case 5:
                    s.SetTimeSamples(static_cast<int>(random() % 200));
                    break;
            }
        }
        Frames(1);
        // Frames and callbacks interleave, as they do at 60 Hz against 256-frame buffers.
        for (const int seen = pulls.load(); pulls.load() == seen;) std::this_thread::yield();
    }
    running = false;
    device.join();
    for (AudioSource* s : sources) s->gameObject().SetActive(false);
    out->Pull(256);
    Frames(1);
    EXPECT_EQ(mixer->voicesInUse(), 0);
    EXPECT_EQ(mixer->sourceCount(), 0);
    ASSERT_GE(out->frames(), 400u * 256u);
    bool heard = false;
    for (float v : out->values) {
        ASSERT_TRUE(std::isfinite(v) && v >= -1.0f && v <= 1.0f) << v;
        heard = heard || v != 0.0f;
    }
    EXPECT_TRUE(heard);
}

}  // namespace
}  // namespace farm
