// Saves on a disk that refuses writes: one error and one notice per run of failures, the values
// stay in memory, the file on disk keeps the last good state, and saving resumes once it can.
#include <sys/mount.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/storage.h"
#include "tests/storage/storage_fixture.h"

namespace farm::test {
namespace {

class WriteFailureTest : public StorageTest {
  protected:
    std::filesystem::path File() const { return dir_ / "prefs.json"; }
    std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
};

// Ways a folder refuses a save that work for root too (chmod does not stop root).
struct Obstacle {
    const char* name;
    std::function<void(const std::filesystem::path& file)> block;
    std::function<void(const std::filesystem::path& file)> clear;
};

// Each obstacle puts a directory where the save wants a plain file, so the save fails on the kind
// of entry it meets and not on permissions.
std::vector<Obstacle> Obstacles() {
    auto busyDir = [](const char* suffix) {
        // The returned lambda outlives this call. Copying the bare pointer is enough because the
        // suffixes passed in are string literals.
        return [suffix](const std::filesystem::path& file) {
            std::filesystem::path p = file;
            // += extends the file name itself, giving prefs.json.tmp beside prefs.json; / would
            // have made a path below it.
            p += suffix;
            // An earlier save may have left a plain file at this path, and create_directories
            // would fail on it.
            std::filesystem::remove_all(p);
            // The inner folder keeps the directory from being empty, so a simple remove of it
            // fails as well as a rename of a file onto it.
            std::filesystem::create_directories(p / "in");
        };
    };
    auto removeDir = [](const char* suffix) {
        return [suffix](const std::filesystem::path& file) {
            std::filesystem::path p = file;
            p += suffix;
            std::filesystem::remove_all(p);
        };
    };
    return {
        {"temporary file cannot be made", busyDir(".tmp"), removeDir(".tmp")},
        {"backup cannot be replaced", busyDir(".bak"), removeDir(".bak")},
    };
}

// Each obstacle goes through the whole cycle: a good save, a run of three failures, a restart,
// recovery, and a second run of failures.
TEST_F(WriteFailureTest, StoreFailuresAreReportedOncePerRunAndLoseNothing) {
    for (const Obstacle& obstacle : Obstacles()) {
        SCOPED_TRACE(obstacle.name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The log lives for the whole test while the folder is emptied per obstacle. The second
        // pass starts with the two errors of the first, so only differences from these counts can
        // be compared.
        const size_t errorsBefore = Count(LogLevel::Error);
        const size_t infosBefore = Count(LogLevel::Info);
        {
            // The inner scope destroys this store before the next one opens the same file. Its
            // 120.5 is the last good state that the failures below must not damage.
            PreferenceStore first(File(), log_);
            first.SetFloat("Money", 120.5f);
            ASSERT_TRUE(first.FlushAndWait());
        }
        PreferenceStore store(File(), log_);
        int notices = 0;
        std::string reason;
        Subscription sub = store.OnWriteFailed.Subscribe([&](const std::string& why) {
            ++notices;
            reason = why;
        });

        obstacle.block(File());
        // Wheat becomes 10, 11 and 12 with a failed flush after each. The three failures form one
        // run, so they give one error and one notice, and memory holds the newest value, 12.
        for (int i = 0; i < 3; ++i) {
            store.SetInt("Wheat", 10 + i);
            EXPECT_FALSE(store.FlushAndWait());
        }
        EXPECT_EQ(Count(LogLevel::Error) - errorsBefore, 1u);
        EXPECT_EQ(notices, 1);
        EXPECT_FALSE(reason.empty());
        EXPECT_TRUE(store.IsDirty());
        EXPECT_EQ(store.GetInt("Wheat"), 12);
        // What was saved before is still what a restart reads.
        {
            // Opened while the other store is still dirty and the obstacle still stands, so it can
            // only know what reached the disk. It shares the log, so it must add no error of its
            // own, or the later count of 2 would be off.
            PreferenceStore reopened(File(), log_);
            EXPECT_EQ(reopened.GetFloat("Money"), 120.5f);
            EXPECT_FALSE(reopened.HasKey("Wheat"));
        }

        obstacle.clear(File());
        // Nothing is set between clearing the obstacle and this flush: the value still pending
        // from the failed run has to be written without a new change.
        ASSERT_TRUE(store.FlushAndWait());
        // An ASSERT, so that the log is known to hold a line before back() is called on it.
        ASSERT_GT(Count(LogLevel::Info), infosBefore);
        // The recovery notice has to be the very last line, so nothing that logs may be put
        // between the flush and this check.
        EXPECT_NE(log_.Lines().back().text.find("works again"), std::string::npos);
        EXPECT_EQ(PreferenceStore(File(), log_).GetInt("Wheat"), 12);

        // A later failure is news again.
        obstacle.block(File());
        store.SetInt("Wheat", 99);
        EXPECT_FALSE(store.FlushAndWait());
        // One error for the run of three and one for this failure; the successful flush between
        // them ended the first run.
        EXPECT_EQ(Count(LogLevel::Error) - errorsBefore, 2u);
        EXPECT_EQ(notices, 2);
        obstacle.clear(File());
    }
}

// Differs from the preference store in the log: every failed write is an error there, since each
// carried its own data, while the notice still comes once per run.
TEST_F(WriteFailureTest, VoiceWriteFailuresLogEachAndNotifyOnce) {
    PrivateFiles files(dir_, log_);
    ASSERT_TRUE(files.WriteAllAtomic("Voices/cow.vadp", Bytes("old voice")));
    int notices = 0;
    Subscription sub = files.OnWriteFailed.Subscribe([&](const std::string&) { ++notices; });

    std::filesystem::create_directories(dir_ / "Voices" / "cow.vadp.tmp" / "in");
    EXPECT_FALSE(files.WriteAllAtomic("Voices/cow.vadp", Bytes("new voice 1")));
    EXPECT_FALSE(files.WriteAllAtomic("Voices/cow.vadp", Bytes("new voice 2")));
    EXPECT_EQ(Count(LogLevel::Error), 2u) << "each lost write is logged";
    EXPECT_EQ(notices, 1) << "the player is told once";
    std::vector<uint8_t> read;
    ASSERT_TRUE(files.ReadAll("Voices/cow.vadp", read));
    EXPECT_EQ(read, Bytes("old voice"));

    std::filesystem::remove_all(dir_ / "Voices" / "cow.vadp.tmp");
    // This success ends the run of failures, which is why the next failed write raises notices
    // from 1 to 2.
    ASSERT_TRUE(files.WriteAllAtomic("Voices/cow.vadp", Bytes("new voice 3")));
    std::filesystem::create_directories(dir_ / "Voices" / "cow.vadp.tmp" / "in");
    EXPECT_FALSE(files.WriteAllAtomic("Voices/cow.vadp", Bytes("new voice 4")));
    EXPECT_EQ(notices, 2);
}

// A real full disk: a tiny tmpfs, which needs the right to mount (root on CI).
class FullDiskTest : public WriteFailureTest {
  protected:
    void SetUp() override {
        mountPoint_ = dir_ / "small";
        std::filesystem::create_directories(mountPoint_);
        // The user check comes first, so mount is only tried as root. Root can be refused too, for
        // example in a container, and then the test is skipped instead of failed.
        if (geteuid() != 0 ||
            mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=64k,nr_inodes=64") != 0) {
            GTEST_SKIP() << "cannot mount a small file system here";
        }
        // Set only after a successful mount, because TearDown also runs after a skip.
        mounted_ = true;
    }
    void TearDown() override {
        // Runs before the fixture's destructor deletes the temporary folder, so the mount is gone
        // from it by then. MNT_DETACH detaches even if a file there is still open.
        if (mounted_) umount2(mountPoint_.c_str(), MNT_DETACH);
    }
    std::filesystem::path mountPoint_;
    bool mounted_ = false;
};

TEST_F(FullDiskTest, AFullDiskKeepsTheLastGoodSave) {
    const std::filesystem::path file = mountPoint_ / "prefs.json";
    {
        PreferenceStore store(file, log_);
        store.SetFloat("Money", 42.0f);
        ASSERT_TRUE(store.FlushAndWait());
    }
    PreferenceStore store(file, log_);
    int notices = 0;
    Subscription sub = store.OnWriteFailed.Subscribe([&](const std::string&) { ++notices; });
    // Values larger than the whole file system: the flush cannot fit.
    for (int i = 0; i < 40; ++i)
        store.SetString("Filler" + std::to_string(i), std::string(4096, 'x'));
    // The fillers alone take 40 × 4096 = 163,840 bytes, against 65,536 for the whole mount.
    EXPECT_FALSE(store.FlushAndWait());
    // A second attempt with the same data belongs to the same run, so the counts below stay at 1.
    EXPECT_FALSE(store.FlushAndWait());
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(Count(LogLevel::Error), 1u);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp")) << "no half file left behind";

    PreferenceStore reopened(file, log_);
    EXPECT_EQ(reopened.GetFloat("Money"), 42.0f);
    EXPECT_FALSE(reopened.HasKey("Filler0"));

    PrivateFiles files(mountPoint_, log_);
    // Round brackets matter here: they make 200,000 bytes of value 7, about three times the mount,
    // where braces would list two elements.
    EXPECT_FALSE(files.WriteAllAtomic("Voices/cow.vadp", std::vector<uint8_t>(200000, 7)));
    EXPECT_FALSE(files.Exists("Voices/cow.vadp"));
}

}  // namespace
}  // namespace farm::test
