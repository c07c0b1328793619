/*
 * Checks how a window's place and size are kept from one run to the next. A state is written as
 * JSON text and parsed back, and text that cannot be used is refused with a reason. Loading from a
 * folder gives the caller's fallback when the file is missing or damaged. Fitting is a separate
 * step that moves or shrinks a stored window to suit the screens present. The file tests share a
 * temporary folder and a captured log, whose warnings tell a missing file from a damaged one.
 */
#include "backends/sdl/window_state.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/temp_dir.h"

namespace farm::test {
namespace {

TEST(WindowStateFile, KeptStateReadsBackAsItWas) {
    // A negative y is a valid place and must survive. In the second case no place is written, so
    // parsing has to leave x and y at 0 for the states to compare equal.
    const WindowState cases[] = {
        {100, -40, 1600, 900, true, false},
        {0, 0, 1280, 720, false, true},  // never placed: centred, no place written
    };
    for (const WindowState& s : cases) {
        std::string problem;
        std::optional<WindowState> back = ParseWindowState(FormatWindowState(s), problem);
        ASSERT_TRUE(back) << problem;
        EXPECT_EQ(*back, s) << FormatWindowState(s);
    }
}

TEST(WindowStateFile, DamagedTextIsRefusedWithItsReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The two heights fail at different checks: 99999 is refused as a number by itself, while
    // 20000 passes that and is refused with the size as a whole. A place needs both halves, so an
    // x without a y is an error.
    const Case cases[] = {
        {"", "not a JSON object"},
        {"{\"width\": 800", "not a JSON object"},
        {"[1280, 720]", "not a JSON object"},
        {"{\"height\": 720}", "\"width\" is not a whole number"},
        {"{\"width\": \"1280\", \"height\": 720}", "\"width\" is not a whole number"},
        {"{\"width\": 1280.5, \"height\": 720}", "\"width\" is not a whole number"},
        {"{\"width\": 10, \"height\": 720}", "the size 10x720 is out of range"},
        {"{\"width\": 1280, \"height\": 99999}", "\"height\" is out of range"},
        {"{\"width\": 1280, \"height\": 20000}", "the size 1280x20000 is out of range"},
        {"{\"width\": 1280, \"height\": 720, \"x\": 5}", "\"y\" is not a whole number"},
        {"{\"width\": 1280, \"height\": 720, \"fullscreen\": 1}",
         "\"fullscreen\" is not true or false"},
    };
    for (const Case& c : cases) {
        // New for each case, so a reason left by the one before cannot pass for this one's.
        std::string problem;
        EXPECT_FALSE(ParseWindowState(c.text, problem)) << c.text;
        EXPECT_EQ(problem, c.reason) << c.text;
    }
}

TEST(WindowStateFit, AWindowLargerThanItsScreenShrinksAndStaysOnIt) {
    const DisplayArea laptop{0, 0, 1366, 738};
    // Starts at x 1366, exactly where the first screen ends.
    const DisplayArea right{1366, 0, 1920, 1050};
    struct Case {
        const char* what;
        WindowState stored;
        std::vector<DisplayArea> displays;
        WindowState expected;
    };
    // Moving back, traced: 900 + 1280 passes 1366, so x becomes 1366 - 1280 = 86, and 300 + 720
    // passes 738, so y becomes 18. On the second screen 1500 + 1700 = 3200 stays short of its
    // right edge at 3286, so nothing changes.
    const Case cases[] = {
        {"fits: unchanged",
         {50, 10, 1280, 720, true, false},
         {laptop},
         {50, 10, 1280, 720, true, false}},
        {"larger than the screen: its size, at its corner",
         {200, 100, 1920, 1080, true, true},
         {laptop},
         {0, 0, 1366, 738, true, true}},
        {"reaching past the right edge: moved back",
         {900, 300, 1280, 720, true, false},
         {laptop},
         {86, 18, 1280, 720, true, false}},
        {"on the second screen, whose size it keeps",
         {1500, 100, 1700, 900, true, false},
         {laptop, right},
         {1500, 100, 1700, 900, true, false}},
        {"its screen unplugged: the first one takes it",
         {1500, 100, 1800, 900, true, false},
         {laptop},
         {0, 0, 1366, 738, true, false}},
        {"never placed: only the size",
         {0, 0, 2560, 1440, false, false},
         {laptop},
         {0, 0, 1366, 738, false, false}},
        {"no screens known: as stored",
         {5, 5, 2560, 1440, true, false},
         {},
         {5, 5, 2560, 1440, true, false}},
        {"a screen of no size is passed over",
         {5, 5, 1280, 720, true, false},
         {{0, 0, 0, 0}, laptop},
         {5, 5, 1280, 720, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitToDisplays(c.stored, c.displays), c.expected) << c.what;
}

class WindowStateStore : public ::testing::Test {
  protected:
    WindowStateStore() {
        log.SetEcho(false);
        // Must come before the code under test logs, since Warnings() counts captured lines.
        log.StartCapture();
    }
    void Write(const std::string& text) {
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before a test loads it.
        std::ofstream(dir.path() / kWindowStateFile, std::ios::binary) << text;
    }
    int Warnings() const {
        int n = 0;
        for (const LogLine& l : log.Lines()) n += l.level == LogLevel::Warning;
        return n;
    }
    TempDir dir;
    Log log;
    const WindowState fallback{0, 0, 1280, 720, false, false};
};

TEST_F(WindowStateStore, NoFileIsTheDefaultWithoutAWord) {
    EXPECT_EQ(LoadWindowState(dir.path(), fallback, log), fallback);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(WindowStateStore, SavedStateIsReadAtTheNextStart) {
    const WindowState s{30, 60, 1000, 700, true, true};
    SaveWindowState(dir.path(), s, log);
    EXPECT_EQ(LoadWindowState(dir.path(), fallback, log), s);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(WindowStateStore, DamagedFileIsAWarningAndTheDefault) {
    Write("{\"width\": -3, \"height\": 720}");
    EXPECT_EQ(LoadWindowState(dir.path(), fallback, log), fallback);
    // An assertion that stops the test, because the next check reads the last log line and needs
    // one to exist.
    ASSERT_EQ(Warnings(), 1);
    EXPECT_NE(log.Lines().back().text.find("is damaged (the size -3x720 is out of range)"),
              std::string::npos)
        << log.Lines().back().text;
    // The next quit writes a good file over it.
    SaveWindowState(dir.path(), fallback, log);
    // The fallback differs from the saved state here, so the expected result can only have come
    // from the file.
    EXPECT_EQ(LoadWindowState(dir.path(), {1, 1, 640, 480, true, true}, log), fallback);
}

TEST_F(WindowStateStore, AFolderInItsPlaceIsAWarningAndTheDefault) {
    // A folder of that name can be neither read as a file nor replaced by one, which makes both
    // the load and the save fail.
    std::filesystem::create_directory(dir.path() / kWindowStateFile);
    EXPECT_EQ(LoadWindowState(dir.path(), fallback, log), fallback);
    EXPECT_EQ(Warnings(), 1);
    SaveWindowState(dir.path(), fallback, log);
    // The count runs over the whole test: one warning from the load and one from the save.
    EXPECT_EQ(Warnings(), 2) << "a save that cannot replace it says so";
}

}  // namespace
}  // namespace farm::test
