#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "backends/local/json_lines_file.h"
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
