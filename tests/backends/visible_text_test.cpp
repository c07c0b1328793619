/*
 * Checks how a label's text is cut to its first characters, with known tags left out and not
 * counted, and that the length is counted the same way.
 */
#include "backends/sdl/visible_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace farm {
namespace {

struct Case {
    const char* text;
    int limit;
    const char* shown;
};

TEST(VisibleText, CutsAtCodePointsAndDropsTags) {
    const Case cases[] = {
        {"hello", 3, "hel"},
        {"hello", 0, ""},
        {"hello", INT_MAX, "hello"},
        {"привет", 2, "пр"},
        {"日本語", 1, "日"},
        {"<b>bold</b> text", 2, "bo"},
        {"<b>bold</b> text", 99, "bold text"},
        {"<color=#ff0000>red</color>!", 99, "red!"},
        {"x<size=40>y</size>z", 2, "xy"},
        {"<i>a</i>", 1, "a"},
        {"a < b", 99, "a < b"},
        {"<unknown>t", 3, "<un"},
        {"open <b", 99, "open <b"},
        {"", 5, ""},
    };
    // Starts filled and is reused by each case, so a call must replace the text and not append to
    // it.
    std::string out = "stale";
    for (const Case& c : cases) {
        VisibleText(c.text, c.limit, out);
        EXPECT_EQ(out, c.shown) << c.text << " / " << c.limit;
    }
}

TEST(VisibleText, LengthCountsWhatWouldBeShown) {
    EXPECT_EQ(VisibleLength("<b>ab</b>"), 2);
    // Twelve bytes in UTF-8 but six code points.
    EXPECT_EQ(VisibleLength("привет"), 6);
    EXPECT_EQ(VisibleLength("a < b"), 5);
    EXPECT_EQ(VisibleLength(""), 0);
}

}  // namespace
}  // namespace farm
