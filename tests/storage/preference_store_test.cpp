// Typed values, persistence across instances and flush failures of the preference store.
#include <cmath>
#include <limits>

#include "platform/bit_cast.h"
#include "platform/json.h"
#include "platform/storage.h"
#include "tests/storage/storage_fixture.h"

namespace farm::test {
namespace {

// Values are set and read in memory, and FlushAndWait carries them to disk. A second
// PreferenceStore on the same path then loads the file, so checks made through it cover writing
// and reading together. The dirty flag links the two halves: a real change sets it, a successful
// flush clears it and a failed one leaves it set. Tests that block a flush put a file or folder
// where the store needs the opposite.
class PreferenceStoreTest : public StorageTest {
  protected:
    std::filesystem::path File() const { return dir_ / "prefs.json"; }
};

TEST_F(PreferenceStoreTest, MissingKeysGiveTheDefaults) {
    PreferenceStore store(File(), log_);
    EXPECT_EQ(store.GetInt("Money"), 0);
    EXPECT_EQ(store.GetInt("Money", 7), 7);
    EXPECT_EQ(store.GetFloat("Wheat", 1.5f), 1.5f);
    EXPECT_EQ(store.GetString("Name", "none"), "none");
    EXPECT_FALSE(store.HasKey("Money"));
    EXPECT_TRUE(store.Entries().empty());
    // Asking for an absent key is normal use, so it leaves no log line and adds no entry.
    EXPECT_TRUE(log_.Lines().empty());
}

// A key holds one value with one type, and reads do not convert: the int 5 read as a float gives
// the caller's default of -1.0, not 5.0. Each default differs from the stored value so that the
// two can be told apart.
TEST_F(PreferenceStoreTest, GetOfAnotherTypeGivesTheDefault) {
    PreferenceStore store(File(), log_);
    store.SetInt("K", 5);
    EXPECT_EQ(store.GetInt("K", -1), 5);
    EXPECT_EQ(store.GetFloat("K", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("K", "d"), "d");

    store.SetFloat("K", 2.5f);  // a Set replaces the type
    EXPECT_EQ(store.GetInt("K", -1), -1);
    EXPECT_EQ(store.GetFloat("K"), 2.5f);

    store.SetString("K", "x");
    EXPECT_EQ(store.GetFloat("K", -1.0f), -1.0f);
    EXPECT_EQ(store.GetString("K"), "x");
    EXPECT_TRUE(store.HasKey("K"));
    EXPECT_EQ(store.Entries().size(), 1u);
}

TEST_F(PreferenceStoreTest, AValueOfAnotherTypeWarnsOncePerKey) {
    PreferenceStore store(File(), log_);
    store.SetString("Money", "lots");
    store.SetFloat("Wheat", 3.5f);
    // Ten mismatched reads, five for each of two keys, must end in two warnings; otherwise a
    // per-frame read would flood the log.
    for (int frame = 0; frame < 5; ++frame) {  // read every frame, as a label would
        EXPECT_EQ(store.GetFloat("Money", 7.0f), 7.0f);
        EXPECT_EQ(store.GetInt("Wheat", 2), 2);
    }
    EXPECT_EQ(Count(LogLevel::Warning), 2u);
    EXPECT_TRUE(LoggedWarning("value of 'Money' is not a float"));
    EXPECT_TRUE(LoggedWarning("value of 'Wheat' is not an int"));
    EXPECT_EQ(store.GetString("Money"), "lots") << "the value itself is kept, not lost";
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    PreferenceStore store(File(), log_);
    store.SetInt("A", 1);
    store.SetString("B", "b");
    store.DeleteKey("A");
    EXPECT_FALSE(store.HasKey("A"));
    EXPECT_EQ(store.GetInt("A", 9), 9);
    EXPECT_TRUE(store.HasKey("B"));
    store.DeleteAll();
    EXPECT_FALSE(store.HasKey("B"));
    EXPECT_TRUE(store.Entries().empty());
}

TEST_F(PreferenceStoreTest, DirtyOnlyWhenSomethingChanged) {
    PreferenceStore store(File(), log_);
    EXPECT_FALSE(store.IsDirty());
    // Removing what is not there changes nothing, so it must not cause a write.
    store.DeleteKey("absent");
    store.DeleteAll();
    EXPECT_FALSE(store.IsDirty());

    // The key is new, so this is a change even though the value equals the default that GetFloat
    // would give.
    store.SetFloat("F", 0.0f);
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.FlushAndWait());
    EXPECT_FALSE(store.IsDirty());

    // Setting the value already held leaves the store clean, which spares callers that set the
    // same value repeatedly a needless write.
    store.SetFloat("F", 0.0f);
    EXPECT_FALSE(store.IsDirty());
    store.SetFloat("F", -0.0f);  // compared by bits: a different value
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.FlushAndWait());

