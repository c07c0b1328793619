// Names shown over the animals: what a label gets from typed text and from the store.
#include <gtest/gtest.h>

#include "animals/animal_name.h"

namespace farm::test {
namespace {

struct NameCase {
    const char* given;
    const char* shown;
    bool changed;
};

class CleanAnimalNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CleanAnimalNameTest, ShowsASafeName) {
    std::string name = GetParam().given;
    EXPECT_EQ(CleanAnimalName(name), GetParam().changed);
    EXPECT_EQ(name, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CleanAnimalNameTest,
    ::testing::Values(
        NameCase{"Fluffy", "Fluffy", false}, NameCase{"", "", false},
        // Spaces the player typed stay: the shop trims, this only cleans.
        NameCase{" Rex ", " Rex ", false}, NameCase{"Ёжик Ёж", "Ёжик Ёж", false},
        NameCase{"🐶 Rex", "🐶 Rex", false}, NameCase{"Bo\ab\ty", "Bob y", true},
        NameCase{"\nRex\r\n", "Rex", true}, NameCase{"\x1b[31mRed", "[31mRed", true},
        NameCase{"Re\xffx", "Rex", true},
        NameCase{"Cut\xe2\x82", "Cut", true},            // a sequence cut short
        NameCase{"Over\xc0\xaflong", "Overlong", true},  // an overlong '/'
        NameCase{"\xed\xa0\x80Surrogate", "Surrogate", true},
        NameCase{"C1\xc2\x85 control", "C1 control", true},
        NameCase{"abcdefghijklmnopqrstuvwxyz0123456789", "abcdefghijklmnopqrstuvwxyz012345", true},
        NameCase{"ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖЖ", true},
        NameCase{"\t\t", "", true}));

}  // namespace
}  // namespace farm::test
