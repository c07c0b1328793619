// Loading a preference file that is missing, torn, foreign or partly malformed.
#include <cmath>

#include "platform/storage.h"
#include "tests/storage/storage_fixture.h"

namespace farm::test {
namespace {

// Damaged or misplaced files are put on disk first, and a PreferenceStore is then built over them.
// The constructor does the loading, so the log, the entries, the dirty flag and the kept-aside
// copies can be checked straight after it. A broken file is renamed to a numbered copy, its whole
// entries are laid over those of the backup, and the next flush writes the merged result. A second
// store opened on the same path shows what reached the disk. All stores of a test share one log,
// so error counts cover everything done so far.
class PreferenceRecoveryTest : public StorageTest {
  protected:
    std::filesystem::path File() const { return dir_ / "prefs.json"; }
    std::filesystem::path Backup() const { return dir_ / "prefs.json.bak"; }
    std::filesystem::path Aside(int n) const {
        return dir_ / ("prefs.json.corrupt-" + std::to_string(n));
    }

    // Two flushes: the backup holds Money = 1, the file Money = 2.
    void WriteTwoGenerations() {
        // The first flush finds no file to turn into a backup; the second one moves the Money = 1
        // version there.
        PreferenceStore store(File(), log_);
        store.SetInt("Money", 1);
        // The first version has to reach the disk before the next change, or there would be no
        // older version to back up.
        ASSERT_TRUE(store.FlushAndWait());
        store.SetInt("Money", 2);
        // Name is set in the second version alone, so finding it after a load proves that an entry
        // came from the main file and not from the backup.
        store.SetString("Name", "Dog");
        ASSERT_TRUE(store.FlushAndWait());
    }
};

// The defaults describe a file with nothing to rescue: Money = 1 from the backup and no Name. Rows
// leave them out in that case.
struct BrokenFile {
    // Becomes the end of the gtest test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    // Makes the broken bytes from the good file's text.
    std::string (*make)(const std::string& good);
    // What loads: the backup's Money = 1, or the newer entries of the broken file that still read
    // whole (the store writes one entry a line).
    int money = 1;
    bool hasName = false;
};

class BrokenFileTest : public PreferenceRecoveryTest,
                       public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenFileTest, IsKeptAsideAndTheBackupLoadsUnderItsWholeEntries) {
    WriteTwoGenerations();
    // The damage is derived from what the store really wrote, so the cases follow its text format
    // instead of a copy of it.
    const std::string bytes = GetParam().make(ReadText(File()));
    WriteText(File(), bytes);

    PreferenceStore store(File(), log_);
    EXPECT_TRUE(LoggedError("'" + File().string() + "' is corrupt"));
    EXPECT_EQ(store.GetInt("Money"), GetParam().money);
    EXPECT_EQ(store.HasKey("Name"), GetParam().hasName);
    if (GetParam().hasName) {
        EXPECT_EQ(store.GetString("Name"), "Dog");
    }
    EXPECT_TRUE(store.IsDirty()) << "the next flush restores the main file";
    ASSERT_TRUE(std::filesystem::exists(Aside(1)));
    // The copy must match byte for byte, including zero bytes and invalid UTF-8.
    EXPECT_EQ(ReadText(Aside(1)), bytes);
    // The broken file was moved, not copied, so the main path stays empty until the flush below.
    EXPECT_FALSE(std::filesystem::exists(File()));

    ASSERT_TRUE(store.FlushAndWait());
    // A fresh store sees the merged state, which shows that the rescued entries were written and
    // not merely held in memory.
    EXPECT_EQ(PreferenceStore(File(), log_).GetInt("Money"), GetParam().money);
    EXPECT_EQ(ReadText(Aside(1)), bytes);
}

// Gives the lambdas below a std::string result. One returning a bare literal would have the type
// const char* and would not convert to the function pointer in BrokenFile.
std::string Constant(const char* text) {
    return text;
}

// The rows bare_value, two_types and unknown_type are valid JSON, yet they count as corrupt
// because an entry must be an object with one known type name.
INSTANTIATE_TEST_SUITE_P(
    Contents, BrokenFileTest,
    ::testing::Values(
        // Cut after the Money line: that line is whole, the Name line is gone.
        BrokenFile{"torn",
                   [](const std::string& good) { return good.substr(0, good.find("\"Name")); }, 2,
                   false},
        BrokenFile{"torn_inside_a_value",
                   [](const std::string& good) { return good.substr(0, good.find("Dog")); }, 2,
                   false},
        BrokenFile{"cut_before_end",
                   [](const std::string& good) { return good.substr(0, good.size() - 3); }, 2,
                   true},
        BrokenFile{"one_line_damaged",
                   [](const std::string& good) {
                       std::string bad = good;
                       // Drops the closing brace, turning the 9 characters {"int":2} into 8. The
                       // Money line no longer reads whole and falls back to the backup's 1, while
                       // the untouched Name line is kept. If the store wrote other spacing, find
                       // would return npos and replace would throw.
                       bad.replace(bad.find("{\"int\":2}"), 9, "{\"int\":2");
                       return bad;
                   },
                   1, true},
        BrokenFile{"empty", [](const std::string&) { return std::string(); }},
        BrokenFile{"garbage",
                   [](const std::string&) { return std::string("\x00\xFF\xFE{\x01\x80junk", 10); }},
        BrokenFile{"array", [](const std::string&) { return Constant("[1, 2, 3]"); }},
        BrokenFile{"string", [](const std::string&) { return Constant("\"prefs\""); }},
        BrokenFile{"bare_value", [](const std::string&) { return Constant(R"({"Money": 5})"); }},
        BrokenFile{
            "two_types",
            [](const std::string&) { return Constant(R"({"Money": {"int": 5, "float": 1.0}})"); }},
        BrokenFile{"unknown_type",
                   [](const std::string&) { return Constant(R"({"Money": {"double": 5}})"); }},
        BrokenFile{"trailing_junk", [](const std::string& good) { return good + "x"; }, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferenceRecoveryTest, TornFileWithoutBackupStartsFromDefaults) {
    {
        // One flush makes no backup, and the scope ends this store before its file is damaged.
        PreferenceStore store(File(), log_);
        store.SetInt("Money", 5);
        ASSERT_TRUE(store.FlushAndWait());
    }
    const std::string full = ReadText(File());
    // Half of a file with a single entry ends before that entry is complete, so nothing can be
    // rescued.
    const std::string torn = full.substr(0, full.size() / 2);
    WriteText(File(), torn);

    PreferenceStore store(File(), log_);
    EXPECT_TRUE(LoggedError(File().string()));
    EXPECT_TRUE(LoggedWarning("starting from defaults"));
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(ReadText(Aside(1)), torn);
}

// With no good copy at all, what reads whole is all there is; it is kept, and said so.
TEST_F(PreferenceRecoveryTest, DamagedFileWithoutBackupKeepsItsWholeEntries) {
    // Money and Name read whole. Wheat has a control byte and no closing brace, Cut stops inside
    // its type name, and Bad is well formed but holds text that is no float, so it is warned about
    // by key. That leaves 2 entries.
    WriteText(File(),
              "{\n\"Money\": {\"int\":7},\n\"Wheat\": {\"int\":3\x01,\n"
              "\"Name\": {\"string\":\"Cow\"},\n\"Bad\": {\"float\":\"x\"},\n\"Cut\": {\"str");
    PreferenceStore store(File(), log_);
    EXPECT_EQ(store.GetInt("Money"), 7);
    EXPECT_EQ(store.GetString("Name"), "Cow");
    EXPECT_EQ(store.Entries().size(), 2u);
    EXPECT_TRUE(LoggedError("is corrupt"));
    EXPECT_TRUE(LoggedWarning("kept 2 entries"));
    EXPECT_TRUE(LoggedWarning("'Bad'"));
    EXPECT_FALSE(LoggedWarning("starting from defaults"));
    EXPECT_TRUE(store.IsDirty());
    ASSERT_TRUE(store.FlushAndWait());
    EXPECT_EQ(PreferenceStore(File(), log_).Entries(), store.Entries());
}

// The first load moves its file to number 1; the second finds that name taken and uses number 2.
TEST_F(PreferenceRecoveryTest, EarlierBrokenCopiesAreNotOverwritten) {
    WriteText(File(), "first");
    { PreferenceStore store(File(), log_); }
    WriteText(File(), "second");
    { PreferenceStore store(File(), log_); }
    EXPECT_EQ(ReadText(Aside(1)), "first");
    EXPECT_EQ(ReadText(Aside(2)), "second");
}

TEST_F(PreferenceRecoveryTest, BrokenBackupIsKeptAsideToo) {
    WriteText(File(), "{");
    WriteText(Backup(), "also broken");
    PreferenceStore store(File(), log_);
    EXPECT_TRUE(store.Entries().empty());
    EXPECT_EQ(ReadText(Aside(1)), "{");
    // The backup's copy is numbered from its own file name, so it cannot collide with the copy of
    // the main file.
    EXPECT_EQ(ReadText(dir_ / "prefs.json.bak.corrupt-1"), "also broken");
    EXPECT_TRUE(LoggedError(Backup().string()));
}

TEST_F(PreferenceRecoveryTest, MissingFileFallsBackToTheBackup) {
    // A save never leaves the file missing; a file removed by hand (or by an older version of
    // the game killed mid-save) is stood in for by the backup.
    WriteTwoGenerations();
    std::filesystem::remove(File());
    PreferenceStore store(File(), log_);
    EXPECT_EQ(store.GetInt("Money"), 1);
    EXPECT_TRUE(LoggedWarning("missing"));
    EXPECT_EQ(Count(LogLevel::Error), 0u);
}

TEST_F(PreferenceRecoveryTest, LeftoverTemporaryFileIsIgnored) {
    WriteTwoGenerations();
    // If the loader looked at this file, 99 or a corruption error would show up below.
    WriteText(dir_ / "prefs.json.tmp", R"({"Money": {"int": 99)");
    EXPECT_EQ(PreferenceStore(File(), log_).GetInt("Money"), 2);
    EXPECT_EQ(Count(LogLevel::Error), 0u);
}

TEST_F(PreferenceRecoveryTest, MalformedEntriesAreSkippedWithAWarning) {
    // Each entry has a valid shape, so a bad value costs just that entry and not the file. F shows
    // that a whole number is accepted as a float, and Nan that this text is too. IntRange is above
    // the int maximum of 2147483647, and 1e300 is far beyond the float range.
    WriteText(File(), R"({
        "Good": {"int": 5},
        "F": {"float": 2},
        "Nan": {"float": "NaN"},
        "IntText": {"int": "5"},
        "IntFraction": {"int": 1.5},
        "IntRange": {"int": 3000000000},
        "FloatText": {"float": "abc"},
        "FloatRange": {"float": 1e300},
        "StringNumber": {"string": 5},
        "Null": {"int": null}
    })");
    PreferenceStore store(File(), log_);
    EXPECT_EQ(store.GetInt("Good"), 5);
    EXPECT_EQ(store.GetFloat("F"), 2.0f);
    EXPECT_TRUE(std::isnan(store.GetFloat("Nan")));
    EXPECT_EQ(store.Entries().size(), 3u);
    for (const char* key : {"IntText", "IntFraction", "IntRange", "FloatText", "FloatRange",
                            "StringNumber", "Null"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_TRUE(LoggedWarning(std::string("'") + key + "'")) << key;
    }
    EXPECT_EQ(Count(LogLevel::Error), 0u);
    EXPECT_FALSE(std::filesystem::exists(Aside(1)));
    // Skipping entries does not count as a change, so the file keeps its bad entries until
    // something else makes the store dirty.
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(PreferenceRecoveryTest, FolderInPlaceOfTheFileIsKeptAside) {
    std::filesystem::create_directories(File() / "inner");
    PreferenceStore store(File(), log_);
    EXPECT_TRUE(LoggedError(File().string()));
    // The folder is moved with its contents, which frees the path for the flush below.
    EXPECT_TRUE(std::filesystem::is_directory(Aside(1) / "inner"));
    store.SetInt("Money", 4);
    EXPECT_TRUE(store.FlushAndWait());
    EXPECT_EQ(PreferenceStore(File(), log_).GetInt("Money"), 4);
}

}  // namespace
}  // namespace farm::test
