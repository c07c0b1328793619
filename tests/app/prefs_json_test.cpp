// The store as JSON: dump and seed forms, and what a malformed seed does to the store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/prefs_json.h"
#include "app/temp_folder.h"
#include "platform/storage.h"

namespace farm::test {
namespace {

// Gives each test its own folder and a quiet log; the stores are made by the tests themselves, so
// one test can open the same file twice.
class PrefsJsonTest : public ::testing::Test {
  protected:
    PrefsJsonTest() : folder_("farm-prefs-json-") { log_.SetEcho(false); }
    // The same path on every call, which is what lets a second store read what the first one
    // saved.
    std::filesystem::path File() const { return folder_.path() / "prefs.json"; }

    TempFolder folder_;
    Log log_;
};

TEST_F(PrefsJsonTest, SeedThenDumpGivesTheSameTypedValues) {
    PreferenceStore store(File(), log_);
    // Covers the lowest 32-bit int, a key with a dot, a letter outside ASCII, and 0.1, which a
    // float cannot hold exactly.
    Json seed = Json::parse(R"({"S.Music": {"int": 0}, "Money": {"float": 0.1},
                               "Name": {"string": "Zoë"}, "Low": {"int": -2147483648}})");
    std::string error;
    ASSERT_TRUE(ApplyPrefsJson(store, seed, error)) << error;
    Json dumped = PrefsToJson(store);
    EXPECT_EQ(dumped, Json::parse(R"({"Low": {"int": -2147483648}, "Money": {"float": 0.1},
                                      "Name": {"string": "Zoë"}, "S.Music": {"int": 0}})"));
    // The float is written as its shortest text, not as the double nearest to it.
    EXPECT_NE(dumped.dump().find(R"({"float":0.1})"), std::string::npos) << dumped.dump();
}

TEST_F(PrefsJsonTest, FloatsThatAreNoNumberSeedAndDumpAsTheStoresTexts) {
    PreferenceStore store(File(), log_);
    std::string error;
    // JSON has no literal for these values, so they travel as strings under "float".
    ASSERT_TRUE(ApplyPrefsJson(store, Json::parse(R"({"N": {"float": "NaN"},
        "P": {"float": "Infinity"}, "M": {"float": "-Infinity"}})"),
                               error))
        << error;
    // NaN never equals itself, so it needs isnan where the infinities can be compared directly.
    EXPECT_TRUE(std::isnan(store.GetFloat("N")));
    EXPECT_EQ(store.GetFloat("P"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.GetFloat("M"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PrefsToJson(store), Json::parse(R"({"M": {"float": "-Infinity"},
        "N": {"float": "NaN"}, "P": {"float": "Infinity"}})"));
    // Only the exact spellings count: other forms of the same names are refused, and so is an
    // ordinary number written as text.
    for (const char* text : {"nan", "inf", "1.5", ""}) {
        EXPECT_FALSE(ApplyPrefsJson(store, Json{{"X", {{"float", text}}}}, error)) << text;
        EXPECT_FALSE(store.HasKey("X"));
    }
}

TEST_F(PrefsJsonTest, SeedIsFlushedAndDeleteRemovesAKey) {
    {
        PreferenceStore store(File(), log_);
        store.SetInt("Gone", 1);
        store.SetFloat("Kept", 2.5f);
        // Saved before seeding, so the delete has to take the key out of the file and not only out
        // of memory.
        store.Flush();
        std::string error;
        ASSERT_TRUE(ApplyPrefsJson(
            store, Json::parse(R"({"Gone": {"delete": true}, "New": {"int": 7}})"), error))
            << error;
        // The test has not flushed since the seed, so a store that is not dirty shows that
        // applying it did the flush. The block then ends, and the next store starts from the file
        // alone.
        EXPECT_FALSE(store.IsDirty());
    }
    PreferenceStore reread(File(), log_);
    EXPECT_FALSE(reread.HasKey("Gone"));
    EXPECT_EQ(reread.GetInt("New"), 7);
    // A key the seed does not mention keeps its value.
    EXPECT_EQ(reread.GetFloat("Kept"), 2.5f);
}

TEST_F(PrefsJsonTest, MalformedSeedChangesNothing) {
    PreferenceStore store(File(), log_);
    store.SetInt("A", 1);
    std::string error;
    // The bad entry comes last: nothing before it may have been written.
    EXPECT_FALSE(
        ApplyPrefsJson(store, Json::parse(R"({"A": {"int": 2}, "B": {"int": "x"}})"), error));
    EXPECT_EQ(error, R"("B": "int" wants a whole number)");
    // Still 1, not the 2 of the valid first entry: a seed is applied whole or not at all.
    EXPECT_EQ(store.GetInt("A"), 1);
    EXPECT_FALSE(store.HasKey("B"));
}

TEST_F(PrefsJsonTest, ValuesOutsideTheirTypeAreRefused) {
    // The first two ints lie one past either end of the 32-bit range; the third is 2^64 - 1, which
    // would turn into -1 if it were simply cut down. 3.5e38 is above the largest float, about
    // 3.4028e38. The rest have a wrong type, no type, a delete that is not true, or no object at
    // the top.
    const char* bad[] = {
        R"({"K": {"int": 2147483648}})",
        R"({"K": {"int": -2147483649}})",
        R"({"K": {"int": 18446744073709551615}})",
        R"({"K": {"float": 3.5e38}})",
        R"({"K": {"string": 5}})",
        R"({"K": {}})",
        R"({"K": {"delete": 1}})",
        R"([])",
    };
    for (const char* text : bad) {
        std::string error;
        EXPECT_FALSE(CheckPrefsJson(Json::parse(text), error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
    std::string error;
    // The other side of the limits: the largest int and a float just within range are accepted.
    EXPECT_TRUE(CheckPrefsJson(
        Json::parse(R"({"K": {"int": 2147483647}, "F": {"float": -3.4e38}})"), error))
        << error;
}

TEST_F(PrefsJsonTest, DumpTextHasOneKeyPerLineAndParsesBack) {
    PreferenceStore store(File(), log_);
    EXPECT_EQ(PrefsDumpText(store), "{}\n");
    store.SetInt("B", 2);
    store.SetString("A \"quoted\"", "x");
    // B was set first but A comes first: the dump goes by key, not by order of writing. Quotes
    // inside a key are escaped.
    EXPECT_EQ(PrefsDumpText(store),
              "{\n  \"A \\\"quoted\\\"\": {\"string\":\"x\"},\n  \"B\": {\"int\":2}\n}\n");
    Json parsed;
    ASSERT_TRUE(TryParseJson(PrefsDumpText(store), parsed));
    EXPECT_EQ(parsed, PrefsToJson(store));
}

}  // namespace
}  // namespace farm::test
