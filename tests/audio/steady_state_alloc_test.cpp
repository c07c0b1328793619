// The mixer and the microphone run every frame: once warmed up they must not touch the heap.
#include <gtest/gtest.h>

#include "backends/headless/null_audio_output.h"
#include "backends/headless/test_microphone.h"
#include "tests/audio/audio_test_util.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/allocation_counter.h"

namespace farm {
namespace {

using SteadyState = test::EngineTest;

// The test warms up the mixer, a looping recording, three looping tones and a source that plays
// the recording back, then counts heap allocations over 120 frames. Its last two checks show that
// work was really done, since an idle mixer or a stopped microphone would also give a count of
// zero.
TEST_F(SteadyState, MixingAndRecordingDoNotAllocatePerFrame) {
    auto& mixer =
        engine().AddSystem(std::make_shared<AudioMixer>(std::make_shared<NullAudioOutput>()));
    auto backend = std::make_shared<TestMicrophone>();
    backend->FeedSamples(test::Tone(16000, 300, 16000, 0.5f), 16000);
    auto& mic = engine().AddSystem(std::make_shared<Microphone>(backend, engine().log()));
    auto recording = mic.Start("", true, 1, 16000);
    for (int i = 0; i < 3; ++i) {
        auto& s = engine().CreateObject("s").AddComponent<AudioSource>();
        s.SetClip(test::MonoClip(test::Tone(8000, 220 * (i + 1), 22050, 0.3f), 22050));
        s.loop = true;
        s.Play();
    }
    auto& micSource = engine().CreateObject("mic").AddComponent<AudioSource>();
    micSource.SetClip(recording);
    micSource.loop = true;
    micSource.Play();
    // These ten frames come before the count is taken, so buffers that grow on first use do not
    // spoil it.
    Frames(10);

    const long before = farm::test::AllocationCount();
    for (int i = 0; i < 120; ++i) {
        // The microphone and the mixer are driven directly, not through Frames, so that
        // allocations elsewhere in an engine frame stay out of the count.
        mic.Pump(1.0 / 60);
        mixer.Produce(engine(), mixer.FramesFor(1.0 / 60));
    }
    EXPECT_EQ(farm::test::AllocationCount() - before, 0);
    EXPECT_TRUE(mic.IsRecording(""));
    EXPECT_GT(mixer.framesProduced(), 48000);
}

// Sounds started and stopped every frame (animals speaking), the device pulling on the side:
// commands, voices and their read-back take nothing from the heap either.
TEST_F(SteadyState, PlayingAndStoppingAgainstAPullingDeviceDoesNotAllocate) {
    auto out = std::make_shared<test::PullingOutput>(48000, 2);
    auto& mixer = engine().AddSystem(std::make_shared<AudioMixer>(out));
    auto clip = test::MonoClip(test::Tone(4000, 330, 16000, 0.3f), 16000);
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 16; ++i) {
        auto& s = engine().CreateObject("speaker").AddComponent<AudioSource>();
        s.SetClip(clip);
        sources.push_back(&s);
    }
    // Frame n plays two sources and stops a third: frame 0 takes 0, 1 and 2, frame 1 takes 3, 4
    // and 5. As 3 and 16 share no factor, each source gets each role within 16 frames.
    auto frame = [&](int n) {
        for (int k = 0; k < 3; ++k) {
            AudioSource& s = *sources[(n * 3 + k) % sources.size()];
            if (k == 2)
                s.Stop();
            else
                s.Play();
        }
        sources[n % sources.size()]->SetVolume(0.25f + 0.05f * static_cast<float>(n % 10));
        sources[(n + 5) % sources.size()]->mute = n % 2 == 0;
        mixer.BeginFrame(engine());
        mixer.EndFrame(engine());
        // At 48000 Hz, 800 frames are 1/60 of a second.
        out->Pull(800);
    };
    // Room for 200 pulls of 800 stereo frames; only 140 are made, so the vector need not grow
    // while allocations are counted.
    out->values.reserve(200 * 800 * 2);
    for (int n = 0; n < 20; ++n) frame(n);

    const long before = farm::test::AllocationCount();
    for (int n = 20; n < 140; ++n) frame(n);
    EXPECT_EQ(farm::test::AllocationCount() - before, 0);
    EXPECT_GT(mixer.voicesInUse(), 0);
    EXPECT_EQ(mixer.framesProduced(), 140 * 800);
}

}  // namespace
}  // namespace farm
