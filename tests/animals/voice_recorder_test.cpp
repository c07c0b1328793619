// Recording, confirming and the failures around them.
#include <algorithm>

#include "animals/ima_adpcm.h"
#include "animals/voice_samples.h"
#include "platform/storage.h"
#include "tests/animals/recorder_fixture.h"

namespace farm::test {
namespace {

using Type = VoiceAnimalType;

// Follows a voice from microphone samples to a stored file: Record fills a clip for three seconds,
// the automatic stop publishes it and shows the confirm control, and Confirm compresses it, writes
// the file, sets the preference keys and raises the event. The failure tests break one link of
// that chain and check that later links stay untouched. Time passes only through Frames, at 60 a
// second, so frame counts stand for seconds. The meter tests read the level while the recording is
// still running.
TEST_F(RecorderTest, CreationFindsOrAddsTheAudioSourceAndRaisesTheMeterWindow) {
    EXPECT_NE(recorder->audioSource.get(), nullptr);
    EXPECT_EQ(recorder->audioSource.get(), recorder->GetComponent<AudioSource>());
    EXPECT_EQ(recorder->meterWindowSamples, 1024);

    GameObject& other = engine().CreateObject("Other");
    // Keeps the object inactive so that the source and the window size are in place before
    // activation sets the recorder up.
    other.SetActive(false);
    AudioSource& own = other.AddComponent<AudioSource>();
    auto& second = other.AddComponent<VoiceAnimalRecorder>();
    second.meterWindowSamples = 10;
    other.SetActive(true);
    EXPECT_EQ(second.audioSource.get(), &own);
    // 10 is below the smallest allowed window, so activation raises it to 256; the default of 1024
    // above stays as it is.
    EXPECT_EQ(second.meterWindowSamples, 256);
    std::vector<AudioSource*> sources;
    other.GetComponents(sources);
    // The existing source is adopted, not joined by a second one.
    EXPECT_EQ(sources.size(), 1u);
}

TEST_F(RecorderTest, ThreeSecondsAt16kHzMakeA24592ByteFileAndSetTheKeys) {
    const std::vector<int16_t> tone = Sine(16000, 4, 440, 0.5);
    FeedWav(tone);
    recorder->Record();
    EXPECT_FALSE(agree->activeSelf()) << "a new recording hides the confirm control";
    // Record resets the meter to its floor at once, before any frame has run.
    EXPECT_EQ(recorder->Db(), -80);
    // 170 frames are 2.83 seconds and 190 are 3.17, so the two checks enclose the three-second
    // stop.
    Frames(170);
    EXPECT_TRUE(recorder->IsRecording()) << "stops after three seconds, not before";
    Frames(20);
    ASSERT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(mic->isOpen());

    const auto& clip = recorder->LastClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "LastVoice");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 16000);
    const int samples = clip->samples();
    // The stop falls on a frame, and one frame holds about 267 samples, so the exact count may
    // vary a little.
    EXPECT_NEAR(samples, 48000, 300);
    // Exact equality is possible because dividing a 16-bit sample by 32768 loses nothing in a
    // float. Index 0 proves that nothing is cut off at the start, the last index that nothing
    // shifts along the way.
    for (int i : {0, 1, 1000, samples - 1})
        EXPECT_EQ(clip->data()[static_cast<size_t>(i)], tone[static_cast<size_t>(i)] / 32768.0f)
            << "sample " << i << " is what the microphone heard";
    EXPECT_TRUE(agree->activeSelf());

    recorder->Confirm();
    const std::filesystem::path path = VoicePath("dog_voice.adpcm");
    const std::vector<uint8_t> file = ReadFileBytes(path);
    // 16 header bytes plus 96 blocks of 256 bytes: 16 + 24576 = 24592. Blocks are written whole,
    // so a few samples more or less need not change the size.
    ASSERT_EQ(file.size(), 24592u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "VADP");
    EXPECT_EQ(ReadInt32(file, 4), 16000);
    // The header keeps the true sample count, which the number of whole blocks alone cannot give.
    EXPECT_EQ(ReadInt32(file, 8), samples);
    EXPECT_EQ(ReadInt32(file, 12), 256);
    EXPECT_EQ(recorder->LastCompressedBytes(), file);
    EXPECT_EQ(recorder->LastSavedPath(), path.string());

