// SDL's audio under its disk driver: the output device writes a raw file, the capture device reads
// one. The driver runs at real speed, so these tests run in real time and are kept short.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "backends/headless/null_audio_output.h"
#include "backends/sdl/sdl_audio_output.h"
#include "backends/sdl/sdl_capture.h"
#include "tests/audio/audio_test_util.h"
#include "tests/engine/engine_fixture.h"

namespace farm {
namespace {

// Loads a raw file of native floats in one go. Bytes beyond the last whole float are dropped by
// the division, and a file that cannot be opened gives an empty vector.
std::vector<float> ReadFloats(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> v(bytes.size() / sizeof(float));
    std::memcpy(v.data(), bytes.data(), v.size() * sizeof(float));
    return v;
}

// The stream closes on return, so the data is complete on disk before a capture device opens the
// file.
void WriteFloats(const std::filesystem::path& path, const std::vector<float>& v) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(v.data()),
              static_cast<std::streamsize>(v.size() * sizeof(float)));
}

// Points SDL at files in the test's own directory. The variables have to be set before a device is
// opened, which is why the constructor does it and the tests open their devices themselves.
class SdlAudioTest : public test::EngineTest {
  protected:
    SdlAudioTest() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", (dir_.path() / "out.raw").c_str(), 1);
        setenv("SDL_DISKAUDIOFILEIN", (dir_.path() / "in.raw").c_str(), 1);
    }
    // Without this, later tests in the same process would still pick the disk driver.
    ~SdlAudioTest() override { unsetenv("SDL_AUDIODRIVER"); }

    /// Frames at real speed until `done` or `seconds` have passed.
    template <class F>
    void RealFrames(double seconds, F done) {
        using Clock = std::chrono::steady_clock;
        // A steady clock cannot jump when the system time is changed, so the measured frame times
        // are never negative.
        const auto start = Clock::now();
        auto last = start;
        // Both conditions are checked between frames. A condition that already holds runs no frame
        // at all, and a slow frame can overrun the limit.
        while (!done() && Clock::now() - start < std::chrono::duration<double>(seconds)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const auto now = Clock::now();
            const double dt = std::chrono::duration<double>(now - last).count();
            // Taken before the frame runs, so the time spent inside RunFrame becomes part of the
            // next dt and a stall reaches the engine as one long frame.
            last = now;
            // The fixture's clock and the engine get the same step, so the two agree on how much
            // time has passed.
            clock_->Advance(dt);
            engine().RunFrame(dt);
        }
    }
};

TEST_F(SdlAudioTest, APlayedClipReachesTheDevice) {
    auto output = SdlAudioOutput::Open(engine().log());
    ASSERT_NE(output, nullptr);
    engine().AddSystem(std::make_shared<AudioMixer>(output));
    const auto tone = test::Tone(4800, 440, 48000, 0.5f);  // 0.1 s
    auto& source = engine().CreateObject("s").AddComponent<AudioSource>();
    source.SetClip(test::MonoClip(tone, 48000));
    source.Play();
    // The tone lasts 0.1 s; the limit of 1 s keeps a source that does not stop from hanging the
    // test.
    RealFrames(1.0, [&] { return !source.isPlaying(); });
    EXPECT_FALSE(source.isPlaying());
    RealFrames(0.3, [] { return false; });  // let the device play what is queued
    Start();                                // the engine and its mixer go; the device closes
    // The engine has released its mixer, so this drops the test's own hold on the device as well.
    // The file is read after that, once nothing writes to it any more.
    output.reset();

    const auto written = ReadFloats(dir_.path() / "out.raw");
    // The tone begins at its peak of 0.5, so the first value that is not zero is exactly its first
    // sample.
    size_t first = 0;
    while (first < written.size() && written[first] == 0.0f) ++first;
    ASSERT_LT(first + tone.size() * 2, written.size()) << "the tone is not in the file";
    // The file holds left and right in turn. An even index means that the sound starts on a left
    // sample and the pairs below line up.
    ASSERT_EQ(first % 2, 0u);
    for (size_t i = 0; i < tone.size(); ++i) {
        ASSERT_EQ(written[first + 2 * i], tone[i]) << i;
        ASSERT_EQ(written[first + 2 * i + 1], tone[i]) << i;
    }
    // The value right after the last pair: the clip must end there and not repeat or trail off.
    EXPECT_EQ(written[first + 2 * tone.size()], 0.0f);
}

