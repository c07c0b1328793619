// Whole-file reads and atomic writes in the private data folder.
#include "platform/storage.h"
#include "tests/storage/storage_fixture.h"

namespace farm::test {
namespace {

// Whole files are written, read and looked up through a PrivateFiles object whose root is the
// test's temporary folder. Paths may be relative to that root or absolute inside it, and one that
// leads outside is refused with an error. Results come back as a bool, with details in the shared
// log, while OnWritten tells listeners about completed writes. Several tests look at the disk
// directly, so that a check does not rest on the class it is testing.
class PrivateFilesTest : public StorageTest {
  protected:
    PrivateFilesTest() : files_(dir_, log_) {}
    PrivateFiles files_;
};

// The braces pick the vector's iterator-range constructor, since the iterators cannot convert to
// uint8_t elements.
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST_F(PrivateFilesTest, WriteCreatesFoldersAndReadsBack) {
    const auto path = files_.Root() / "Voices" / "dog_voice.adpcm";
    std::vector<uint8_t> bytes(70000);
    // Runs through all 256 byte values, wrapping modulo 256: index 0 gives 7, index 8 gives 255
    // and index 9 gives 30. Zero bytes and line ends are therefore covered too.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 31 + 7);

    ASSERT_TRUE(files_.WriteAllAtomic(path, bytes));
    EXPECT_TRUE(files_.Exists(path));
    std::vector<uint8_t> read;
    ASSERT_TRUE(files_.ReadAll(path, read));
    EXPECT_EQ(read, bytes);
    EXPECT_FALSE(std::filesystem::exists(files_.Root() / "Voices" / "dog_voice.adpcm.tmp"));
}

TEST_F(PrivateFilesTest, WriteReplacesTheWholeFile) {
    const auto path = files_.Root() / "cat_voice.adpcm";
    ASSERT_TRUE(files_.WriteAllAtomic(path, Bytes("a much longer first version")));
    // Shorter than the first version, so any leftover tail of the old content would show in the
    // read.
    ASSERT_TRUE(files_.WriteAllAtomic(path, Bytes("short")));
    std::vector<uint8_t> read;
    ASSERT_TRUE(files_.ReadAll(path, read));
    EXPECT_EQ(read, Bytes("short"));

    // An empty file is a valid result and reads as true. The buffer still holds "short" here, so
    // the read has to clear it.
    ASSERT_TRUE(files_.WriteAllAtomic(path, {}));
    ASSERT_TRUE(files_.ReadAll(path, read));
    EXPECT_TRUE(read.empty());
}

TEST_F(PrivateFilesTest, MissingFileReadsFalseWithoutALogLine) {
    // Filled beforehand to show that a failed read empties the buffer instead of leaving old data
    // for the caller.
    std::vector<uint8_t> read = Bytes("stale");
    EXPECT_FALSE(files_.ReadAll(files_.Root() / "Voices" / "none.adpcm", read));
    EXPECT_TRUE(read.empty());
    EXPECT_FALSE(files_.Exists(files_.Root() / "Voices" / "none.adpcm"));
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(PrivateFilesTest, FailedWriteReportsAndKeepsNothing) {
    // A plain file under the folder's name makes creating the folder fail, and it must survive the
    // attempt.
    WriteText(dir_ / "Voices", "a plain file, not a folder");
    const auto path = files_.Root() / "Voices" / "dog_voice.adpcm";
    EXPECT_FALSE(files_.WriteAllAtomic(path, Bytes("x")));
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "dog_voice.adpcm"));
    EXPECT_FALSE(files_.CreateDirectories(files_.Root() / "Voices" / "deeper"));
    EXPECT_EQ(ReadText(dir_ / "Voices"), "a plain file, not a folder");
}

TEST_F(PrivateFilesTest, OnWrittenNamesEachWholeFileWrittenAndNoFailedOne) {
    std::vector<std::filesystem::path> written;
    Subscription sub = files_.OnWritten.Subscribe([&](const std::filesystem::path& path) {
        written.push_back(path);
        // Reading inside the callback checks the order: the event has to come after the final name
        // holds the full content.
        EXPECT_EQ(ReadText(path), "whole") << "told before the file was in place";
    });
    ASSERT_TRUE(files_.WriteAllAtomic("Voices/dog_voice.adpcm", Bytes("whole")));
    ASSERT_EQ(written.size(), 1u);
    // The path was given relative to the root, but listeners receive the full one.
    EXPECT_EQ(written[0], files_.Root() / "Voices" / "dog_voice.adpcm");

    WriteText(dir_ / "Blocked", "a plain file, not a folder");
    EXPECT_FALSE(files_.WriteAllAtomic("Blocked/cat_voice.adpcm", Bytes("x")));
    EXPECT_FALSE(files_.WriteAllAtomic(files_.Root() / ".." / "escaped.adpcm", Bytes("x")));
    // Neither the write that failed on disk nor the refused path raised the event.
    EXPECT_EQ(written.size(), 1u);
}

TEST_F(PrivateFilesTest, FolderInPlaceOfAFileIsAReadError) {
    ASSERT_TRUE(files_.CreateDirectories(files_.Root() / "Voices" / "dog_voice.adpcm"));
    std::vector<uint8_t> read;
    EXPECT_FALSE(files_.ReadAll(files_.Root() / "Voices" / "dog_voice.adpcm", read));
    // Unlike a missing file, which is silent, something unreadable at the path is logged.
    EXPECT_TRUE(log_.Contains(LogLevel::Error, "dog_voice.adpcm"));
}

TEST_F(PrivateFilesTest, PathsOutsideTheRootAreRefused) {
    // The first three lead to the same place beside the root: by a direct step up, by a climb
    // through a subfolder, and as an absolute path.
    const std::filesystem::path outside[] = {
        files_.Root() / ".." / "escaped.adpcm",
        files_.Root() / "Voices" / ".." / ".." / "escaped.adpcm",
        files_.Root().parent_path() / "escaped.adpcm",
        "/etc/passwd",
    };
    for (const auto& path : outside) {
        std::vector<uint8_t> read;
        EXPECT_FALSE(files_.WriteAllAtomic(path, Bytes("x"))) << path;
        EXPECT_FALSE(files_.ReadAll(path, read)) << path;
        // A refused path reads as absent, whatever is really there.
        EXPECT_FALSE(files_.Exists(path)) << path;
        EXPECT_TRUE(log_.Contains(LogLevel::Error, "refused '" + path.string() + "'")) << path;
    }
    EXPECT_FALSE(std::filesystem::exists(dir_.parent_path() / "escaped.adpcm"));
}

TEST_F(PrivateFilesTest, RelativePathsResolveInsideTheRoot) {
    // Dots alone are no reason to refuse: this resolves to Voices/fox_voice.adpcm, which is still
    // inside the root.
    ASSERT_TRUE(files_.WriteAllAtomic("Voices/../Voices/fox_voice.adpcm", Bytes("fox")));
    EXPECT_EQ(ReadText(dir_ / "Voices" / "fox_voice.adpcm"), "fox");
    EXPECT_TRUE(files_.Exists(files_.Root() / "Voices" / "fox_voice.adpcm"));
}

}  // namespace
}  // namespace farm::test
