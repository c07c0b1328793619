/*
 * Checks how the saw record is written to a preference store and read back, either as one JSON
 * text or as separate older keys. Most tests put raw values into the fixture's store, call Read,
 * and compare the returned source, the fields and the number of warnings. JSON takes precedence,
 * the older keys serve when it is absent or does not parse, and a damaged field comes back as a
 * usable number. The last tests repeat such reads through SawRecordCache, which must not parse or
 * warn again while the stored values stay the same.
 */
#include "barn/saw_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/temp_dir.h"

namespace farm::test {
namespace {

class SawRecordTest : public ::testing::Test {
  protected:
    SawRecordTest() : prefs(dir.path() / "prefs.json", log) {
        log.SetEcho(false);
        // Warnings() counts the captured lines, so capture has to start before a test body reads
        // anything.
        log.StartCapture();
    }
    // Reads through the fixture's own keys. olderDefault is the level to use when the older layout
    // has no usable one, and the name passed here is the prefix that appears in the warnings.
    SawRecordSource Read(SawSaveState& out, int olderDefault = 1) {
        return ReadSawRecord(prefs, keys, olderDefault, log, "SawMiniGame", out);
    }
    // Counts every warning since the fixture was built, so a test that reads twice compares
    // running totals, not the warnings of the last read.
    int Warnings() const {
        int n = 0;
        for (const LogLine& line : log.Lines()) n += line.level == LogLevel::Warning;
        return n;
    }

