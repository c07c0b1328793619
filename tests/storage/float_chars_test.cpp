// The portable number text, which stands in for std::to_chars and std::from_chars on the web
// toolchain, writes and reads exactly what the standard library does here.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/float_chars.h"
#include "platform/bit_cast.h"

namespace farm::test {
namespace {

// Feeds the same values and texts to the portable number functions and to the standard library,
// and requires equal results, so expected answers are computed rather than listed. Writing goes
// through Text, which turns a result into a comparable string; reading compares the end position,
// error code and value bits. SampledFloats supplies both the float writing test and the closing
// round trip. That round trip needs no reference: what ToChars writes, FromChars must read back to
// the same bits.
template <class R>
std::string Text(char* begin, R result) {
    // The text has no terminator to rely on, so result.ptr marks its end. After an error the
    // buffer contents are unspecified, so they are not read and both sides become the same marker.
    return result.ec == std::errc() ? std::string(begin, result.ptr) : "<error>";
}

/// Every 65521st float, and every power of two with its neighbours: just above one the values
/// are twice as far apart as just below, where the nearest digits may not read back.
std::vector<float> SampledFloats() {
    // The sampling steps could miss these: the sign of negative zero, both ends of the finite
    // range, and a float whose shortest text gives the wrong float when it is parsed as a double
    // and then narrowed.
    std::vector<float> floats = {0.0f, -0.0f, std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::max(), 0x1.5c87fap-84f};
    // The counter is 64-bit because a 32-bit one would wrap before reaching 2^32 and loop forever.
    // The odd step varies the low bits too, giving about 65,500 samples, NaN patterns among them.
    for (uint64_t bits = 0; bits < (1ull << 32); bits += 65521)
        floats.push_back(BitCast<float>(static_cast<uint32_t>(bits)));
    // Exponent 255 is left out because it holds infinity and NaN. At exponent 0 the negative steps
    // wrap: -2 gives 0xFFFFFFFE, another NaN pattern, so callers must cope with NaN.
    for (uint32_t exponent = 0; exponent < 255; ++exponent)
        for (int step = -2; step <= 2; ++step)
            for (uint32_t sign : {0u, 0x80000000u})
                floats.push_back(BitCast<float>(((exponent << 23) + step) | sign));
    return floats;
}

TEST(FloatCharsTest, FloatTextIsTheStandardLibrarysByteForByte) {
    for (float f : SampledFloats()) {
        char mine[64], theirs[64];
        ASSERT_EQ(Text(mine, portable::ToChars(mine, mine + sizeof mine, f)),
                  Text(theirs, std::to_chars(theirs, theirs + sizeof theirs, f)))
            << std::hexfloat << f;
        // The plain overload picks the shorter of fixed and scientific notation, so it hides the
        // scientific form of values such as 1.5. Reusing the buffers is fine since Text has
        // already copied them.
        ASSERT_EQ(Text(mine, portable::ToCharsScientific(mine, mine + sizeof mine, f)),
                  Text(theirs, std::to_chars(theirs, theirs + sizeof theirs, f,
                                             std::chars_format::scientific)))
            << std::hexfloat << f;
    }
}

TEST(FloatCharsTest, DoubleTextIsTheStandardLibrarysByteForByte) {
    // 1e23 lies exactly halfway between two doubles, so its short text reads back only through the
    // ties-to-even rule, a case that shortest-digit code easily gets wrong.
    std::vector<double> doubles = {0.0,
                                   -0.0,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::denorm_min(),
                                   1e23,
                                   0.1,
                                   5e-324};
    std::mt19937_64 random(25);
    for (int i = 0; i < 20000; ++i) {
        doubles.push_back(BitCast<double>(random()));
        // Whole numbers of every size: past the shortest digits fixed notation is exact.
        doubles.push_back(static_cast<double>(random() >> (random() % 64)));
    }
    // Exponent 2046 is the last finite one and a multiple of 3, so the loop reaches it. Exponent 0
    // with step -1 wraps to all ones, a NaN that the next loop skips.
    for (uint64_t exponent = 0; exponent < 2047; exponent += 3)
        for (int step = -1; step <= 1; ++step)
            doubles.push_back(BitCast<double>((exponent << 52) + step));
    for (double d : doubles) {
        if (std::isnan(d)) continue;
        char mine[400], theirs[400];
        ASSERT_EQ(Text(mine, portable::ToChars(mine, mine + sizeof mine, d)),
                  Text(theirs, std::to_chars(theirs, theirs + sizeof theirs, d)))
            << std::hexfloat << d;
        // Scientific notation puts one digit before the point, so these precisions give 7 and 15
        // significant digits: 0.1 at precision 6 is 1.000000e-01.
        for (int precision : {6, 14}) {
            ASSERT_EQ(
                Text(mine, portable::ToCharsScientific(mine, mine + sizeof mine, d, precision)),
                Text(theirs, std::to_chars(theirs, theirs + sizeof theirs, d,
                                           std::chars_format::scientific, precision)))
                << std::hexfloat << d;
        }
    }
}

TEST(FloatCharsTest, NonFiniteAndTooSmallBuffersAsTheStandardLibrary) {
    const float values[] = {std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(),
                            -std::numeric_limits<float>::quiet_NaN(), 0.33333334f};
    for (float f : values) {
        // Two characters are too few even for "inf", while 64 hold every value here, so each value
        // takes both the failing and the succeeding path.
        for (size_t room : {size_t{2}, size_t{64}}) {
            char mine[64], theirs[64];
            const auto a = portable::ToChars(mine, mine + room, f);
            const auto b = std::to_chars(theirs, theirs + room, f);
            // Text maps every error to one marker, so the codes need their own comparison.
            EXPECT_EQ(a.ec, b.ec) << f << " in " << room;
            EXPECT_EQ(Text(mine, a), Text(theirs, b)) << f << " in " << room;
        }
    }
}

TEST(FloatCharsTest, ReadingTakesTheSamePrefixValueAndErrorsAsTheStandardLibrary) {
    // Reading stops at the longest valid prefix: "1.5.5" yields 1.5 after three characters, "1e+"
    // yields 1 after one, and "+1" matches nothing. The last two texts differ only in their final
    // digit and lie on either side of half the smallest subnormal float, so rounding through a
    // double cannot tell them apart.
    const char* texts[] = {
        "0.1",
        "-2.75",
        "1e-40",
        "1e-50",
        "1e39",
        "3.5e38",
        "3.4028236e38",
        "-0",
        "1e-46",
        "0e999",
        "0x1p3",
        "inf",
        "INFINITY",
        "-infinity",
        "infx",
        "nan",
        "nan(abc)",
        "nan(",
        "-nan",
        "1e",
        "1e+",
        "1.",
        "  1",
        "+1",
        ".5",
        "1.e5",
        "-",
        ".",
        "",
        "e5",
        "1,5",
        "1.5.5",
        "12abc",
        "000000000000000000000000000000000000000000000000000000000000000000000001e5",
        "123456789012345678901234567890123456789012345678901234567890123456789012345678901e-70",
        "7.006492321624085354618647916449580656401309709382578858785341419448955413429303e-46",
        "7.006492321624085354618647916449580656401309709382578858785341419448955413429304e-46"};
    for (std::string_view text : texts) {
        SCOPED_TRACE(std::string(text));
        // Starting both at 7 also shows whether a failed read leaves its output alone in the same
        // way.
        float mine = 7, theirs = 7;
        const auto a = portable::FromChars(text.data(), text.data() + text.size(), mine);
        const auto b = std::from_chars(text.data(), text.data() + text.size(), theirs);
        EXPECT_EQ(a.ptr - text.data(), b.ptr - text.data());
        EXPECT_EQ(a.ec, b.ec);
        if (std::isnan(theirs)) {
            EXPECT_TRUE(std::isnan(mine) && std::signbit(mine) == std::signbit(theirs));
        } else {
            // Comparing bits tells -0 from 0, which == would call equal.
            EXPECT_EQ(BitCast<uint32_t>(mine), BitCast<uint32_t>(theirs));
        }
        // The wider type takes other branches for the same text: "1e39" overflows a float but is
        // an ordinary double.
        double mineWide = 7, theirsWide = 7;
        const auto c = portable::FromChars(text.data(), text.data() + text.size(), mineWide);
        const auto d = std::from_chars(text.data(), text.data() + text.size(), theirsWide);
        EXPECT_EQ(c.ptr - text.data(), d.ptr - text.data());
        EXPECT_EQ(c.ec, d.ec);
        if (!std::isnan(theirsWide)) {
            EXPECT_EQ(BitCast<uint64_t>(mineWide), BitCast<uint64_t>(theirsWide));
        }
    }
}

TEST(FloatCharsTest, ShortestTextReadsBackBitExactly) {
    for (float f : SampledFloats()) {
        if (!std::isfinite(f)) continue;
        char text[64];
        const auto written = portable::ToChars(text, text + sizeof text, f);
        float back = 0;
        // The buffer is uninitialised past written.ptr, so the read must end there; reaching that
        // same pointer proves the whole text was used.
        const auto read = portable::FromChars(text, written.ptr, back);
        ASSERT_EQ(read.ptr, written.ptr);
        ASSERT_EQ(BitCast<uint32_t>(back), BitCast<uint32_t>(f)) << std::string(text, written.ptr);
    }
}

}  // namespace
}  // namespace farm::test