/// A frame that takes as long as the test says: a frame loop stalled by slow work.
class Stall : public Component {
  public:
    // Sleeps once and then clears the request, so setting milliseconds slows down a single frame.
    void Update() override {
        if (milliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        milliseconds = 0;
    }
    int milliseconds = 0;
};

/// Index of the first value that is not silence.
size_t FirstSound(const std::vector<float>& v) {
    // Counts single values, not frames, so a stereo caller halves it. A file of pure silence gives
    // the size of the vector, which callers have to rule out before using the index.
    size_t i = 0;
    while (i < v.size() && v[i] == 0.0f) ++i;
    return i;
}

TEST_F(SdlAudioTest, FramesOf100MillisecondsLeaveNoGapInTheSound) {
    auto output = SdlAudioOutput::Open(engine().log());
    ASSERT_NE(output, nullptr);
    auto& mixer = engine().AddSystem(std::make_shared<AudioMixer>(output));
    // The test makes sense only in this mode, in which the device's own thread fetches samples
    // from the mixer. A mixer that queued sound once per frame would depend on the frames arriving
    // in time.
    ASSERT_TRUE(mixer.pulling());
    auto& stall = engine().CreateObject("slow").AddComponent<Stall>();
    const auto tone = test::Tone(28800, 440, 48000, 0.5f);  // 0.6 s
    auto& source = engine().CreateObject("s").AddComponent<AudioSource>();
    source.SetClip(test::MonoClip(tone, 48000));
    source.Play();
    RealFrames(0.1, [] { return false; });
    // The three stalls, 350 ms together, begin about 0.1, 0.2 and 0.3 s into the playback, so they
    // all fall within the 0.6 s tone.
    stall.milliseconds = 100;
    RealFrames(0.1, [] { return false; });
    stall.milliseconds = 100;
    RealFrames(0.05, [] { return false; });
    stall.milliseconds = 150;
    RealFrames(1.0, [&] { return !source.isPlaying(); });
    EXPECT_FALSE(source.isPlaying());
    RealFrames(0.05, [] { return false; });
    Start();
    // The test still holds the output, so the end of the engine does not destroy it; the explicit
    // call closes the device before the file is read.
    output->Close();

    const auto written = ReadFloats(dir_.path() / "out.raw");
    const size_t first = FirstSound(written);
    ASSERT_LT(first + tone.size() * 2, written.size()) << "the tone is not in the file";
    ASSERT_EQ(first % 2, 0u);
    for (size_t i = 0; i < tone.size(); ++i) {
        // Each sample has to follow the one before it. A single buffer of silence during a stall
        // would shift the rest of the tone and fail here.
        ASSERT_EQ(written[first + 2 * i], tone[i]) << "a gap at " << i;
        ASSERT_EQ(written[first + 2 * i + 1], tone[i]) << "a gap at " << i;
    }
    EXPECT_EQ(written[first + 2 * tone.size()], 0.0f);
}

TEST_F(SdlAudioTest, APlayedSoundStartsWithinOneCallback) {
    auto output = SdlAudioOutput::Open(engine().log());
    ASSERT_NE(output, nullptr);
    engine().AddSystem(std::make_shared<AudioMixer>(output));
    const auto tone = test::Tone(2400, 440, 48000, 0.5f);
    auto& source = engine().CreateObject("s").AddComponent<AudioSource>();
    source.SetClip(test::MonoClip(tone, 48000));
    RealFrames(0.15, [] { return false; });  // the device runs, silent
    // The device thread goes on pulling while Play runs, so the exact moment is unknown. Reading
    // the count on both sides gives the limits between which it lies.
    const int64_t before = output->framesPulled();
    source.Play();
    const int64_t after = output->framesPulled();
    RealFrames(1.0, [&] { return !source.isPlaying(); });
    RealFrames(0.05, [] { return false; });
    Start();
    output->Close();

    const auto written = ReadFloats(dir_.path() / "out.raw");
    const auto fileFrames = static_cast<int64_t>(written.size() / 2);
    // SDL writes silence of its own before the first callback; the rest is the callbacks'.
    const int64_t lead = fileFrames - output->framesPulled();
    // The file has to contain at least what the callbacks delivered; a negative lead would make
    // the start computed below meaningless.
    ASSERT_GE(lead, 0);
    ASSERT_LT(FirstSound(written), written.size()) << "the tone is not in the file";
    // Turns the position in the file into a count of pulled frames, the scale of before and after.
    // With a lead of 1000 frames and the sound at value 12000, the start is 6000 - 1000 = 5000.
    const int64_t start = static_cast<int64_t>(FirstSound(written) / 2) - lead;
    EXPECT_GE(start, before);
    // A callback already under way may miss the new source, but the one after it has to include
    // it, which allows one buffer of delay.
    EXPECT_LE(start, after + output->bufferFrames())
        << "started " << (start - after) << " frames after Play, the callback is "
        << output->bufferFrames();
    // The sound must open with the clip's first sample; starting late by skipping into the clip
    // would fail here.
    EXPECT_EQ(written[FirstSound(written)], tone[0]);
}

TEST_F(SdlAudioTest, ASignalOnTheCaptureDeviceComesOutOfTheMicrophoneClip) {
    const auto sine = test::Tone(4000, 440, 16000, 0.6f);  // 0.25 s
    // Written before Start, because the capture device reads this file as its input from the
    // moment it opens.
    WriteFloats(dir_.path() / "in.raw", sine);
    auto& mic = engine().AddSystem(
        std::make_shared<Microphone>(std::make_shared<SdlCapture>(), engine().log()));
    ASSERT_FALSE(mic.devices().empty());
    auto clip = mic.Start("", false, 1, 16000);
    ASSERT_NE(clip, nullptr);
    // 6000 samples are 0.375 s, well past the 4000 of the signal but short of the 16000 at which
    // the one-shot recording would end and its position drop to 0.
    RealFrames(2.0, [&] { return mic.GetPosition("") >= 6000; });
    // Read before End, which resets the position to 0.
    const int recorded = mic.GetPosition("");
    ASSERT_GE(recorded, 6000);
    mic.End("");
    auto data = clip->data();
    // Signal and recording share the rate of 16000 Hz, so the samples arrive unchanged and from
    // the very first one. Once the file runs out, the device delivers silence.
    for (size_t i = 0; i < sine.size(); ++i) ASSERT_EQ(data[i], sine[i]) << i;
    for (int i = static_cast<int>(sine.size()); i < recorded; ++i) ASSERT_EQ(data[i], 0.0f) << i;
}

TEST_F(SdlAudioTest, WithoutADriverSoundIsOffAndThereIsNoMicrophone) {
    // Replaces the disk driver chosen by the fixture with a name that SDL does not know, so that
    // opening audio fails as on a machine without sound.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto output = OpenAudioOutput(engine().log());
    // The caller still gets an output object, one that makes no sound, so a mixer can be built on
    // it without checking for null.
    EXPECT_NE(dynamic_cast<NullAudioOutput*>(output.get()), nullptr);
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning, "Audio: no sound output"));

    Microphone mic(std::make_shared<SdlCapture>(), engine().log());
    EXPECT_TRUE(mic.devices().empty());
    EXPECT_EQ(mic.Start("", false, 1, 16000), nullptr);
}

}  // namespace
}  // namespace farm
