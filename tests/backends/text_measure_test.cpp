// Text measured for layouts must match what the renderer draws: the window's measurer against the
// label textures, and the headless approximation against its own stated rule.
#include <cmath>
#include <string>

#include "backend_fixture.h"
#include "backends/headless/approx_text_measurer.h"
#include "backends/sdl/sdl_text_measurer.h"
#include "backends/sdl/text_cache.h"

namespace farm::test {
namespace {

// Shared by two tests: the window test measures each case at three scales with its wrap, while the
// comparison with the approximation takes the text, size and weight and passes no wrap.
struct MeasureCase {
    const char* name;
    std::string text;
    float size;  ///< canvas units
    bool bold;
    float wrap;  ///< canvas units, 0: not wrapped
};

const MeasureCase kCases[] = {
    {"plain", "Coins: 40", 40, false, 0},
    {"bold_figure", "1234567", 64, true, 0},
    {"rich_runs", "<b>Sale</b> <size=150%>50%</size> <i>today</i>", 36, false, 0},
    {"line_break", "the first line\nand the second", 30, false, 0},
    {"wrapped_tip", "Tip: walk up to the shop and press the hand to buy an animal.", 30, false,
     300},
    {"wrapped_accents", "Dica: os animais ganham moedas enquanto o jogo está aberto.", 30, false,
     260},
    {"cyrillic", "Совет: покричи на пшеницу, чтобы она росла быстрее.", 30, true, 400},
    {"inline_sprite", "coins <sprite=0> here", 36, false, 0},
};

class WindowTextMeasureTest : public BackendTest,
                              public ::testing::WithParamInterface<MeasureCase> {};

TEST_P(WindowTextMeasureTest, TheMeasuredSizeIsTheDrawnTexturesSize) {
    const MeasureCase& c = GetParam();
    SdlTextMeasurer measurer(FontFiles{}, engine().log());
    FontCache fonts(FontFiles{}, engine().log());
    TextCache cache(sdl(), fonts);
    for (float scale : {1.0f, 0.667f, 1.5f}) {
        TextKey key;
        key.text = c.text;
        // The cache takes whole pixels and the measurer takes canvas units with a scale, so the
        // key is rounded here: 64 at 0.667 is 42.69 and asks for 43 pixels. Another rounding could
        // pick a neighbouring font size and the two would no longer match.
        key.pixelSize = static_cast<int>(std::lround(c.size * scale));
        key.fontSize = c.size;
        key.bold = c.bold;
        // Zero has to stay zero, as it means no wrapping; 300 at 0.667 becomes 200 pixels.
        key.wrapWidth = c.wrap > 0 ? static_cast<int>(std::lround(c.wrap * scale)) : 0;
        const TextTexture drawn = cache.Get(key);
        ASSERT_NE(drawn.texture, nullptr) << c.name;
        const TextExtent measured = measurer.Measure({c.text, c.size, c.bold, c.wrap, scale});
        // The measurer answers in canvas units, so multiplying by the scale gives pixels again.
        // The tolerance covers float error from that round trip only; a single pixel of difference
        // fails.
        EXPECT_NEAR(measured.width * scale, drawn.width, 0.01f) << c.name << " at " << scale;
        EXPECT_NEAR(measured.height * scale, drawn.height, 0.01f) << c.name << " at " << scale;
        if (c.wrap > 0) {
            // Compared in canvas units, not in rounded pixels: 400 at 0.667 wraps at 267 pixels,
            // which is 400.3 units, so a case whose line fills that last pixel would go over this
            // limit.
            EXPECT_LE(measured.width, c.wrap) << c.name << " stays within its wrap width";
            EXPECT_GT(measured.lines, 1) << c.name;
        }
    }
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Texts, WindowTextMeasureTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowTextMeasure, NothingShownMeasuresNothing) {
    Log log;
    log.SetEcho(false);
    SdlTextMeasurer measurer(FontFiles{}, log);
    for (const char* text : {"", "<b></b>", "\n"}) {
        // The braces fill text, size, bold, wrap and scale, in that order. Only the width is
        // claimed here; the height and line count of a lone newline are left open.
        const TextExtent e = measurer.Measure({text, 40, false, 0, 1});
        EXPECT_EQ(e.width, 0) << text;
    }
    EXPECT_EQ(measurer.Measure({"abc", 40, false, 0, 0}).lines, 0) << "no scale";
    EXPECT_EQ(measurer.Measure({"abc", std::nanf(""), false, 0, 1}).lines, 0) << "no size";
}

TEST(WindowTextMeasure, AMissingFontMeasuresNothingAndSaysSoOnce) {
    Log log;
    log.SetEcho(false);
    log.StartCapture();
    SdlTextMeasurer measurer(FontFiles{"/nonexistent/a.ttf", "/nonexistent/b.ttf"}, log);
    EXPECT_EQ(measurer.Measure({"abc", 40, false, 0, 1}).lines, 0);
    // The repeated call is what tests the single error: a measurer that logged the failure at each
    // call would make the count below two.
    EXPECT_EQ(measurer.Measure({"abc", 40, false, 0, 1}).lines, 0);
    int errors = 0;
    for (const LogLine& line : log.Lines()) errors += line.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

/// What the approximation promises: whole pixels per word from fixed advances.
int Px(float em, float size) {
    // Rounding happens per piece, a word together with the blank after it, so the expected widths
    // add several Px results. Rounding the whole sum once could differ by a pixel.
    return static_cast<int>(std::lround(em * size));
}

struct ApproxCase {
    const char* name;
    std::string text;
    float size;
    bool bold;
    float wrap;
    float scale;
    float width;  ///< from the rule, canvas units
    float height;
    int lines;
};

// Taken from the measurer's own constants, as fractions of the font size. Changing an advance
// moves the expected sizes too, so the table needs editing only when the rule itself changes.
constexpr float A = ApproxTextFaces::kAdvance, B = ApproxTextFaces::kBoldAdvance,
                D = ApproxTextFaces::kBoldDigit, S = ApproxTextFaces::kBlank,
                L = ApproxTextFaces::kLineSkip;

// A change of style also ends a rounded piece: bold_run rounds its two halves apart though no
// blank parts them. In size_tag the second letter is 200% of 10, so 20, and that larger run sets
// the height of the whole line.
const ApproxCase kApprox[] = {
    {"figure", "12345", 64, true, 0, 1, float(Px(5 * D, 64)), float(Px(L, 64)), 1},
    {"one_line", "ab cd", 10, false, 0, 1, float(Px(2 * A + S, 10) + Px(2 * A, 10)),
     float(Px(L, 10)), 1},
    // "aaa " and "bbb " fit 45 pixels, "ccc" goes on; the line's last blank takes no room.
    {"wrapped", "aaa bbb ccc", 10, false, 45, 1, float(Px(3 * A + S, 10) + Px(3 * A, 10)),
     float(2 * Px(L, 10)), 2},
    {"line_break", "ab\nabc", 10, false, 0, 1, float(Px(3 * A, 10)), float(2 * Px(L, 10)), 2},
    {"bold_run", "<b>ab</b>cd", 10, false, 0, 1, float(Px(2 * B, 10) + Px(2 * A, 10)),
     float(Px(L, 10)), 1},
    {"size_tag", "a<size=200%>b</size>", 10, false, 0, 1, float(Px(A, 10) + Px(A, 20)),
     float(Px(L, 20)), 1},
    // Accented letters are one character each, as a font draws them.
    {"accents", "está", 10, false, 0, 1, float(Px(4 * A, 10)), float(Px(L, 10)), 1},
    // At twice the scale the pixels are counted at twice the size, then given back in units.
    {"scaled", "12345", 64, true, 0, 2, Px(5 * D, 128) / 2.0f, Px(L, 128) / 2.0f, 1},
    {"empty", "", 30, false, 0, 1, 0, 0, 0},
    {"tags_only", "<b></b>", 30, false, 0, 1, 0, 0, 0},
};

class ApproxTextMeasureTest : public ::testing::TestWithParam<ApproxCase> {};

TEST_P(ApproxTextMeasureTest, FollowsItsRuleAndTheRenderersLineBreaking) {
    const ApproxCase& c = GetParam();
    ApproxTextMeasurer measurer;
    const TextExtent e = measurer.Measure({c.text, c.size, c.bold, c.wrap, c.scale});
    // Allows only the last few bits of a float to differ, so one pixel too many in any word fails.
    EXPECT_FLOAT_EQ(e.width, c.width);
    EXPECT_FLOAT_EQ(e.height, c.height);
    EXPECT_EQ(e.lines, c.lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, ApproxTextMeasureTest, ::testing::ValuesIn(kApprox),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ApproxTextMeasure, StaysNearTheWindowsFonts) {
    // Headless layouts stand in for the window's: within an eighth of the real size.
    Log log;
    log.SetEcho(false);
    SdlTextMeasurer real(FontFiles{}, log);
    ApproxTextMeasurer approx;
    for (const MeasureCase& c : kCases) {
        // Measured unwrapped even where the case has a wrap: a slightly different advance could
        // move a line break and change the height by a whole line, far more than the tolerance
        // below.
        const TextExtent r = real.Measure({c.text, c.size, c.bold, 0, 1});
        const TextExtent a = approx.Measure({c.text, c.size, c.bold, 0, 1});
        // The bound grows with the real size: a real width of 200 allows 24 units either way.
        EXPECT_NEAR(a.width, r.width, r.width * 0.12f) << c.name;
        EXPECT_NEAR(a.height, r.height, r.height * 0.12f) << c.name;
    }
}

TEST(ApproxTextMeasure, AbsurdSizesGiveNothingOrAFiniteSize) {
    ApproxTextMeasurer measurer;
    EXPECT_EQ(measurer.Measure({"abc", -5, false, 0, 1}).lines, 0);
    EXPECT_EQ(measurer.Measure({"abc", std::nanf(""), false, 0, 1}).lines, 0);
    EXPECT_EQ(measurer.Measure({"abc", 10, false, 0, -1}).lines, 0);
    // A finite float far beyond the range of an int, so a pixel count converted without a limit
    // would overflow instead of giving a usable width.
    const TextExtent huge = measurer.Measure({"abc", 1e30f, false, 0, 1});
    EXPECT_TRUE(std::isfinite(huge.width) && huge.width > 0);
}

}  // namespace
}  // namespace farm::test
