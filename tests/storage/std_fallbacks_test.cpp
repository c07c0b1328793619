// This program is built with FARM_FORCE_STD_FALLBACKS: the storage tests beside this file run on
// the portable number text and bit casts the web toolchain gets, and these checks make sure
// that is what they run on.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/float_chars.h"
#include "platform/bit_cast.h"

#ifdef FARM_STD_FLOAT_CHARS
#error "the number text of this program must be the portable one"
#endif

namespace farm::test {
namespace {

static_assert(BitCast<uint32_t>(1.0f) == 0x3f800000u, "the builtin bit cast works in constants");
static_assert(BitCast<float>(0xbf800000u) == -1.0f);

TEST(StdFallbacksTest, TheNumberTextIsThePortableOne) {
    char text[32];
    const auto written = ToChars(text, text + sizeof text, 0.1f);
    EXPECT_EQ(std::string(text, written.ptr), "0.1");
    float back = 0;
    EXPECT_EQ(FromChars(text, written.ptr, back).ptr, written.ptr);
    EXPECT_EQ(BitCast<uint32_t>(back), BitCast<uint32_t>(0.1f));
}

}  // namespace
}  // namespace farm::test
