/*
 * Drives the mixer with simulated frames and checks the samples it hands to a recording device. A
 * test calls Use to install a mixer on a fresh output, adds playing sources through Source,
 * advances time with Frames, then reads the result back from the output or from the source's
 * position. At 48 kHz a default frame of 1/60 s is 800 device frames, and most expected indices
 * build on that. Where a test calls Start for a new engine, Use must follow, since the mixer
 * pointer belongs to the old one.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio_voices.h"
#include "platform/audio.h"
#include "tests/audio/audio_test_util.h"
#include "tests/engine/engine_fixture.h"

namespace farm {
namespace {

class AudioMixerTest : public test::EngineTest {
  protected:
    // Installs a mixer on a new recording output. The output reports a queue exactly at the target
    // latency from the start, so no refill is added and a frame produces just its own time until a
    // test changes the level with SetQueued.
    void Use(int rate, int channels) {
        out = std::make_shared<test::RecordingOutput>(rate, channels);
        mixer = &engine().AddSystem(std::make_shared<AudioMixer>(out));
    }
    // The source is already playing when it is returned, but nothing is mixed until the next
    // Frames call. Settings such as loop, mute or ducking made right after this call therefore
    // apply from the first sample.
    AudioSource& Source(std::shared_ptr<AudioClip> clip, float volume = 1.0f) {
        auto& s = engine().CreateObject("source").AddComponent<AudioSource>();
        s.SetClip(std::move(clip));
        s.SetVolume(volume);
        s.Play();
        return s;
    }
    std::shared_ptr<test::RecordingOutput> out;
    AudioMixer* mixer = nullptr;
};

struct FrameCase {
    int rate;
    double dt;
    std::vector<int> calls;
};

// gtest prints the parameter with this operator when a case fails.
std::ostream& operator<<(std::ostream& os, const FrameCase& c) {
    return os << c.rate << " Hz, frames of " << c.dt << " s";
}

class AudioMixerFrames : public AudioMixerTest, public ::testing::WithParamInterface<FrameCase> {};

// A frame seldom equals a whole number of samples, so the mixer has to carry the remainder.
// Dropping it would make the sound fall slowly behind the clock.
TEST_P(AudioMixerFrames, ProduceExactlyTheFrameTimeCarryingTheFraction) {
    const FrameCase& c = GetParam();
    Use(c.rate, 2);
    Frames(static_cast<int>(c.calls.size()), c.dt);
    EXPECT_EQ(out->calls, c.calls);
    EXPECT_EQ(out->values.size(), out->frames() * 2);
}

// 22050 / 60 is 367.5, so the halves add up to one extra sample in every second frame. 22050 / 64
// is 344.53: the running totals 344.53, 689.06, 1033.59 and 1378.13 cut down to steps of 344, 345,
// 344 and 345. 44100 / 32 is 1378.125, whose eighths make a whole sample at the eighth frame.
INSTANTIATE_TEST_SUITE_P(
    Rates, AudioMixerFrames,
    ::testing::Values(FrameCase{48000, 1.0 / 60, {800, 800, 800}},
                      FrameCase{22050, 1.0 / 60, {367, 368, 367, 368}},
                      FrameCase{22050, 1.0 / 64, {344, 345, 344, 345}},
                      FrameCase{
                          44100, 1.0 / 32, {1378, 1378, 1378, 1378, 1378, 1378, 1378, 1379}}));

TEST_F(AudioMixerTest, AnOverfullQueueSkipsAndANearlyEmptyOneIsFilledToTheTarget) {
    Use(48000, 2);
    // One frame above the high mark is enough for the mixer to queue nothing in that frame.
    out->SetQueued(static_cast<int>(AudioMixer::kHighLatencySeconds * 48000) + 1);
    Frames(1);
    EXPECT_TRUE(out->calls.empty());
    out->SetQueued(100);
    Frames(1);
    ASSERT_EQ(out->calls.size(), 1u);
    // The frame's own 800 plus what is lacking between the 100 queued frames and the target.
    EXPECT_EQ(out->calls[0],
              800 + static_cast<int>(AudioMixer::kTargetLatencySeconds * 48000) - 100);
    // The skipped frame does not count as produced, so the total equals the one call that was
    // made.
    EXPECT_EQ(mixer->framesProduced(), out->calls[0]);
}

TEST_F(AudioMixerTest, MixesAMonoToneAtVolumeIntoBothChannels) {
    Use(48000, 2);
    const auto tone = test::Tone(4800, 440, 48000, 0.5f);
    Source(test::MonoClip(tone, 48000), 0.5f);
    Frames(2);
    ASSERT_EQ(out->frames(), 1600u);
    for (size_t i = 0; i < 1600; ++i) {
        // Exact equality holds because clip and device share a rate, so nothing is interpolated,
        // and scaling by 0.5 does not round.
        ASSERT_EQ(out->At(i, 0), tone[i] * 0.5f) << i;
        ASSERT_EQ(out->At(i, 1), tone[i] * 0.5f) << i;
    }
}

TEST_F(AudioMixerTest, ResamplesLinearlyToTheDeviceRate) {
    Use(48000, 1);
    std::vector<float> ramp(16000);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 16000.0f;
    auto& s = Source(test::MonoClip(ramp, 16000));
    Frames(1);
    ASSERT_EQ(out->frames(), 800u);
    // One device frame is a third of a clip frame, and the ramp rises by 1/16000 per clip frame.
    // Frame 1 must therefore lie a third of the way from ramp[0] to ramp[1], which a
    // nearest-sample pick would miss.
    for (size_t j = 0; j < 800; ++j) ASSERT_NEAR(out->At(j), j / 3.0 / 16000.0, 1e-6) << j;
    EXPECT_EQ(s.timeSamples(), 266);  // 800 device frames are 266.67 clip frames
}

TEST_F(AudioMixerTest, AResampledToneKeepsItsPitch) {
    Use(48000, 2);
    Source(test::MonoClip(test::Tone(16000, 440, 16000, 0.8f), 16000));
    Frames(3);
    const auto expected = test::Tone(2400, 440, 48000, 0.8f);
    // Straight lines between 16 kHz samples of a 440 Hz cosine stray from the curve by about 0.003
    // at this amplitude. The tolerance of 0.01 allows for that but not for a drift in pitch or
    // phase over the three frames.
    for (size_t j = 0; j < 2400; ++j) ASSERT_NEAR(out->At(j, 1), expected[j], 0.01) << j;
}

TEST_F(AudioMixerTest, StereoClipsKeepTheirSidesOrAverageOnAMonoDevice) {
    auto stereo = AudioClip::Create("lr", 4800, 2, 48000);
    std::vector<float> lr(9600);
    for (size_t i = 0; i < lr.size(); i += 2) lr[i] = 0.5f, lr[i + 1] = -0.25f;
    stereo->SetData(lr, 0);

    Use(48000, 2);
    Source(stereo);
    Frames(1);
    EXPECT_EQ(out->At(10, 0), 0.5f);
    EXPECT_EQ(out->At(10, 1), -0.25f);

    // A new engine drops the first mixer and its source, so the mono part starts from nothing.
    Start();
    Use(48000, 1);
    Source(stereo);
    Frames(1);
    // The mean of both sides: (0.5 - 0.25) / 2.
    EXPECT_EQ(out->At(10), 0.125f);
}

TEST_F(AudioMixerTest, SourcesAddUpAndTheSumIsClamped) {
    Use(48000, 2);
    Source(test::MonoClip(std::vector<float>(4800, 0.3f), 48000));
    Source(test::MonoClip(std::vector<float>(4800, 0.4f), 48000));
    Frames(1);
    EXPECT_FLOAT_EQ(out->At(5, 0), 0.7f);
    Source(test::MonoClip(std::vector<float>(4800, 0.9f), 48000));
    // At volume 0 this source must add nothing. Were it counted, the sum would be -1.4 instead of
    // 1.6 and the clamp would give -1.
    Source(test::MonoClip(std::vector<float>(4800, -3.0f), 48000)).SetVolume(0);
    Frames(1);
    // Sixth sample of the second frame, where 0.3 + 0.4 + 0.9 = 1.6 is cut to 1.
    EXPECT_EQ(out->At(805, 0), 1.0f);
}

// While a voice that ducks the others sounds, an effect fades down to its ducked share of its
// volume, smoothly, and back up once the voice has ended; a source that keeps its volume (no
// ducked share) and a muted or paused voice are left alone.
TEST_F(AudioMixerTest, EffectsFadeDownWhileAVoiceSoundsAndBackUpAfter) {
    Use(48000, 1);
    const int rate = 48000;
    AudioSource& effect = Source(test::MonoClip(std::vector<float>(rate * 4, 0.5f), rate));
    effect.loop = true;
    effect.duckedVolume = 0.4f;
    AudioSource& steady = Source(test::MonoClip(std::vector<float>(rate * 4, 0.1f), rate));
    steady.loop = true;
    Frames(6);  // 0.1 s
    EXPECT_FLOAT_EQ(out->At(out->frames() - 1), 0.6f) << "no voice: both at their volume";

    // Half a second of a voice; a muted one alongside changes nothing.
    auto& voice = Source(test::MonoClip(std::vector<float>(rate / 2, 0.05f), rate));
    voice.ducksOthers = true;
    // Four seconds outlast the 1.5 s of the whole test, so this voice is still playing at each
    // check and it is its mute that keeps it from ducking.
    auto& muted = Source(test::MonoClip(std::vector<float>(rate * 4, 0.0f), rate));
    muted.ducksOthers = true;
    muted.mute = true;
    const size_t start = out->frames();
    Frames(72);  // 1.2 s: the voice and then the release
    const size_t attack = static_cast<size_t>(AudioVoices::kDuckAttackSeconds * rate);
    // Ducked: 0.5 x 0.4 + 0.1 + the voice's 0.05.
    EXPECT_NEAR(out->At(start + attack + 2400), 0.35f, 0.01f);
    EXPECT_NEAR(out->At(start + rate / 2 - 100), 0.35f, 0.01f);
    // The strict comparison below keeps the first of equally low samples, so this ends up where
    // the fade reaches its bottom. A sudden drop would put it right at the start.
    size_t lowest = start;
    float biggestStep = 0;
    for (size_t i = start; i < out->frames(); ++i) {
        if (out->At(i) < out->At(lowest)) lowest = i;
        // Steps of the voice's own start and end aside, the level moves by little per frame.
        if (i != start && i != start + rate / 2)
            biggestStep = std::max(biggestStep, std::fabs(out->At(i) - out->At(i - 1)));
    }
    EXPECT_GT(lowest, start + attack / 2) << "the effect fades down, it does not drop";
    EXPECT_LT(biggestStep, 0.005f);
    // Back up once the voice ended and the release ran.
    const size_t release = static_cast<size_t>(AudioVoices::kDuckReleaseSeconds * rate);
    // The voice is gone by now, so the level climbs from 0.3 towards 0.6. The wide tolerance
    // accepts 0.25 to 0.45, which still proves that it is not back at full volume.
    EXPECT_NEAR(out->At(start + rate / 2 + 2400), 0.35f, 0.1f) << "still on its way up";
    ASSERT_LT(start + rate / 2 + release + 2400, out->frames());
    EXPECT_FLOAT_EQ(out->At(start + rate / 2 + release + 2400), 0.6f);

    // A paused voice is silent: nothing is ducked under it.
    voice.Play();
    voice.Pause();
    const size_t paused = out->frames();
    Frames(12);
    ASSERT_LT(paused + 9000, out->frames());
    EXPECT_FLOAT_EQ(out->At(paused + 9000), 0.6f);
}

TEST_F(AudioMixerTest, MutedAndInactiveSourcesAreSilentButMutedOnesMoveOn) {
    Use(48000, 2);
    auto clip = test::MonoClip(std::vector<float>(48000, 0.5f), 48000);
    auto& muted = Source(clip);
    muted.mute = true;
    auto& hidden = Source(clip);
    // Deactivating the object stops its source, whereas the muted one goes on for 2 x 800 samples.
    hidden.gameObject().SetActive(false);
    Frames(2);
    for (float v : out->values) ASSERT_EQ(v, 0.0f);
    EXPECT_EQ(muted.timeSamples(), 1600);
    EXPECT_FALSE(hidden.isPlaying());
}

TEST_F(AudioMixerTest, AOneShotEndsMidFrameAndALoopWrapsSeamlessly) {
    Use(48000, 1);
    std::vector<float> ramp(1000);
    // The ramp starts above zero, so its first sample cannot be mistaken for silence at the loop
    // point or after the end.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = 0.001f * static_cast<float>(i + 1);
    auto& once = Source(test::MonoClip(ramp, 48000));
    Frames(2);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_EQ(out->At(999), ramp[999]);
    EXPECT_EQ(out->At(1000), 0.0f);
    EXPECT_EQ(out->At(1599), 0.0f);

    Start();
    Use(48000, 1);
    auto& looped = Source(test::MonoClip(ramp, 48000));
    looped.loop = true;
    Frames(3);
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_EQ(out->At(999), ramp[999]);
    EXPECT_EQ(out->At(1000), ramp[0]);
    // 2400 samples are two rounds of 1000 plus 400, so the last one is ramp[399] and the next
    // position is 400.
    EXPECT_EQ(out->At(2399), ramp[399]);
    EXPECT_EQ(looped.timeSamples(), 400);
}

TEST_F(AudioMixerTest, WithoutAnOutputPlaybackStillMoves) {
    // With no device to ask, the mixer falls back to 48000 Hz and still advances its sources by
    // 800 a frame.
    mixer = &engine().AddSystem(std::make_shared<AudioMixer>(nullptr));
    EXPECT_EQ(mixer->sampleRate(), 48000);
    auto& s = Source(AudioClip::Create("c", 48000, 1, 48000));
    Frames(3);
    EXPECT_EQ(s.timeSamples(), 2400);
    EXPECT_EQ(mixer->framesProduced(), 2400);
}

}  // namespace
}  // namespace farm
