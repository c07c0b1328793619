/*
 * Checks that the headless system records every link it is asked to open, but logs one only while
 * a log is attached, and that its language can be changed later.
 */
#include <gtest/gtest.h>

#include "backends/headless/headless_system.h"

namespace farm::test {
namespace {

TEST(HeadlessSystem, OpenUrlRecordsAndLogsTheLinkOnlyWhileALogIsAttached) {
    Log log;
    log.SetEcho(false);
    log.StartCapture();
    HeadlessSystem system("es");
    EXPECT_EQ(system.SystemLanguage(), "es");
    system.AttachLog(&log);
    EXPECT_TRUE(system.OpenUrl("https://example.org/farm"));
    // With the log detached the second link still succeeds and is recorded, yet the log stays at
    // one line.
    system.AttachLog(nullptr);
    EXPECT_TRUE(system.OpenUrl("https://example.org/later"));
    EXPECT_EQ(system.openedUrls(),
              (std::vector<std::string>{"https://example.org/farm", "https://example.org/later"}));
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text, "HeadlessSystem: open URL https://example.org/farm");
    system.SetLanguage("pt");
    EXPECT_EQ(system.SystemLanguage(), "pt");
}

}  // namespace
}  // namespace farm::test
