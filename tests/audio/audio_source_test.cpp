/*
 * Checks how a source's position and playing state respond to time, to its controls and to changes
 * of clip. The playback tests run twice, with a mixer on a null output and with no mixer at all,
 * and expect identical numbers. The remaining tests use an engine without a mixer and cover
 * missing clips, clamping, restarts, clip changes and cloning. A frame of 1/60 s moves a 48 kHz
 * clip by 800 samples, which gives the expected positions.
 */
#include <gtest/gtest.h>

#include "backends/headless/null_audio_output.h"
#include "platform/audio.h"
#include "tests/audio/audio_test_util.h"
#include "tests/engine/engine_fixture.h"

namespace farm {
namespace {

// Playback must move the same way whether a mixer drives it or the source moves itself.
class AudioSourcePlayback : public test::EngineTest, public ::testing::WithParamInterface<bool> {
  protected:
    AudioSourcePlayback() {
        if (GetParam())
            engine().AddSystem(std::make_shared<AudioMixer>(std::make_shared<NullAudioOutput>()));
        source = &engine().CreateObject("speaker").AddComponent<AudioSource>();
        // One second at the device rate: each 1/60 s frame is exactly 800 frames.
        source->SetClip(AudioClip::Create("second", 48000, 1, 48000));
    }
    // Owned by the engine through its object, so it is valid only as long as that engine and
    // object exist.
    AudioSource* source;
};

TEST_P(AudioSourcePlayback, PositionFollowsFrameTime) {
    source->Play();
    Frames(30);
    EXPECT_TRUE(source->isPlaying());
    // 30 x 800, half of the one-second clip.
    EXPECT_EQ(source->timeSamples(), 24000);
    EXPECT_NEAR(source->time(), 0.5f, 1e-6f);
}

TEST_P(AudioSourcePlayback, OneShotStopsAtTheEndAndRewinds) {
    source->Play();
    // 59 x 800 = 47200 samples leave the last 800 unplayed. The sixtieth frame lands exactly on
    // the end, which must already count as finished.
    Frames(59);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->timeSamples(), 0);
    // A source that has ended must stay at 0 and not creep on with later frames.
    Frames(5);
    EXPECT_EQ(source->timeSamples(), 0);
}

TEST_P(AudioSourcePlayback, LoopWrapsAndKeepsPlaying) {
    source->loop = true;
    source->Play();
    Frames(90);
    EXPECT_TRUE(source->isPlaying());
    // 90 x 800 = 72000, less one round of 48000.
    EXPECT_EQ(source->timeSamples(), 24000);
}

TEST_P(AudioSourcePlayback, RunsInRealTimeWhileGameTimeIsStopped) {
    // Sound follows the real frame time, so a scale of 0 that freezes the game leaves the position
    // moving at full speed.
    engine().time().timeScale = 0;
    source->Play();
    Frames(30);
    EXPECT_EQ(source->timeSamples(), 24000);
}

TEST_P(AudioSourcePlayback, PauseHoldsThePositionAndUnPauseGoesOn) {
    source->Play();
    Frames(15);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    Frames(15);
    // Still the 15 x 800 from before the pause; the paused frames add nothing, and UnPause goes on
    // from here rather than from the start.
    EXPECT_EQ(source->timeSamples(), 12000);
    source->UnPause();
    Frames(15);
    EXPECT_EQ(source->timeSamples(), 24000);
}

TEST_P(AudioSourcePlayback, DisablingStopsAndInactiveSourcesDoNotMove) {
    source->Play();
    Frames(10);
    source->SetEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Unlike Pause, disabling also rewinds to 0, so enabling again has nothing to resume.
    EXPECT_EQ(source->timeSamples(), 0);
    source->SetEnabled(true);
    EXPECT_FALSE(source->isPlaying());  // playOnAwake is off

    source->playOnAwake = true;
    // Turning the object off and on again runs the activation that playOnAwake listens to, and the
    // clip starts from 0: ten frames give 8000.
    source->gameObject().SetActive(false);
    source->gameObject().SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    Frames(10);
    EXPECT_EQ(source->timeSamples(), 8000);
}

// The suffix tells in the test's name which of the two ways of moving failed.
INSTANTIATE_TEST_SUITE_P(MixerOrNot, AudioSourcePlayback, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Mixer" : "NoMixer"; });

using AudioSourceTest = test::EngineTest;

TEST_F(AudioSourceTest, PlayWithoutAClipDoesNothing) {
    auto& s = engine().CreateObject("s").AddComponent<AudioSource>();
    s.Play();
    EXPECT_FALSE(s.isPlaying());
    // Without a clip there is no length or rate to turn seconds into samples, so the position
    // stays at 0.
    s.SetTime(1.0f);
    EXPECT_EQ(s.timeSamples(), 0);
}

TEST_F(AudioSourceTest, PositionSettersClampToTheClip) {
    auto& s = engine().CreateObject("s").AddComponent<AudioSource>();
    s.SetClip(AudioClip::Create("c", 16000, 1, 16000));
    s.SetTime(0.25f);
    EXPECT_EQ(s.timeSamples(), 4000);
    s.SetTimeSamples(8000);
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    s.SetTimeSamples(99999);
    // The highest position is the last sample, one less than the length of 16000.
    EXPECT_EQ(s.timeSamples(), 15999);
    s.SetTime(-3.0f);
    EXPECT_EQ(s.timeSamples(), 0);
    s.SetVolume(3.0f);
    // Volume is held between 0 and 1, so a source cannot amplify its clip.
    EXPECT_EQ(s.volume(), 1.0f);
    s.SetVolume(-1.0f);
    EXPECT_EQ(s.volume(), 0.0f);
}

TEST_F(AudioSourceTest, PlayStartsAtASetPositionAndRestartsWhilePlaying) {
    auto& s = engine().CreateObject("s").AddComponent<AudioSource>();
    s.SetClip(AudioClip::Create("c", 48000, 1, 48000));
    s.SetTimeSamples(1000);
    s.Play();
    Frames(1);
    // Play keeps a position set while stopped: 1000 + 800. Called again during playback, it
    // rewinds to 0 and goes on playing.
    EXPECT_EQ(s.timeSamples(), 1800);
    s.Play();
    EXPECT_EQ(s.timeSamples(), 0);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsPlayback) {
    auto& s = engine().CreateObject("s").AddComponent<AudioSource>();
    s.SetClip(AudioClip::Create("a", 48000, 1, 48000));
    s.Play();
    Frames(3);
    // The old position means nothing in another clip, so it is reset and the source waits for a
    // new Play.
    s.SetClip(AudioClip::Create("b", 48000, 1, 48000));
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.timeSamples(), 0);
}

TEST_F(AudioSourceTest, AClonedSourceKeepsSettingsButNotPlayback) {
    auto& original = engine().CreateObject("template");
    auto& s = original.AddComponent<AudioSource>();
    s.SetClip(AudioClip::Create("a", 48000, 1, 48000));
    s.SetVolume(0.3f);
    s.loop = true;
    s.Play();
    Frames(2);
    // Cloned in mid-playback, at sample 1600. The copy points to the same clip object and takes
    // over volume and loop, but begins stopped at 0.
    auto* copy = engine().Instantiate(original).GetComponent<AudioSource>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->clip(), s.clip());
    EXPECT_FLOAT_EQ(copy->volume(), 0.3f);
    EXPECT_TRUE(copy->loop);
    EXPECT_FALSE(copy->isPlaying());
    EXPECT_EQ(copy->timeSamples(), 0);
}

}  // namespace
}  // namespace farm
