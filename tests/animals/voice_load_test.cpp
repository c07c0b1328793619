// File names, the last confirmed voice and loading voice files back into clips.
#include "animals/voice_file.h"
#include "tests/animals/recorder_fixture.h"

namespace farm::test {
namespace {

using Type = VoiceAnimalType;

// Every {animal} in the pattern is replaced, and a pattern of only whitespace falls back to the
// standard name. Without the placeholder, all animals share one file name. A value outside the
// enumeration is written as its number.
TEST_F(RecorderTest, FileNamesUseTheLowerCaseAnimalName) {
    struct Case {
        std::string pattern;
        Type type;
        std::string name;
    };
    const Case cases[] = {
        {"{animal}_voice.adpcm", Type::Dog, "dog_voice.adpcm"},
        {"{animal}_voice.adpcm", Type::Hedgehop, "hedgehop_voice.adpcm"},
        {"{animal}_voice.adpcm", Type::Elk, "elk_voice.adpcm"},
        {"", Type::Cat, "cat_voice.adpcm"},
        {" \t ", Type::Fox, "fox_voice.adpcm"},
        {"{animal}-{animal}.bin", Type::Cow, "cow-cow.bin"},
        {"voice.bin", Type::Pig, "voice.bin"},
        {"{animal}_voice.adpcm", static_cast<Type>(99), "99_voice.adpcm"},
    };
    for (const Case& c : cases) {
        recorder->saveFileNamePattern = c.pattern;
        EXPECT_EQ(recorder->GetVoiceFileNameFor(c.type), c.name) << "'" << c.pattern << "'";
    }
    // The loop leaves its last pattern behind, so this sets a known one before the full path is
    // checked.
    recorder->saveFileNamePattern = "{animal}_voice.adpcm";
    EXPECT_EQ(recorder->GetRuntimeVoicePathFor(Type::Wolf), VoicePath("wolf_voice.adpcm").string());
}

TEST_F(RecorderTest, LastConfirmedReadsTheThreeKeys) {
    // Both outputs start with values that a failure must overwrite: a refused call resets them to
    // Dog and an empty path.
    Type type = Type::Elk;
    std::string path = "x";
    EXPECT_FALSE(recorder->TryGetLastConfirmed(type, path));
    EXPECT_EQ(type, Type::Dog);
    EXPECT_TRUE(path.empty());

    recorder->animalType = Type::Sheep;
    // Confirm needs a recording first. It then writes the voice file and the keys that the next
    // call reads.
    RecordWhole();
    recorder->Confirm();
    ASSERT_TRUE(recorder->TryGetLastConfirmed(type, path));
    EXPECT_EQ(type, Type::Sheep);
    EXPECT_EQ(path, VoicePath("sheep_voice.adpcm").string());

    engine().prefs().SetString("VA_LAST_PATH", "");
    ASSERT_TRUE(recorder->TryGetLastConfirmed(type, path)) << "an empty path means the usual one";
    EXPECT_EQ(path, VoicePath("sheep_voice.adpcm").string());

    // Only the value 1 marks a stored voice; another non-zero number doesn't count as yes.
    engine().prefs().SetInt("VA_HAS_LAST", 2);
    EXPECT_FALSE(recorder->TryGetLastConfirmed(type, path));
    engine().prefs().SetInt("VA_HAS_LAST", 1);

    // A kind outside the enumeration (an edited save) is no last voice, whatever the path says.
    for (int stored : {15, -1, 1000}) {
        engine().prefs().SetInt("VA_LAST_TYPE", stored);
        EXPECT_FALSE(recorder->TryGetLastConfirmed(type, path)) << stored;
        EXPECT_EQ(type, Type::Dog) << stored;
        EXPECT_TRUE(path.empty()) << stored;
        EXPECT_EQ(Logged(LogLevel::Warning, "VoiceAnimalRecorder: the last confirmed kind " +
                                                std::to_string(stored) + " is not an animal kind."),
                  1);
    }
    // A valid kind is put back and shown to work, so the refusal below can only come from the
    // removed file.
    engine().prefs().SetInt("VA_LAST_TYPE", static_cast<int>(Type::Sheep));
    ASSERT_TRUE(recorder->TryGetLastConfirmed(type, path));

    std::filesystem::remove(VoicePath("sheep_voice.adpcm"));
    EXPECT_FALSE(recorder->TryGetLastConfirmed(type, path)) << "the file is gone";
}

TEST_F(RecorderTest, LastConfirmedRefusesAPathOutsideTheDataFolder) {
    engine().prefs().SetInt("VA_HAS_LAST", 1);
    // Linux systems commonly have this file, so the refusal has to come from where the path points
    // and not from a missing file.
    engine().prefs().SetString("VA_LAST_PATH", "/etc/hostname");
    Type type;
    std::string path;
    EXPECT_FALSE(recorder->TryGetLastConfirmed(type, path));
}

TEST_F(RecorderTest, AConfirmedVoiceLoadsBackAsSavedVoice) {
    FeedWav(Sine(16000, 4, 500, 0.6));
    RecordWhole();
    recorder->Confirm();
    // ADPCM is lossy, so the loaded clip is compared with a separate decoding of the saved bytes
    // and not with the sine that was fed in.
    const std::vector<uint8_t> file = recorder->LastCompressedBytes();
    int rate = 0;
    std::vector<int16_t> decoded;
    std::string error;
    ASSERT_TRUE(DecodeVoiceFile(file, rate, decoded, error)) << error;

    std::shared_ptr<AudioClip> clip;
    ASSERT_TRUE(recorder->TryLoadVoiceFromPath(recorder->LastSavedPath(), clip));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), "SavedVoice");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 16000);
    ASSERT_EQ(clip->samples(), static_cast<int>(decoded.size()));
    // Dividing a 16-bit value by 32768 is exact in a float, which allows a plain equality check.
    // The stride of 997 samples the whole clip without testing every value.
    for (size_t i = 0; i < decoded.size(); i += 997)
        EXPECT_EQ(clip->data()[i], decoded[i] / 32768.0f) << i;
}

