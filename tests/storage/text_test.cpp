// White space in the game's texts: every Unicode White_Space code point trims, nothing else does,
// and text that is not UTF-8 never trips the trimming.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/text.h"

namespace farm::test {
namespace {

using namespace std::string_literals;

TEST(TextTest, IsWhiteSpaceTakesExactlyTheUnicodeWhiteSpaceCodePoints) {
    const char32_t white[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,  0x1680,
                              0x2000, 0x2005, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (char32_t c : white) EXPECT_TRUE(IsWhiteSpace(c)) << std::hex << uint32_t(c);
    // Neighbours and look-alikes that are not white space: zero-width space and joiners, the
    // byte-order mark, the Mongolian vowel separator (no longer White_Space), NUL and DEL.
    const char32_t other[] = {0x00,   0x08,   0x0E,   0x1F,   0x21,   0x7F,    0x84,
                              0x86,   0x9F,   0xA1,   0x167F, 0x1681, 0x180E,  0x1FFF,
                              0x200B, 0x200C, 0x200D, 0x2027, 0x202A, 0x202E,  0x2030,
                              0x205E, 0x2060, 0x2FFF, 0x3001, 0xFEFF, 0x10FFFF};
    for (char32_t c : other) EXPECT_FALSE(IsWhiteSpace(c)) << std::hex << uint32_t(c);
}

TEST(TextTest, TrimRemovesEveryKindOfWhiteSpaceAtBothEnds) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"", ""},
        {"Rex", "Rex"},
        {"  Rex\t\r\n", "Rex"},
        {"\v\fRex\v\f", "Rex"},
        {"\u00A0Rex\u00A0", "Rex"},  // no-break space
        {"\u2003Rex\u2003", "Rex"},  // em space
        {"\u3000Rex\u3000", "Rex"},  // ideographic space
        {"\u0085\u1680Rex\u2028\u2029", "Rex"},
        {"\u202F\u205F\u2000Rex\u200A", "Rex"},
        {"\u3000 \u00A0\tRex \u2003", "Rex"},  // mixed runs
        {"Big \u00A0 Rex", "Big \u00A0 Rex"},  // inner white space stays
        {"\u3000", ""},
        {" \u00A0\u2003\u3000\t", ""},
        {"\u200BRex\u200B", "\u200BRex\u200B"},  // zero-width space is not white space
        {"\uFEFFRex", "\uFEFFRex"},
        {"Пёс\u3000", "Пёс"},
        {"\u3000犬", "犬"},
        {"Rex🐕 ", "Rex🐕"},
        // Not UTF-8: stray bytes are kept, and never read past the end.
        {"\xC2", "\xC2"},
        {" \xC2", "\xC2"},
        {"\xE3\x80", "\xE3\x80"},
        {" \xE3\x80", "\xE3\x80"},
        {"\x80\x80 ", "\x80\x80"},
        {"\xFF\u3000", "\xFF"},
        {"\xE3\x80\x80\x80", "\x80"},    // a space, then a stray continuation byte
        {"\xC0\xA0Rex", "\xC0\xA0Rex"},  // overlong form of a space is no space
        {"\xE0\x80\xA0Rex", "\xE0\x80\xA0Rex"},
        {"Rex\xF0\xE3\x80\x80", "Rex\xF0"},  // a cut-off sequence before a real space
        {"\0Rex\0"s, "\0Rex\0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Trim(c.in), c.out) << c.in;
        EXPECT_EQ(IsBlank(c.in), c.out.empty()) << c.in;
    }
}

TEST(TextTest, TrimViewPointsIntoTheGivenText) {
    const std::string text = "\u3000 Rex\u00A0";
    const std::string_view trimmed = TrimView(text);
    EXPECT_EQ(trimmed, "Rex");
    EXPECT_EQ(trimmed.data(), text.data() + 4);
}

}  // namespace
}  // namespace farm::test
