// Rich text: the runs a label's text is drawn as, and the characters a typing effect counts, come
// from one reading of the tags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rich_text.h"

namespace farm {
namespace {

// A run written as its flags and text: "bu:ab" is bold and underlined "ab"; "-:x" is plain.
std::string Describe(const TextRun& r) {
    // Flags are added in the fixed order b, i, u, s, c, z, whatever the order of the tags, so
    // <i><b> is described as "bi".
    std::string flags;
    if (r.style.bold) flags += 'b';
    if (r.style.italic) flags += 'i';
    if (r.style.underline) flags += 'u';
    if (r.style.strikethrough) flags += 's';
    if (r.style.hasColor) flags += 'c';
    if (r.style.sizeScale != 1) flags += 'z';
    if (flags.empty()) flags = "-";
    return flags + ":" + r.text;
}

std::vector<std::string> Runs(std::string_view text) {
    std::vector<TextRun> runs;
    // 40 is the label's own font size, against which absolute and relative size tags are turned
    // into a scale.
    ParseRichText(text, 40, runs);
    std::vector<std::string> out;
    for (const TextRun& r : runs) out.push_back(Describe(r));
    return out;
}

struct RunCase {
    const char* text;
    std::vector<std::string> runs;
};

TEST(RichText, TagsBecomeStyledRunsAndEverythingElseShowsAsWritten) {
    // Three outcomes are kept apart here. A known tag disappears and styles what follows, a known
    // tag with an unusable value such as <color=nonsense> disappears without effect, and something
    // that is no known tag stays in the text as written.
    const RunCase cases[] = {
        {"", {}},
        {"plain", {"-:plain"}},
        {"<u>ab</u>", {"u:ab"}},
        {"<b>Sale</b> now", {"b:Sale", "-: now"}},
        {"<i><b>ab</b></i>c", {"bi:ab", "-:c"}},
        {"<B>caps</B>", {"b:caps"}},
        {"<s>old</s><color=#ff0000>new</color>", {"s:old", "c:new"}},
        {"<#fff>x</color>y", {"c:x", "-:y"}},
        {"<size=120%>Big</size> deal", {"z:Big", "-: deal"}},
        // A closing tag undoes its own kind only, even out of nesting order.
        {"<b>a<i>b</b>c</i>d", {"b:a", "bi:b", "i:c", "-:d"}},
        {"</b>x", {"-:x"}},
        {"a < b", {"-:a < b"}},
        {"<unknown>x", {"-:<unknown>x"}},
        {"<b>unclosed", {"b:unclosed"}},
        {"open <b", {"-:open <b"}},
        {"<<b>>", {"-:<", "b:>"}},
        {"1<br>2", {"-:1\n2"}},
        {"<sprite=3> x", {"-:\xEF\xBF\xBC x"}},
        {"<noparse><b></noparse>", {"-:<b>"}},
        {"<uppercase>abc</uppercase>d", {"-:ABCd"}},
        {"<color=\"red\">a</color>", {"c:a"}},
        {"<color=nonsense>a</color>", {"-:a"}},
        {"<align=right><mark=#ff0>hi</mark>", {"-:hi"}},
        {"Привет <b>мир</b>", {"-:Привет ", "b:мир"}},
    };
    for (const RunCase& c : cases) {
        EXPECT_EQ(Runs(c.text), c.runs) << c.text;
        // The same text is parsed for drawing and counted on its own, and the two totals must
        // agree. If they did not, a typing effect would stop early or run past the end of the
        // drawn text.
        int characters = 0;
        std::vector<TextRun> runs;
        ParseRichText(c.text, 40, runs);
        for (const TextRun& r : runs) characters += r.characters;
        EXPECT_EQ(RichTextCharacters(c.text), characters) << "counted and drawn differ: " << c.text;
    }
}

TEST(RichText, ColoursSizesAndAlphaReadTheirValues) {
    std::vector<TextRun> runs;
    ParseRichText("<color=#33669980>a</color><#f00>b<size=20>c</size><size=+20>d<alpha=#40>e", 40,
                  runs);
    // One run for each letter from a to e, since a style change comes before every letter after
    // the first.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_NEAR(runs[0].style.color.r, 0x33 / 255.0f, 1e-6);
    EXPECT_NEAR(runs[0].style.color.b, 0x99 / 255.0f, 1e-6);
    EXPECT_NEAR(runs[0].style.color.a, 0x80 / 255.0f, 1e-6);
    // The short form doubles each digit, so #f00 reads as ff0000. It takes effect after </color>
    // has ended the first colour.
    EXPECT_EQ(runs[1].style.color, (Color{1, 0, 0, 1}));
    // 20 / 40 = 0.5 for the absolute size. The signed form adds to the label's size instead: (40 +
    // 20) / 40 = 1.5.
    EXPECT_FLOAT_EQ(runs[2].style.sizeScale, 0.5f) << "20 units on a label of 40";
    EXPECT_FLOAT_EQ(runs[3].style.sizeScale, 1.5f) << "+20 units";
    // The alpha tag is kept in a field of its own, 64 / 255 or about 0.25, while the alpha inside
    // the colour stays 1.
    EXPECT_NEAR(runs[4].style.alpha, 0x40 / 255.0f, 1e-6);
    EXPECT_EQ(runs[4].style.color, (Color{1, 0, 0, 1})) << "the colour stays open";
}

struct CutCase {
    const char* text;
    int limit;
    std::vector<std::string> runs;
};

// The limit counts visible characters, not bytes or tags. With 6, "bold" uses 4 and the next run
// keeps 2, a space and "t". Two Cyrillic letters are four bytes in UTF-8, and a line break counts
// as one character. Runs past the limit are removed, not left behind empty, and a limit of zero or
// less removes them all.
TEST(RichText, CuttingKeepsTheFirstCharactersAcrossRuns) {
    const CutCase cases[] = {
        {"<b>bold</b> text", 2, {"b:bo"}},
        {"<b>bold</b> text", 6, {"b:bold", "-: t"}},
        {"<b>bold</b> text", 99, {"b:bold", "-: text"}},
        {"привет", 2, {"-:пр"}},
        {"a<br>b", 2, {"-:a\n"}},
        {"abc", 0, {}},
        {"abc", -5, {}},
    };
    for (const CutCase& c : cases) {
        std::vector<TextRun> runs;
        ParseRichText(c.text, 40, runs);
        // Shortens the runs in place, so they are parsed afresh for each case.
        CutRuns(runs, c.limit);
        std::vector<std::string> got;
        for (const TextRun& r : runs) got.push_back(Describe(r));
        EXPECT_EQ(got, c.runs) << c.text << " / " << c.limit;
    }
}

TEST(RichText, ParsingAgainLeavesNothingOfTheLastText) {
    std::vector<TextRun> runs;
    ParseRichText("<b>a</b>b<i>c</i>", 40, runs);
    ASSERT_EQ(runs.size(), 3u);
    // The same vector is passed again while it holds three runs. The parser must replace them, and
    // neither the old runs nor their styles may show up in the new result.
    ParseRichText("x", 40, runs);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Describe(runs[0]), "-:x");
}

}  // namespace
}  // namespace farm