    // Declaration order matters here: members are built from top to bottom, and prefs is
    // constructed from dir's path and log. They are destroyed in reverse, so the store goes before
    // the log and the folder.
    TempDir dir;
    Log log;
    PreferenceStore prefs;
    // The default base has to be SawMiniGame_Save: the cache tests pass that base as text but
    // store their values through these names.
    SawRecordKeys keys;
};

// The record is written without building a JSON object; it must read exactly as the generic
// serializer writes it, for floats that print fixed, with an exponent, whole or not at all.
TEST(SawRecordText, MatchesTheGenericSerializer) {
    // JSON has no NaN or infinity, so for those two the test only demands the same output as the
    // generic serializer, whatever that is.
    const float fills[] = {0.0f,      -0.0f,    1.0f,  0.25f, 0.1f,    0.0001f,
                           2.4e-6f,   1e-30f,   4.0f,  1.5f,  1e20f,   3.4e38f,
                           123456.7f, 0.99995f, -1.0f, NAN,   INFINITY};
    // The minimum has a magnitude one larger than the maximum, so a writer that negates a negative
    // tick before printing its digits would overflow on it.
    const int64_t ticks[] = {0,
                             1,
                             -1,
                             638000000000000000,
                             std::numeric_limits<int64_t>::max(),
                             std::numeric_limits<int64_t>::min()};
    // Starts non-empty and then carries each record into the next round, so an overload that
    // appended instead of replacing would fail at once.
    std::string reused = "left over from an earlier record";
    for (float fill : fills)
        for (int64_t tick : ticks)
            for (int level : {1, 5, 0, -3, std::numeric_limits<int>::max()}) {
                const SawSaveState state{1, level, fill, tick};
                const std::string expected = ToCompactJson(ToJson(state));
                EXPECT_EQ(SerializeSawState(state), expected) << fill << " " << tick;
                SerializeSawState(state, reused);
                EXPECT_EQ(reused, expected);
            }
}

TEST_F(SawRecordTest, WritesTheFourFieldsByNameInOrder) {
    EXPECT_EQ(SerializeSawState({1, 2, 0.5f, 0}),
              R"({"version":1,"barnLevel":2,"currentFill":0.5,"goldSawEndUtcTicks":0})");
    // Floats as their shortest text; ticks as full 64-bit integers.
    EXPECT_EQ(
        SerializeSawState({1, 1, 0.1f, 638000000000000000}),
        R"({"version":1,"barnLevel":1,"currentFill":0.1,"goldSawEndUtcTicks":638000000000000000})");
}

// Values already stored are found only by these exact names; a changed suffix would leave them
// unread.
TEST_F(SawRecordTest, KeysHangOffTheBase) {
    SawRecordKeys k("Repair");
    EXPECT_EQ(k.state, "Repair_State");
    EXPECT_EQ(k.barnLevel, "Repair_BarnLevel");
    EXPECT_EQ(k.currentFill, "Repair_CurrentFill");
    EXPECT_EQ(k.goldSawTicks, "Repair_GoldSawTicks");
}

TEST_F(SawRecordTest, JsonRecordReadsBack) {
    prefs.SetString(keys.state, SerializeSawState({1, 3, 1.25f, 42}));
    SawSaveState out;
    ASSERT_EQ(Read(out), SawRecordSource::Json);
    EXPECT_EQ(out.barnLevel, 3);
    EXPECT_FLOAT_EQ(out.currentFill, 1.25f);
    EXPECT_EQ(out.goldSawEndUtcTicks, 42);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SawRecordTest, OlderKeysReadWhenNoJsonRecord) {
    prefs.SetInt(keys.barnLevel, 2);
    prefs.SetFloat(keys.currentFill, 0.75f);
    // The older layout keeps ticks as text, so the sign has to survive parsing.
    prefs.SetString(keys.goldSawTicks, "-12");
    SawSaveState out;
    ASSERT_EQ(Read(out), SawRecordSource::OlderKeys);
    EXPECT_EQ(out.version, 1);
    EXPECT_EQ(out.barnLevel, 2);
    EXPECT_FLOAT_EQ(out.currentFill, 0.75f);
    EXPECT_EQ(out.goldSawEndUtcTicks, -12);
    // Reading never changes the store.
    EXPECT_TRUE(prefs.HasKey(keys.barnLevel));
    EXPECT_FALSE(prefs.HasKey(keys.state));
}

TEST_F(SawRecordTest, JsonWinsOverOlderKeys) {
    prefs.SetString(keys.state, SerializeSawState({1, 4, 2.0f, 0}));
    // The older values differ from the JSON ones in both level and fill, so a result mixed from
    // the two sources would show.
    prefs.SetInt(keys.barnLevel, 1);
    prefs.SetFloat(keys.currentFill, 0.3f);
    SawSaveState out;
    ASSERT_EQ(Read(out), SawRecordSource::Json);
    EXPECT_EQ(out.barnLevel, 4);
    EXPECT_FLOAT_EQ(out.currentFill, 2.0f);
}

TEST_F(SawRecordTest, NoKeysNoRecord) {
    // Filled with values no default would give, so an untouched state can be told from a reset
    // one.
    SawSaveState out{1, 7, 3, 3};
    EXPECT_EQ(Read(out), SawRecordSource::None);
    EXPECT_EQ(out.barnLevel, 7);  // untouched
    prefs.SetString(keys.state, "");
    EXPECT_EQ(Read(out), SawRecordSource::None);
    EXPECT_EQ(Warnings(), 0);
}

TEST_F(SawRecordTest, OlderLevelMissingTakesTheCallersDefault) {
    prefs.SetString(keys.barnLevel, "two");  // wrong type: read as missing
    SawSaveState out;
    // The key's presence is enough to select the older layout, but its text is no level, so the
    // caller's 3 is used instead of Read's usual 1. The absent fill and ticks become 0.
    ASSERT_EQ(Read(out, 3), SawRecordSource::OlderKeys);
    EXPECT_EQ(out.barnLevel, 3);
    EXPECT_FLOAT_EQ(out.currentFill, 0);
    EXPECT_EQ(out.goldSawEndUtcTicks, 0);
}

// One damaged record: the text to store, then the source and fields a read must give.
struct DamagedJson {
    const char* name;
    const char* text;
    SawRecordSource source;
    int barnLevel;
    float fill;
    int64_t ticks;
};

class SawRecordDamagedJson : public SawRecordTest,
                             public ::testing::WithParamInterface<DamagedJson> {};

TEST_P(SawRecordDamagedJson, ReadsSafelyWithOneWarning) {
    const DamagedJson& c = GetParam();
    prefs.SetString(keys.state, c.text);
    // The older keys are a fall-back only for a record that does not parse.
    prefs.SetInt(keys.barnLevel, 5);
    prefs.SetFloat(keys.currentFill, 0.5f);
    SawSaveState out;
    ASSERT_EQ(Read(out), c.source);
    EXPECT_EQ(out.barnLevel, c.barnLevel);
    EXPECT_FLOAT_EQ(out.currentFill, c.fill);
    EXPECT_EQ(out.goldSawEndUtcTicks, c.ticks);
    EXPECT_EQ(Warnings(), 1);
}

// Text that is not a JSON object falls back to the older 5 and 0.5. An object keeps Json as its
// source and loses only the bad field: FillNegative turns -3.5 into 0 but keeps level 2. LevelHuge
// does not fit an int and gives 0, not the caller's default of 1. The names become test name
// suffixes, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, SawRecordDamagedJson,
    ::testing::Values(DamagedJson{"NotJson", "{oops", SawRecordSource::OlderKeys, 5, 0.5f, 0},
                      DamagedJson{"NotAnObject", "[1,2]", SawRecordSource::OlderKeys, 5, 0.5f, 0},
                      DamagedJson{"FillNull", R"({"version":1,"barnLevel":2,"currentFill":null})",
                                  SawRecordSource::Json, 2, 0, 0},
                      DamagedJson{"FillNegative", R"({"barnLevel":2,"currentFill":-3.5})",
                                  SawRecordSource::Json, 2, 0, 0},
                      DamagedJson{"LevelFraction", R"({"barnLevel":2.5,"currentFill":0.5})",
                                  SawRecordSource::Json, 0, 0.5f, 0},
                      DamagedJson{"LevelHuge", R"({"barnLevel":1e12,"currentFill":0.5})",
                                  SawRecordSource::Json, 0, 0.5f, 0},
                      DamagedJson{"TicksText",
                                  R"({"barnLevel":1,"currentFill":0.5,"goldSawEndUtcTicks":"x"})",
                                  SawRecordSource::Json, 1, 0.5f, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SawRecordTest, DamagedOlderValuesReadSafely) {
    prefs.SetInt(keys.barnLevel, 2);
    prefs.SetFloat(keys.currentFill, std::numeric_limits<float>::quiet_NaN());
    prefs.SetString(keys.goldSawTicks, "soon");
    SawSaveState out;
    ASSERT_EQ(Read(out), SawRecordSource::OlderKeys);
    EXPECT_EQ(out.barnLevel, 2);
    EXPECT_FLOAT_EQ(out.currentFill, 0);
    EXPECT_EQ(out.goldSawEndUtcTicks, 0);
    // One for the NaN fill and one for the text that is no number; the good level beside them is
    // kept.
    EXPECT_EQ(Warnings(), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "SawMiniGame: the gold saw end \"soon\""));
}

TEST_F(SawRecordTest, CacheParsesOnlyWhenAStoredValueChanges) {
    SawRecordCache cache;
    prefs.SetString(keys.state, "{broken");
    SawSaveState out;
    EXPECT_EQ(cache.Read(prefs, "SawMiniGame_Save", 1, log, "BarnUpgradeSystem", out),
              SawRecordSource::None);
    EXPECT_EQ(cache.Read(prefs, "SawMiniGame_Save", 1, log, "BarnUpgradeSystem", out),
              SawRecordSource::None);
    EXPECT_EQ(Warnings(), 1);  // not once a frame

    prefs.SetString(keys.state, SerializeSawState({1, 2, 0.25f, 0}));
    ASSERT_EQ(cache.Read(prefs, "SawMiniGame_Save", 1, log, "BarnUpgradeSystem", out),
              SawRecordSource::Json);
    EXPECT_EQ(out.barnLevel, 2);
    EXPECT_FLOAT_EQ(out.currentFill, 0.25f);

    // Removing the key counts as a change too, so the cached level 2 must not be reported as a
    // record any more.
    prefs.DeleteKey(keys.state);
    EXPECT_EQ(cache.Read(prefs, "SawMiniGame_Save", 1, log, "BarnUpgradeSystem", out),
              SawRecordSource::None);
    // Another base is another record.
    prefs.SetString("Other_State", SerializeSawState({1, 3, 1, 0}));
    ASSERT_EQ(cache.Read(prefs, "Other", 1, log, "BarnUpgradeSystem", out), SawRecordSource::Json);
    EXPECT_EQ(out.barnLevel, 3);
}

// A NaN fill never equals itself: the cache must still see it as unchanged, or it would warn
// about it in every frame.
TEST_F(SawRecordTest, CacheWarnsOnceAboutANotANumberFill) {
    prefs.SetInt(keys.barnLevel, 2);
    prefs.SetFloat(keys.currentFill, std::numeric_limits<float>::quiet_NaN());
    SawRecordCache cache;
    SawSaveState out;
    // Three reads of one stored NaN must add up to a single warning.
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(cache.Read(prefs, "SawMiniGame_Save", 1, log, "BarnUpgradeSystem", out),
                  SawRecordSource::OlderKeys);
    EXPECT_FLOAT_EQ(out.currentFill, 0);
    EXPECT_EQ(Warnings(), 1);
    // Another NaN with other bits is a change.
    prefs.SetFloat(keys.currentFill, -std::numeric_limits<float>::quiet_NaN());
    cache.Read(prefs, "SawMiniGame_Save", 1, log, "BarnUpgradeSystem", out);
    EXPECT_EQ(Warnings(), 2);
}

}  // namespace
}  // namespace farm::test