    store.SetInt("F", 0);  // same number, other type
    EXPECT_TRUE(store.IsDirty());
}

TEST_F(PreferenceStoreTest, ValuesSurviveAFlushBitExactly) {
    // The values sit at the edges of the format: signed zero, the largest and smallest magnitudes,
    // a denormal, and infinities and NaN, for which JSON has no number.
    const float floats[] = {
        0.1f,
        -0.0f,
        1.0f / 3.0f,
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::min(),
        0x1.5c87fap-84f,  // its shortest text does not narrow back through double
        1e20f,
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN()};
    const int ints[] = {0, -1, 42, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()};
    // The explicit length of 10 keeps the zero byte and what follows it; built from the bare
    // literal, the string would end after "nul". The others cover the empty string, multi-byte
    // UTF-8 and characters that JSON must escape.
    const std::string strings[] = {"",
                                   "plain",
                                   "Привет, ферма",
                                   "\xF0\x9F\x90\x91 sheep",
                                   std::string("nul\0inside", 10),
                                   "quote\" backslash\\ newline\n tab\t",
                                   "/data/user/0/com.farm/files/Voices/dog_voice.adpcm"};
    {
        // This store is gone before the file is read again, so the values below can come from the
        // disk alone.
        PreferenceStore store(File(), log_);
        for (size_t i = 0; i < std::size(floats); ++i)
            store.SetFloat("F" + std::to_string(i), floats[i]);
        for (size_t i = 0; i < std::size(ints); ++i) store.SetInt("I" + std::to_string(i), ints[i]);
        for (size_t i = 0; i < std::size(strings); ++i) {
            store.SetString("S" + std::to_string(i), strings[i]);
        }
        ASSERT_TRUE(store.FlushAndWait());
    }
    PreferenceStore reread(File(), log_);
    for (size_t i = 0; i < std::size(floats); ++i) {
        const std::string key = "F" + std::to_string(i);
        ASSERT_TRUE(reread.HasKey(key));
        // Compared by bits because NaN is unequal to itself and -0.0 equals 0.0, so a plain
        // comparison would fail on the first and miss a lost sign on the second.
        EXPECT_EQ(BitCast<uint32_t>(reread.GetFloat(key, 99.0f)), BitCast<uint32_t>(floats[i]))
            << key;
    }
    for (size_t i = 0; i < std::size(ints); ++i) {
        // The default 99 is not among the tested ints, so a lost key cannot pass for a stored one.
        EXPECT_EQ(reread.GetInt("I" + std::to_string(i), 99), ints[i]);
    }
    for (size_t i = 0; i < std::size(strings); ++i) {
        EXPECT_EQ(reread.GetString("S" + std::to_string(i), "missing"), strings[i]);
    }
    // Loading is no change, even with values that need a special text form.
    EXPECT_FALSE(reread.IsDirty());
    EXPECT_EQ(Count(LogLevel::Error) + Count(LogLevel::Warning), 0u);
}

TEST_F(PreferenceStoreTest, FileIsOneJsonObjectOfTypedEntries) {
    PreferenceStore store(File(), log_);
    store.SetInt("KEY", 5);
    store.SetFloat("K2", 0.1f);
    store.SetString("K3", "x");
    ASSERT_TRUE(store.FlushAndWait());

    const std::string text = ReadText(File());
    Json root;
    ASSERT_TRUE(TryParseJson(text, root));
    // Comparing parsed values keeps the check independent of line breaks and spacing.
    EXPECT_EQ(root,
              Json::parse(R"({"K2": {"float": 0.1}, "K3": {"string": "x"}, "KEY": {"int": 5}})"));
    // The brace right after the digits rules out a longer text such as 0.10000000149, which is
    // what 0.1f looks like when widened to double.
    EXPECT_NE(text.find("0.1}"), std::string::npos)
        << "float written as its shortest text: " << text;
}

TEST_F(PreferenceStoreTest, FlushKeepsThePreviousFileAsBackup) {
    PreferenceStore store(File(), log_);
    store.SetInt("Money", 10);
    ASSERT_TRUE(store.FlushAndWait());
    // The first flush has no earlier file to keep, so no backup appears.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.json.bak"));
    const std::string first = ReadText(File());

    store.SetInt("Money", 20);
    ASSERT_TRUE(store.FlushAndWait());
    // The backup is the earlier file byte for byte, not a rewritten version of it.
    EXPECT_EQ(ReadText(dir_ / "prefs.json.bak"), first);
    EXPECT_EQ(PreferenceStore(File(), log_).GetInt("Money"), 20);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.json.tmp"));
}

TEST_F(PreferenceStoreTest, FlushWithoutChangesLeavesTheFileAlone) {
    PreferenceStore store(File(), log_);
    // With nothing dirty the flush reports success without touching the disk, so true does not
    // mean that a file exists.
    EXPECT_TRUE(store.FlushAndWait());
    EXPECT_FALSE(std::filesystem::exists(File()));
}

TEST_F(PreferenceStoreTest, InvalidUtf8IsStoredAsReplacementCharacters) {
    PreferenceStore store(File(), log_);
    store.SetString("VA_LAST_PATH", "bad\xFF\xC0 tail");
    EXPECT_TRUE(LoggedWarning("VA_LAST_PATH"));
    // The repair happens in SetString and not at the flush, so memory and file agree from the
    // start. Each of the two invalid bytes becomes one U+FFFD, which is three bytes in UTF-8, so 2
    // bytes turn into 6.
    EXPECT_EQ(store.GetString("VA_LAST_PATH"), "bad\xEF\xBF\xBD\xEF\xBF\xBD tail");
    ASSERT_TRUE(store.FlushAndWait());
    EXPECT_EQ(PreferenceStore(File(), log_).GetString("VA_LAST_PATH"),
              "bad\xEF\xBF\xBD\xEF\xBF\xBD tail");
}

TEST_F(PreferenceStoreTest, FlushFailsWhenTheFolderCannotExist) {
    // A plain file where the folder should be: blocks writes even for root, unlike chmod.
    WriteText(dir_ / "plain", "x");
    const std::filesystem::path file = dir_ / "plain" / "prefs.json";
    PreferenceStore store(file, log_);
    EXPECT_EQ(Count(LogLevel::Error), 0u) << "nothing to load is not an error";
    store.SetInt("Money", 3);

    EXPECT_FALSE(store.FlushAndWait());
    EXPECT_TRUE(LoggedError("flush of '" + file.string() + "' failed"));
    // Staying dirty is what lets a later flush try again; the value also stays readable in memory.
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("Money"), 3);
}

TEST_F(PreferenceStoreTest, FailedRenameKeepsTheOldFileAndTheNewValues) {
    PreferenceStore store(File(), log_);
    store.SetInt("Money", 1);
    ASSERT_TRUE(store.FlushAndWait());
    const std::string old = ReadText(File());

    // A non-empty folder where the backup goes makes the first rename fail.
    std::filesystem::create_directories(dir_ / "prefs.json.bak" / "in");
    store.SetInt("Money", 2);
    EXPECT_FALSE(store.FlushAndWait());
    EXPECT_TRUE(LoggedError("failed"));
    EXPECT_TRUE(store.IsDirty());
    EXPECT_EQ(store.GetInt("Money"), 2);
    // The backup is put in place before the main file is replaced, so a failure there leaves the
    // old version under its own name.
    EXPECT_EQ(ReadText(File()), old);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "prefs.json.tmp"));

    std::filesystem::remove_all(dir_ / "prefs.json.bak");
    // The retry needs no new Set, because the failed flush left the store dirty. It succeeds once
    // the obstacle is gone.
    EXPECT_TRUE(store.FlushAndWait());
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PreferenceStore(File(), log_).GetInt("Money"), 2);
}

}  // namespace
}  // namespace farm::test