    PreferenceStore& prefs = engine().prefs();
    EXPECT_EQ(prefs.GetInt("VA_HAS_LAST"), 1);
    // Dog is stored as 0, so the fallback of -1 is what tells a stored dog from a missing key.
    EXPECT_EQ(prefs.GetInt("VA_LAST_TYPE", -1), 0);
    EXPECT_EQ(prefs.GetString("VA_LAST_PATH"), path.string());
    EXPECT_FALSE(prefs.IsDirty()) << "the keys are flushed";
    EXPECT_EQ(Logged(LogLevel::Info, "Saved compressed voice for Dog: " + path.string()), 1);
    EXPECT_EQ(confirmed, std::vector<Type>{Type::Dog});
    EXPECT_TRUE(agree->activeSelf()) << "confirming leaves the confirm control as it was";
}

TEST_F(RecorderTest, ConfirmWritesTheSamplesClampedAndRoundedHalfToEven) {
    // The first sample of every block is stored exactly: put the interesting values there.
    const int perBlock = static_cast<int>(ImaAdpcm::SamplesPerBlock(256));
    struct Case {
        float in;
        int16_t stored;
    };
    const Case cases[] = {
        {2.0f, 32767},
        {-3.0f, -32767},
        {1.0f, 32767},
        {-1.0f, -32767},
        {0x1.40028p-14f, 2},
        {-0x1.40028p-14f, -2},
        {0x1.20024p-13f, 4},
        {0x1.fff8p-2f, 16383},
        {0.5f, 16384},
        {0.0f, 0},
        {-16416 / 32768.0f, -16415},
    };
    // Near ties: the float products are exactly n + 0.5, the true products are not.
    ASSERT_EQ(0x1.40028p-14f * 32767.0f, 2.5f);
    ASSERT_EQ(0x1.20024p-13f * 32767.0f, 4.5f);
    ASSERT_EQ(0x1.fff8p-2f * 32767.0f, 16382.5f);
    // Rounding this float product half to even would give -16416. The exact product, about
    // -16415.499, gives the expected -16415, so the product has to be formed with more precision
    // than a float.
    ASSERT_EQ(-16416 / 32768.0f * 32767.0f, -16415.5f);
    std::vector<float> feed(16000 * 4, 0.1f);
    // Sample k × perBlock opens block k, so each case lands in a block of its own; the filler 0.1
    // lies between them.
    for (size_t k = 0; k < std::size(cases); ++k) feed[k * perBlock] = cases[k].in;
    // Fed as floats, since 2.0 and -3.0 could not get past a 16-bit feed to test the clamp.
    ASSERT_TRUE(mic->FeedSamples(feed, 16000));

    RecordWhole();
    recorder->Confirm();
    const std::vector<uint8_t> file = ReadFileBytes(VoicePath("dog_voice.adpcm"));
    ASSERT_GE(file.size(), 16 + std::size(cases) * 256);
    for (size_t k = 0; k < std::size(cases); ++k) {
        // Block k starts after the 16-byte header and k blocks of 256 bytes.
        const size_t at = 16 + k * 256;
        // Low byte first: 01 80 becomes 0x8001, and the cast turns that into -32767.
        const auto stored = static_cast<int16_t>(file[at] | file[at + 1] << 8);
        EXPECT_EQ(stored, cases[k].stored) << "input " << cases[k].in;
    }
}

TEST_F(RecorderTest, ConfirmTwiceWritesTwiceAndRaisesTwice) {
    FeedWav(Sine(16000, 4, 300, 0.3));
    RecordWhole();
    recorder->Confirm();
    const std::filesystem::path path = VoicePath("dog_voice.adpcm");
    const std::vector<uint8_t> first = ReadFileBytes(path);
    ASSERT_FALSE(first.empty());
    // Spoils the file so that only a real second write can bring the first content back.
    WriteFileBytes(path, {1, 2, 3});

    recorder->Confirm();
    EXPECT_EQ(ReadFileBytes(path), first) << "the second confirmation wrote the file again";
    EXPECT_EQ(confirmed, (std::vector<Type>{Type::Dog, Type::Dog}));
    EXPECT_EQ(Logged(LogLevel::Info, "Saved compressed voice for Dog: " + path.string()), 2);
}

