// The file replacement that keeps a backup, step by step: killed or failing at any step, the
// file is there and holds a whole version; a completed one leaves the old version as the backup.
#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "engine/atomic_file.h"
#include "platform/storage.h"
#include "tests/storage/storage_fixture.h"

namespace farm::test {
namespace {

using file_io::ReplaceStep;

constexpr ReplaceStep kSteps[] = {ReplaceStep::WriteTemp, ReplaceStep::LinkBackup,
                                  ReplaceStep::PlaceBackup, ReplaceStep::ReplaceFile,
                                  ReplaceStep::SyncFolder};

class ReplaceStepsTest : public StorageTest {
  protected:
    ReplaceStepsTest() : files_(dir_ / "prefs.json", dir_ / "prefs.json.bak") {}

    // Two saves through the store: the backup holds Money = 1, the file Money = 2.
    void TwoSaves() {
        PreferenceStore store(files_.file, log_);
        store.SetInt("Money", 1);
        ASSERT_TRUE(store.FlushAndWait());
        store.SetInt("Money", 2);
        ASSERT_TRUE(store.FlushAndWait());
    }
    // A third version, in the store's own format: Money = 3.
    static std::string Third() { return "{\n\"Money\": {\"int\": 3}\n}\n"; }
    bool Replace(const std::string& text, const file_io::ReplaceFault& fault, std::string& error) {
        bool good = true;
        const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                             text.size());
        return file_io::ReplaceKeepingBackup(files_, bytes, good, error, fault);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    file_io::BackedUpFile files_;
};

TEST_F(ReplaceStepsTest, KilledAtAnyStepTheFileIsThereAndTheNextSaveTidiesUp) {
    for (ReplaceStep stop : kSteps) {
        SCOPED_TRACE(static_cast<int>(stop));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        TwoSaves();
        std::string error;
        // The seam watches the file at every step it passes, before stopping at `stop`.
        EXPECT_FALSE(Replace(
            Third(),
            [&](ReplaceStep step) {
                EXPECT_TRUE(std::filesystem::is_regular_file(files_.file))
                    << "before step " << static_cast<int>(step);
                return step == stop ? file_io::kStopHere : 0;
            },
            error));

        // A restart reads the file itself, the old version or the new one, never the backup.
        const size_t warningsBefore = Count(LogLevel::Warning);
        PreferenceStore store(files_.file, log_);
        EXPECT_EQ(Count(LogLevel::Warning), warningsBefore) << log_.Lines().back().text;
        EXPECT_EQ(Count(LogLevel::Error), 0u);
        const int money = store.GetInt("Money");
        EXPECT_EQ(money, stop == ReplaceStep::SyncFolder ? 3 : 2);

        // The next save puts the loaded version in the backup and leaves no spare names.
        store.SetInt("Money", 4);
        ASSERT_TRUE(store.FlushAndWait());
        EXPECT_EQ(PreferenceStore(files_.file, log_).GetInt("Money"), 4);
        EXPECT_EQ(PreferenceStore(files_.backup, log_).GetInt("Money"), money);
        const std::vector<std::string> tidy{"prefs.json", "prefs.json.bak"};
        EXPECT_EQ(Names(), tidy);
    }
}

TEST_F(ReplaceStepsTest, AFailedStepKeepsTheOldFileAndLeavesNoTemporaryName) {
    for (ReplaceStep failing : kSteps) {
        SCOPED_TRACE(static_cast<int>(failing));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        TwoSaves();
        std::string error;
        EXPECT_FALSE(Replace(
            Third(), [&](ReplaceStep step) { return step == failing ? EIO : 0; }, error));
        EXPECT_NE(error.find(std::generic_category().message(EIO)), std::string::npos) << error;
        // Only a failed fsync of the folder comes after the new version took the file's name.
        EXPECT_EQ(PreferenceStore(files_.file, log_).GetInt("Money"),
                  failing == ReplaceStep::SyncFolder ? 3 : 2);
        for (const std::string& name : Names())
            EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

TEST_F(ReplaceStepsTest, WithoutHardLinksTheBackupIsACopy) {
    for (int noLinks : {EPERM, EOPNOTSUPP, EXDEV}) {
        SCOPED_TRACE(noLinks);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        TwoSaves();
        const std::string old = ReadText(files_.file);
        std::string error;
        ASSERT_TRUE(Replace(
            Third(),
            [&](ReplaceStep step) { return step == ReplaceStep::LinkBackup ? noLinks : 0; }, error))
            << error;
        EXPECT_EQ(ReadText(files_.backup), old);
        EXPECT_EQ(PreferenceStore(files_.file, log_).GetInt("Money"), 3);
        const std::vector<std::string> tidy{"prefs.json", "prefs.json.bak"};
        EXPECT_EQ(Names(), tidy);
    }
}

TEST_F(ReplaceStepsTest, AFileThatIsNotGoodIsNotMadeTheBackup) {
    WriteText(files_.file, "not ours");
    WriteText(files_.backup, R"({"Money": {"int": 1}})");
    const std::string text = Third();
    bool good = false;
    std::string error;
    ASSERT_TRUE(file_io::ReplaceKeepingBackup(
        files_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, good, error));
    EXPECT_TRUE(good);
    EXPECT_EQ(ReadText(files_.file), text);
    EXPECT_EQ(PreferenceStore(files_.backup, log_).GetInt("Money"), 1);
}

}  // namespace
}  // namespace farm::test
