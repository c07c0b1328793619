#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "backends/local/json_lines_file.h"
#include "platform/json.h"
#include "tests/support/temp_dir.h"

namespace farm::test {
namespace {

std::vector<std::string> ReadAll(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(JsonLinesFileTest, EveryAcceptedLineArrivesInOrderAcrossThreads) {
    TempDir dir;
    auto path = dir.path() / "sub" / "lines.jsonl";
    {
        JsonLinesFile file(path);
        for (int i = 0; i < 500; ++i) ASSERT_TRUE(file.Append(std::to_string(i)));
        EXPECT_TRUE(file.Flush());
        EXPECT_EQ(ReadAll(path).size(), 500u);
        for (int i = 500; i < 1000; ++i) file.Append(std::to_string(i));
    }  // the destructor drains what is still queued
    std::vector<std::string> lines = ReadAll(path);
    ASSERT_EQ(lines.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(lines[i], std::to_string(i));
}

// A browser's console shows what goes to the file: each accepted line once, in order, and never
// a line the full backlog refused.
TEST(JsonLinesFileTest, TheEchoSeesEveryAcceptedLineAndNoRefusedOne) {
    TempDir dir;
    JsonLinesFile file(dir.path() / "lines.jsonl");
    std::vector<std::string> echoed;
    file.SetEcho([&](std::string_view line) { echoed.emplace_back(line); });
    // Without a pump nothing leaves the queue, so it fills up.
    size_t accepted = 0;
    for (size_t i = 0; i <= JsonLinesFile::kMaxBacklog; ++i)
        if (file.Append("line " + std::to_string(i))) ++accepted;
    EXPECT_EQ(accepted, JsonLinesFile::kMaxBacklog);
    ASSERT_EQ(echoed.size(), accepted);
    EXPECT_EQ(echoed.front(), "line 0");
    EXPECT_EQ(echoed.back(), "line " + std::to_string(JsonLinesFile::kMaxBacklog - 1));
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(ReadAll(file.file()), echoed);
}

// Quitting flushes every file: one with nothing new is left alone (no file made, no sync to wait
// for), and lines flushed in two halves arrive as a whole flush's do.
TEST(JsonLinesFileTest, AFlushWithNothingNewTouchesNoFileAndTwoHalvesFlushAsOne) {
    TempDir dir;
    auto path = dir.path() / "crash" / "reports.jsonl";
    JsonLinesFile file(path);
    EXPECT_TRUE(file.Flush());
    EXPECT_FALSE(std::filesystem::exists(path.parent_path()));
    file.Append("one");
    file.BeginFlush();
    EXPECT_TRUE(file.WaitFlushed());
    EXPECT_EQ(ReadAll(path), std::vector<std::string>{"one"});
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(ReadAll(path), std::vector<std::string>{"one"});
}

TEST(JsonLinesFileTest, AnUnwritableFolderKeepsTheLinesAndTellsOnce) {
    TempDir dir;
    auto blocker = dir.path() / "analytics";
    std::ofstream(blocker) << "a file where the folder should be";
    auto path = blocker / "events.jsonl";
    JsonLinesFile file(path);
    file.Append("one");
    EXPECT_FALSE(file.Flush());
    file.Append("two");
    EXPECT_FALSE(file.Flush());
    std::string problem = file.TakeProblem();
    EXPECT_NE(problem.find("cannot open"), std::string::npos);
    EXPECT_EQ(file.TakeProblem(), "");  // told once
    std::filesystem::remove(blocker);   // the folder can be made now
    EXPECT_TRUE(file.Flush());
    EXPECT_EQ(ReadAll(path), (std::vector<std::string>{"one", "two"}));
}

// A long run keeps the newest lines in the file and the ones before in "<file>.1": each within
// the limit, whole lines only, in order, and nothing else in the folder.
TEST(JsonLinesFileTest, AFullFileMovesAsideAndTheFolderStaysBounded) {
    TempDir dir;
    auto path = dir.path() / "events.jsonl";
    constexpr uint64_t kLimit = 100;
    std::vector<std::string> all;
    {
        JsonLinesFile file(path, kLimit);
        for (int i = 0; i < 400; ++i) {
            all.push_back("{\"n\":" + std::to_string(i) + "}");
            ASSERT_TRUE(file.Append(all.back()));
            if (i % 50 == 0) {
                ASSERT_TRUE(file.Flush());
            }
        }
        ASSERT_TRUE(file.Flush());
        EXPECT_EQ(file.previousFile(), dir.path() / "events.jsonl.1");
    }
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        ++entries;
        EXPECT_LE(std::filesystem::file_size(e.path()), kLimit) << e.path();
    }
    EXPECT_EQ(entries, 2);
    std::vector<std::string> kept = ReadAll(dir.path() / "events.jsonl.1");
    const std::vector<std::string> newest = ReadAll(path);
    kept.insert(kept.end(), newest.begin(), newest.end());
    ASSERT_GE(kept.size(), 2u);
    // The kept lines are the last ones written, without a gap.
    const std::vector<std::string> tail(all.end() - static_cast<long>(kept.size()), all.end());
    EXPECT_EQ(kept, tail);
}

// The size carries over a restart, and a line longer than the limit is written whole.
TEST(JsonLinesFileTest, RotationCountsWhatIsAlreadyThereAndKeepsLongLines) {
    TempDir dir;
    auto path = dir.path() / "reports.jsonl";
    std::ofstream(path) << std::string(90, 'x') << "\n";
    const std::string longLine(300, 'y');
    {
        JsonLinesFile file(path, 100);
        file.Append("short one");
        file.Append(longLine);
        file.Append("after");
        ASSERT_TRUE(file.Flush());
    }
    EXPECT_EQ(ReadAll(dir.path() / "reports.jsonl.1"), std::vector<std::string>{longLine});
    EXPECT_EQ(ReadAll(path), std::vector<std::string>{"after"});
}

// A run killed while writing leaves a line without its end: the next run's first line starts on
// a line of its own.
TEST(JsonLinesFileTest, ALineCutShortByAKillIsEndedBeforeTheNextOne) {
    TempDir dir;
    auto path = dir.path() / "events.jsonl";
    std::ofstream(path) << "{\"whole\":1}\n{\"cut\":";
    {
        JsonLinesFile file(path);
        file.Append("{\"next\":2}");
        ASSERT_TRUE(file.Flush());
    }
    EXPECT_EQ(ReadAll(path),
              (std::vector<std::string>{"{\"whole\":1}", "{\"cut\":", "{\"next\":2}"}));
}

TEST(JsonLinesFileTest, JsonStringsAreEscapedAndBrokenUtf8IsReplaced) {
    struct Case {
        std::string in;
        std::string out;
    } cases[] = {
        {"plain", "\"plain\""},
        {"q\"b\\", "\"q\\\"b\\\\\""},
        {"a\nb\x01", "\"a\\nb\\u0001\""},
        {"Ферма", "\"Ферма\""},
        {"x\xff"
         "y",
         "\"x\\ufffdy\""},
        {"\xc3", "\"\\ufffd\""},                        // a cut sequence
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // a surrogate
    };
    for (const Case& c : cases) {
        std::string out;
        AppendJsonString(out, c.in);
        EXPECT_EQ(out, c.out) << c.in;
    }
}

}  // namespace
}  // namespace farm::test