TEST_F(RecorderTest, ARecordingBelongsToTheAnimalItWasMadeFor) {
    recorder->animalType = Type::Hedgehop;
    FeedWav(Sine(16000, 4, 300, 0.3));
    RecordWhole();
    // Confirming as another animal must neither write a cat file nor use up the recording, which
    // is confirmed under its own type below.
    recorder->animalType = Type::Cat;
    recorder->Confirm();
    EXPECT_TRUE(confirmed.empty());
    recorder->animalType = Type::Hedgehop;
    recorder->Confirm();
    EXPECT_TRUE(std::filesystem::exists(VoicePath("hedgehop_voice.adpcm")));
    EXPECT_FALSE(std::filesystem::exists(VoicePath("cat_voice.adpcm")));
    EXPECT_EQ(engine().prefs().GetInt("VA_LAST_TYPE"), 9);
    EXPECT_EQ(Logged(LogLevel::Info, "Saved compressed voice for Hedgehop: " +
                                         VoicePath("hedgehop_voice.adpcm").string()),
              1);
    EXPECT_EQ(confirmed, std::vector<Type>{Type::Hedgehop});
}

TEST_F(RecorderTest, KeysSurviveARestart) {
    recorder->animalType = Type::Elk;
    RecordWhole();
    recorder->Confirm();
    // Taken before the restart, so the value read back is compared with the path of the first run.
    const std::string path = VoicePath("elk_voice.adpcm").string();
    // Start replaces the engine, so the keys below can only come from storage.
    Start();
    EXPECT_EQ(engine().prefs().GetInt("VA_HAS_LAST"), 1);
    EXPECT_EQ(engine().prefs().GetInt("VA_LAST_TYPE"), 14);
    EXPECT_EQ(engine().prefs().GetString("VA_LAST_PATH"), path);
}

TEST_F(RecorderTest, AFailedWriteSetsNoKeyAndRaisesNothing) {
    // A plain file where the folder should be: neither the folder nor the voice can be made.
    WriteFileBytes(engine().files().Root() / "Voices", {0});
    RecordWhole();
    recorder->Confirm();
    EXPECT_FALSE(engine().prefs().HasKey("VA_HAS_LAST"));
    EXPECT_FALSE(engine().prefs().HasKey("VA_LAST_TYPE"));
    EXPECT_FALSE(engine().prefs().HasKey("VA_LAST_PATH"));
    EXPECT_TRUE(confirmed.empty());
    // The path is set only by a successful save, so a caller can tell from it that nothing was
    // stored.
    EXPECT_TRUE(recorder->LastSavedPath().empty());
    EXPECT_EQ(Logged(LogLevel::Warning, "VoiceAnimalRecorder: the voice for Dog was not saved."),
              1);
    size_t errors = 0;
    // Counts every error line, whatever its text, so a failure reported by two layers would show
    // up as 2.
    for (const LogLine& line : engine().log().Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1u) << "one failure, one error line";
    EXPECT_FALSE(engine().log().Contains("Saved compressed voice"));
}

TEST_F(RecorderTest, RecordWithoutAMicrophoneDeviceChangesNothing) {
    RecordWhole();
    ASSERT_NE(recorder->LastClip(), nullptr);
    // Record has to look for a device before it drops the old recording; in the other order a
    // missing microphone would cost the player a good take.
    mic->SetNone();
    recorder->Record();
    EXPECT_EQ(Logged(LogLevel::Error, "No microphone devices found."), 1);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_NE(recorder->LastClip(), nullptr) << "the fresh recording is kept";
    EXPECT_TRUE(agree->activeSelf());
    recorder->Confirm();
    EXPECT_EQ(confirmed.size(), 1u);
}

TEST_F(RecorderTest, RecordWithoutAMicrophoneServiceLogsTheSameError) {
    Start();  // a new engine: no microphone joined it
    // A recorder is made in the new engine, because the fixture's own was created in the earlier
    // one.
    auto& bare = engine().CreateObject("VoiceRecorder").AddComponent<VoiceAnimalRecorder>();
    bare.Record();
    EXPECT_EQ(Logged(LogLevel::Error, "No microphone devices found."), 1);
    EXPECT_FALSE(bare.IsRecording());
}

