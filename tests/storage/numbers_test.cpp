// C# number rules: banker's rounding, invariant float text, "0.##", int and float parsing.
#include <cmath>
#include <limits>

#include "platform/bit_cast.h"
#include "platform/numbers.h"
#include "tests/storage/storage_fixture.h"

namespace farm::test {
namespace {

// Pins down number conversion through tables of input and expected result, covering rounding to
// int, float and two-decimal text, and the parsers for int, int64 and float. Out-of-range values
// are treated differently by each group: rounding clamps to the int limits, integer parsing fails,
// and float parsing succeeds with infinity or zero. A failed parse writes 0 to its output.
// FormatFloat and TryParseFloat also meet in a round trip over sampled bit patterns, so a change
// to one must still suit the other.
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(NumbersTest, RoundToIntTakesHalvesToEven) {
    // 0.49999999999999994 is the largest double below one half; adding 0.5 and flooring would
    // wrongly give 1, because the sum rounds up to 1.0. At the upper edge 2147483646.5 goes to the
    // even 2147483646, while 2147483647.5 goes to 2147483648 and is clamped. NaN gives 0.
    const struct {
        double in;
        int out;
    } cases[] = {{2.5, 2},
                 {3.5, 4},
                 {-2.5, -2},
                 {-3.5, -4},
                 {0.5, 0},
                 {1.5, 2},
                 {-0.5, 0},
                 {0.49999999999999994, 0},
                 {2.4999999, 2},
                 {2.5000001, 3},
                 {-2.5000001, -3},
                 {7.0, 7},
                 {-0.0, 0},
                 {1e10, kMax},
                 {-1e10, kMin},
                 {2147483646.5, 2147483646},
                 {2147483647.5, kMax},
                 {-2147483648.5, kMin},
                 {kNaN, 0},
                 {4503599627370497.0, kMax}};
    for (const auto& c : cases) EXPECT_EQ(RoundToInt(c.in), c.out) << c.in;
    EXPECT_EQ(RoundToInt(2.5f), 2);  // floats widen exactly
}

TEST(NumbersTest, CeilToIntRoundsUp) {
    // However small, a positive excess rounds up, so 1e-300 gives 1, while -0.2 rises to 0.
    // Clamping and NaN follow the same rules as RoundToInt.
    const struct {
        double in;
        int out;
    } cases[] = {{1.0001, 2}, {2.0, 2},     {-1.5, -1},    {-0.2, 0}, {0.0, 0},
                 {1e-300, 1}, {1e10, kMax}, {-1e10, kMin}, {kNaN, 0}};
    for (const auto& c : cases) EXPECT_EQ(CeilToInt(c.in), c.out) << c.in;
}

TEST(NumbersTest, FormatFloatWritesTheShortestInvariantText) {
    // Digits are only as many as the float needs, then padded with zeros: 123456789.0f is stored
    // as 123456792, and 123456790 already reads back to it. 1234567890.0f is stored as 1234567936;
    // 1234568000 is a tie that rounds to it, so seven digits are enough.
    const struct {
        float in;
        const char* out;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.0f, "1"},
        {1.5f, "1.5"},
        {0.1f, "0.1"},
        {-2.5f, "-2.5"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100"},
        {1234567.0f, "1234567"},
        {16777216.0f, "16777216"},
        {1e8f, "100000000"},  // 9 digit positions still fixed
        {123456789.0f, "123456790"},
        {1e9f, "1E+09"},  // exponent past the float's 9 round-trip digits
        {1.5e9f, "1.5E+09"},
        {1234567890.0f, "1.234568E+09"},
        {1e20f, "1E+20"},
        {0.001f, "0.001"},
        {0.0001f, "0.0001"},  // exponent -4 is still fixed
        {0.00001f, "1E-05"},
        {1.5e-5f, "1.5E-05"},
        {-0.00012345f, "-0.00012345"},
        {3.4028235e38f, "3.4028235E+38"},
        {-3.4028235e38f, "-3.4028235E+38"},
        {1.17549435e-38f, "1.1754944E-38"},
        {1e-45f, "1E-45"},
        {12.34f, "12.34"},
        {kInf, "Infinity"},
        {-kInf, "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.in), c.out) << c.out;
}

TEST(NumbersTest, FormatFloatReadsBackAsTheSameFloat) {
    for (uint64_t bits = 0; bits < (1ull << 32); bits += 65521) {
        const float f = BitCast<float>(static_cast<uint32_t>(bits));
        // The text "NaN" does not carry the payload bits, so a bit comparison would fail.
        if (std::isnan(f)) continue;
        float back = 0;
        ASSERT_TRUE(TryParseFloat(FormatFloat(f), back)) << FormatFloat(f);
        ASSERT_EQ(BitCast<uint32_t>(back), BitCast<uint32_t>(f)) << FormatFloat(f);
    }
}

TEST(NumbersTest, FormatFixed2RoundsTheFifteenDigitTextHalfAwayFromZero) {
    // Rounding happens twice: first to 15 significant digits, then to two decimals with halves
    // going away from zero. 99.995 becomes 99.9950000000000 and carries to 100, and trailing zeros
    // are dropped. For 123456789012345678.0 the first step leaves 123456789012346, and zeros fill
    // the remaining three places.
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {3.0, "3"},
        {2.5, "2.5"},
        {2.50001, "2.5"},
        {0.33333333, "0.33"},
        {0.666666, "0.67"},
        {1.005, "1.01"},  // binary 1.00499999999999989...; its 15-digit text 1.00500000000000
        {2.345, "2.35"},  // binary 2.34500000000000019...
        {0.125, "0.13"},  // an exact midpoint goes away from zero
        {0.115, "0.12"},
        {-0.125, "-0.13"},
        {-1.239, "-1.24"},
        {0.005, "0.01"},
        {0.0049, "0"},
        {-0.001, "0"},  // negative values that round to zero write "0"
        {99.995, "100"},
        {9.999, "10"},
        {1234.5678, "1234.57"},
        {12.1, "12.1"},
        {1e20, "100000000000000000000"},
        {123456789012345678.0, "123456789012346000"},
        {0.30000000000000004, "0.3"},
        {kNaN, "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFixed2(c.in), c.out) << c.out;
}

TEST(NumbersTest, FormatFixed2OfAFloatUsesSevenDigits) {
    const struct {
        // The type of this field matters, as it selects the float overload. With seven digits
        // 16777216 becomes 1.677722e7 and prints as 16777220, and 1.005f becomes 1.005000, which
        // rounds up to 1.01.
        float in;
        const char* out;
    } cases[] = {{0.1f, "0.1"},
                 {2.5f, "2.5"},
                 {1.005f, "1.01"},
                 {2.345f, "2.35"},
                 {16777216.0f, "16777220"},
                 {0.33333334f, "0.33"},
                 {3.0f, "3"}};
    for (const auto& c : cases) EXPECT_EQ(FormatFixed2(c.in), c.out) << c.out;
    // The double of 1.005f (1.00499999523...) rounds down at 15 digits.
    EXPECT_EQ(FormatFixed2(static_cast<double>(1.005f)), "1");
}

TEST(NumbersTest, TryParseIntFollowsTheIntegerStyle) {
    // Spaces are allowed around the number but not between sign and digits. Leading zeros do not
    // count towards overflow, so a long text cannot be refused by its length alone: the
    // 29-character case is still the largest int.
    const struct {
        const char* in;
        bool ok;
        int out;
    } cases[] = {
        {"0", true, 0},
        {"42", true, 42},
        {" 42 ", true, 42},
        {"\t-7\r\n", true, -7},
        {"+5", true, 5},
        {"-0", true, 0},
        {"007", true, 7},
        {"2147483647", true, kMax},
        {"-2147483648", true, kMin},
        {"00000000000000000002147483647", true, kMax},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"-", false, 0},
        {"+-1", false, 0},
        {"- 1", false, 0},
        {"1 2", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"1,000", false, 0},
        {"12a", false, 0},
        {"\xD9\xA1", false, 0},  // ARABIC-INDIC DIGIT ONE
    };
    for (const auto& c : cases) {
        // Starting from 123 proves that a failure writes 0 instead of leaving the old value.
        int out = 123;
        EXPECT_EQ(TryParseInt(c.in, out), c.ok) << '"' << c.in << '"';
        EXPECT_EQ(out, c.out) << '"' << c.in << '"';
    }
    int out = 0;
    EXPECT_TRUE(TryParseInt(std::string_view("12 \0\0", 5), out));  // .NET ignores trailing NULs
    EXPECT_EQ(out, 12);
    // Once a NUL has appeared only more NULs may follow, so the space after it makes the text
    // invalid. The explicit length is needed because a plain C string would end at the NUL.
    EXPECT_FALSE(TryParseInt(std::string_view("12\0 ", 4), out));
}

TEST(NumbersTest, TryParseInt64ReadsTicks) {
    // The lowest value has a magnitude one larger than the highest, so digits gathered as a
    // positive int64 and negated at the end could not reach it.
    const struct {
        const char* in;
        bool ok;
        int64_t out;
    } cases[] = {
        {"638400000000000000", true, 638400000000000000},
        {" -5 ", true, -5},
        {"9223372036854775807", true, std::numeric_limits<int64_t>::max()},
        {"-9223372036854775808", true, std::numeric_limits<int64_t>::min()},
        {"9223372036854775808", false, 0},
        {"-9223372036854775809", false, 0},
        {"6.384E+17", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        int64_t out = 123;
        EXPECT_EQ(TryParseInt64(c.in, out), c.ok) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
}

TEST(NumbersTest, TryParseFloatFollowsTheFloatStyle) {
    // The whole text must be a number, so "1e" fails although a prefix reader would take the 1.
    // Forms such as "inf" and "nan(1)", which std::from_chars accepts, are refused here. The long
    // exponent in "1e99999999999999" does not fit an int and must still end in infinity.
    const struct {
        const char* in;
        bool ok;
        float out;
    } cases[] = {
        {"1.5", true, 1.5f},
        {" -0.25 ", true, -0.25f},
        {"+3", true, 3.0f},
        {"1e3", true, 1000.0f},
        {"1E+03", true, 1000.0f},
        {"2.5e-3", true, 0.0025f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"0.1", true, 0.1f},
        {"007.50", true, 7.5f},
        {"1E-45", true, 1e-45f},
        {"3.4028235E+38", true, 3.4028235e38f},
        {"1e39", true, kInf},  // too large: infinity, as .NET Core 3.0+
        {"-1e39", true, -kInf},
        {"1e-50", true, 0.0f},  // too small: zero
        {"0.0000000000000000000000000000000000000000000000000001", true, 0.0f},
        {"100000000000000000000000000000000000000000000000000000", true, kInf},
        {"1e99999999999999", true, kInf},
        {"Infinity", true, kInf},
        {"-Infinity", true, -kInf},
        {" infinity ", true, kInf},
        {"+Infinity", true, kInf},
        {"", false, 0},
        {".", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"1,5", false, 0},
        {"1.5f", false, 0},
        {"- 1", false, 0},
        {"1..2", false, 0},
        {"0x1p3", false, 0},
        {"inf", false, 0},
        {"nan(1)", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        float out = 123;
        EXPECT_EQ(TryParseFloat(c.in, out), c.ok) << '"' << c.in << '"';
        EXPECT_EQ(out, c.out) << '"' << c.in << '"';
    }
    float out = 0;
    // The table cannot check this, since -0 equals 0 under ==. A value too small for a float
    // becomes zero but keeps the sign of its text.
    ASSERT_TRUE(TryParseFloat("-0", out));
    EXPECT_TRUE(std::signbit(out));
    ASSERT_TRUE(TryParseFloat("1e-50", out));
    EXPECT_FALSE(std::signbit(out));
    ASSERT_TRUE(TryParseFloat("-1e-50", out));
    EXPECT_TRUE(std::signbit(out));
    // NaN is unequal to itself, so it needs isnan and its own loop. Case, an optional sign and
    // surrounding spaces are all accepted.
    for (const char* nan : {"NaN", "nan", "-NaN", "+NaN", " NaN "}) {
        EXPECT_TRUE(TryParseFloat(nan, out)) << nan;
        EXPECT_TRUE(std::isnan(out)) << nan;
    }
}

}  // namespace
}  // namespace farm::test
