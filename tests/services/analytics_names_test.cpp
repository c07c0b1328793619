/*
 * Pins down how LiteAnalytics turns free text into names for analytics. Token lower-cases the text
 * and joins its words with single underscores; the event and property builders are checked for the
 * same form plus a fallback name, a leading letter and a length limit. Trunc shortens text without
 * that rewriting. The functions are called without an object and the cases share no state, so
 * their order does not matter.
 */
#include <gtest/gtest.h>

#include "services/lite_analytics.h"

namespace farm::test {
namespace {

using A = LiteAnalytics;

TEST(AnalyticsNamesTest, TokensKeepLowerCaseLettersDigitsAndSingleUnderscores) {
    struct Case {
        const char* raw;
        int maxLen;
        const char* token;
    } cases[] = {
        {"  Panel Open! ", 24, "panel_open"},
        {"!!!", 24, ""},
        {"", 24, ""},
        {" \t\n ", 24, ""},
        {"a--b__c  d", 24, "a_b_c_d"},
        {"__edge__", 24, "edge"},
        {"step_HarvestingWheat_done", 24, "step_harvestingwheat_don"},
        {"Ферма", 24, ""},  // Cyrillic letters are other characters
        {"big Ферма barn", 24, "big_barn"},
        {"İstanbul", 24, "istanbul"},  // the dotted capital I lower-cases to i
        {"abcdef", 3, "abc"},
        {"ab cd", 3, "ab"},  // the cut lands on the "_", which is stripped
        {"x", 0, ""},
        {"Ab\xff"
         "c",
         24, "ab_c"},  // a stray byte is another character
    };
    // The raw text goes into the failure message because the cases share this one line.
    for (const Case& c : cases) EXPECT_EQ(A::Token(c.raw, c.maxLen), c.token) << c.raw;
}

TEST(AnalyticsNamesTest, EventNamesStartWithALetterAvoidReservedPrefixesAndFitForty) {
    EXPECT_EQ(A::BuildEventName("123 go"), "e_123_go");
    EXPECT_EQ(A::BuildEventName("!!!"), "event_unknown");
    EXPECT_EQ(A::BuildEventName("Scene Open"), "scene_open");
    EXPECT_EQ(A::BuildEventName("firebase_thing"), "e_firebase_thing");
    EXPECT_EQ(A::BuildEventName("GA_x"), "e_ga_x");
    EXPECT_EQ(A::BuildEventName("gallery"), "gallery");  // "ga" alone is not the prefix
    std::string longName(45, 'a');
    EXPECT_EQ(A::BuildEventName(longName), std::string(40, 'a'));
    // A prefixed 40-character token is cut back to 40.
    std::string digits = "1" + std::string(39, 'b');
    // The token is already 40 long; "e_" makes it 42, so the last two letters go and the prefix
    // stays.
    std::string built = A::BuildEventName(digits);
    EXPECT_EQ(built.size(), 40u);
    EXPECT_EQ(built.substr(0, 3), "e_1");
    // A prefix passed by the caller is treated like "firebase_": the name is kept, but behind
    // "e_".
    std::vector<std::string_view> custom{"cp_"};
    EXPECT_EQ(A::BuildEventName("cp_x", custom), "e_cp_x");
}

TEST(AnalyticsNamesTest, PropertyNamesStartWithALetterAndFitTwentyFour) {
    EXPECT_EQ(A::BuildPropertyName("Max CP"), "max_cp");
    EXPECT_EQ(A::BuildPropertyName(" "), "prop_unknown");
    EXPECT_EQ(A::BuildPropertyName("9lives"), "p_9lives");
    EXPECT_EQ(A::BuildPropertyName(std::string(30, 'z')), std::string(24, 'z'));
    // 24 characters become 26 with "p_" and are cut back to 24.
    EXPECT_EQ(A::BuildPropertyName("1" + std::string(23, 'z')).size(), 24u);
}

TEST(AnalyticsNamesTest, TruncCutsWholeCharacters) {
    EXPECT_EQ(A::Trunc("", 5), "");
    EXPECT_EQ(A::Trunc("short", 16), "short");
    EXPECT_EQ(A::Trunc("abcdefghijklmnopqrst", 16), "abcdefghijklmnop");
    EXPECT_EQ(A::Trunc("ФермаФерма", 3), "Фер");  // never half a character
}

}  // namespace
}  // namespace farm::test