TEST_F(RecorderTest, LoadingScalesBy32768) {
    const std::vector<int16_t> samples = {32767, -32768, 16384, 0, -1};
    const std::filesystem::path path = VoicePath("made.adpcm");
    WriteFileBytes(path, BuildVoiceFile(8000, samples, 256));
    std::shared_ptr<AudioClip> clip;
    ASSERT_TRUE(recorder->TryLoadVoiceFromPath(path.string(), clip));
    EXPECT_EQ(clip->frequency(), 8000);
    ASSERT_EQ(clip->samples(), 5);
    // Only the first sample is compared, as it is stored unchanged in the block's header while
    // later ones are approximated. 32767 comes back as about 0.99997.
    EXPECT_EQ(clip->data()[0], 32767.0f / 32768.0f) << "not 1: the writer's scale is 32767";
}

TEST_F(RecorderTest, MissingShortForeignAndAbsurdFilesDoNotLoad) {
    // Builds the 16-byte header: four magic bytes, then rate, sample count and block size as
    // little-endian 32-bit integers.
    auto header = [](const char* magic, int32_t rate, int32_t count, int32_t block) {
        std::vector<uint8_t> bytes(magic, magic + 4);
        // The cast to unsigned keeps the shift well defined for the negative cases, and 8 * b is
        // evaluated before the shift.
        for (int32_t v : {rate, count, block})
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(uint32_t(v) >> 8 * b));
        // One block of zeros follows, enough for the 100 samples most cases declare, so those are
        // refused for their header and not for lack of data.
        bytes.resize(bytes.size() + 256, 0);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The short case has 15 bytes, one less than the header. The last two have valid fields but
    // too many samples: 2,000,000,000 at 8000 Hz is about 69 hours, while 100,000,000 at 384000 Hz
    // is only some 260 seconds and fails on its count.
    const Case cases[] = {
        {"short", {'V', 'A', 'D', 'P', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"empty", {}},
        {"foreign", header("RIFF", 16000, 100, 256)},
        {"lower-case magic", header("vadp", 16000, 100, 256)},
        {"zero rate", header("VADP", 0, 100, 256)},
        {"negative rate", header("VADP", -16000, 100, 256)},
        {"zero samples", header("VADP", 16000, 0, 256)},
        {"negative samples", header("VADP", 16000, -5, 256)},
        {"days of samples", header("VADP", 8000, 2'000'000'000, 256)},
        {"more than a clip holds", header("VADP", 384000, 100'000'000, 256)},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = VoicePath("bad.adpcm");
        WriteFileBytes(path, c.bytes);
        // The clip starts out set, so the null check proves that a failed load clears the output
        // instead of leaving the old clip.
        auto clip = AudioClip::Create("old", 1, 1, 8000);
        EXPECT_FALSE(recorder->TryLoadVoiceFromPath(path.string(), clip)) << c.what;
        EXPECT_EQ(clip, nullptr) << c.what;
    }
    std::shared_ptr<AudioClip> clip;
    EXPECT_FALSE(recorder->TryLoadVoiceFromPath(VoicePath("none.adpcm").string(), clip));
    EXPECT_FALSE(recorder->TryLoadVoiceFromPath("", clip));
    EXPECT_EQ(clip, nullptr);
}

TEST_F(RecorderTest, ATruncatedFileLoadsWithSilenceAtTheEnd) {
    std::vector<int16_t> samples(2000, 12000);
    std::vector<uint8_t> file = BuildVoiceFile(16000, samples, 256);
    // This keeps the header, the whole first block and 10 bytes of the second. A mono block of 256
    // bytes has a 4-byte header with one sample and 252 bytes with two each, 505 in all, so index
    // 505 is the first sample of the second block.
    file.resize(16 + 256 + 10);
    const std::filesystem::path path = VoicePath("cut.adpcm");
    WriteFileBytes(path, file);
    std::shared_ptr<AudioClip> clip;
    ASSERT_TRUE(recorder->TryLoadVoiceFromPath(path.string(), clip));
    // The length comes from the count in the header, not from the data present. Samples whose
    // bytes were cut off stay at 0.
    ASSERT_EQ(clip->samples(), 2000);
    EXPECT_EQ(clip->data()[0], 12000 / 32768.0f);
    EXPECT_EQ(clip->data()[505], 12000 / 32768.0f) << "the second block's header survived";
    EXPECT_EQ(clip->data()[1999], 0.0f);
}

}  // namespace
}  // namespace farm::test