TEST_F(RecorderTest, AMicrophoneThatGivesNoClipLeavesTheRecorderIdle) {
    recorder->sampleRate = 0;  // refused by the microphone service
    recorder->Record();
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "returned no clip"));
    recorder->PlayPreview();
    // An open session would have given the "yet" wording, so this text shows that the failed start
    // left it closed.
    EXPECT_EQ(Logged(LogLevel::Warning, "Nothing to play. Record this animal first."), 1)
        << "the session did not open";
}

TEST_F(RecorderTest, DisablingMidRecordingProducesNothing) {
    FeedWav(Sine(16000, 4, 300, 0.5));
    // A complete recording comes first, so the checks below also prove that the older one does not
    // come back after the cancel.
    RecordWhole();
    recorder->Record();
    Frames(60);
    ASSERT_TRUE(recorder->IsRecording());
    recorder->SetEnabled(false);
    EXPECT_FALSE(recorder->IsRecording());
    EXPECT_FALSE(mic->isOpen());
    EXPECT_FALSE(agree->activeSelf());
    EXPECT_EQ(recorder->LastClip(), nullptr);
    // Four seconds, well past the moment when the cancelled recording would have stopped by
    // itself.
    Frames(240);
    EXPECT_EQ(recorder->LastClip(), nullptr) << "the cancelled stop never ran";

    recorder->SetEnabled(true);
    recorder->Confirm();
    EXPECT_EQ(Logged(LogLevel::Warning, "Nothing to confirm. Record this animal first."), 1);
    recorder->PlayPreview();
    EXPECT_EQ(Logged(LogLevel::Warning, "Nothing to play. Record this animal first."), 1)
        << "disabling closed the session";
    EXPECT_FALSE(std::filesystem::exists(VoicePath("dog_voice.adpcm")));
}

TEST_F(RecorderTest, ASecondRecordWhileRecordingIsIgnored) {
    recorder->Record();
    Frames(90);
    recorder->Record();
    // 90 + 100 frames are 3.17 seconds from the first Record but only 1.67 from the second, so a
    // restart would still be recording here.
    Frames(100);
    EXPECT_FALSE(recorder->IsRecording()) << "the first stop still ends it at three seconds";
    ASSERT_NE(recorder->LastClip(), nullptr);
    EXPECT_NEAR(recorder->LastClip()->samples(), 48000, 300);
}

TEST_F(RecorderTest, TheMeterFollowsTheLastWindowOfTheRecording) {
    // A second at half scale, then silence.
    std::vector<int16_t> feed(16000, 16384);
    FeedWav(feed);
    recorder->Record();
    EXPECT_EQ(recorder->Rms01(), 0);
    EXPECT_EQ(recorder->Db(), -80);
    Frames(30);
    // 16384 / 32768 = 0.5, and a constant signal has an RMS equal to its size. In decibels that is
    // 20 × log10(0.5) = -6.02.
    EXPECT_FLOAT_EQ(recorder->Rms01(), 0.5f);
    EXPECT_NEAR(recorder->Db(), -6.0206f, 1e-3);
    // Now 1.5 seconds in. The window of 1024 samples spans 64 ms, so it lies wholly in the silence
    // that began at one second.
    Frames(60);
    EXPECT_EQ(recorder->Rms01(), 0) << "only the last window counts";
    EXPECT_EQ(recorder->Db(), -80);
}

TEST_F(RecorderTest, TheMeterReadsAtItsIntervalOnly) {
    std::vector<int16_t> feed(16000 * 4);
    // The integer division gives 266 × 2 = 532 quiet samples, about two frames' worth; all later
    // ones are loud. The two readings are then 0.25 and 0.75.
    for (size_t i = 0; i < feed.size(); ++i) feed[i] = i < 16000 / 60 * 2 ? 8192 : 24576;
    FeedWav(feed);
    recorder->meterUpdateInterval = 1.0f;
    recorder->Record();
    Frames(1);
    // The first reading comes on the first frame and does not wait for the interval.
    EXPECT_FLOAT_EQ(recorder->Rms01(), 0.25f);
    Frames(30);
    EXPECT_FLOAT_EQ(recorder->Rms01(), 0.25f) << "no reading before the interval is over";
    // 71 frames in all, or 1.18 seconds: the second reading is due, and its window holds loud
    // samples only.
    Frames(40);
    EXPECT_FLOAT_EQ(recorder->Rms01(), 0.75f);
}

}  // namespace
}  // namespace farm::test
