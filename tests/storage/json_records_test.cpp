// The record pattern: a struct with ToJson/FromJson beside it, written in field order and read
// tolerantly.
#include <cmath>
#include <limits>

#include "platform/bit_cast.h"
#include "platform/json.h"
#include "tests/storage/storage_fixture.h"

namespace farm::test {
namespace {

// A plot of the example record: shows a nested record inside an array.
struct PlotRecord {
    int state = 0;
    // Tick counts exceed 2^53, so they must stay integers throughout. Near 638400000000000000
    // neighbouring doubles are 128 apart, and a trip through double would lose the final 1 of
    // 638400000000000001.
    int64_t finishUtcTicks = 0;
    bool operator==(const PlotRecord&) const = default;
};

// Keys are written in the order they are assigned here, so moving a line changes the text.
Json ToJson(const PlotRecord& r) {
    Json j = Json::object();
    j["state"] = r.state;
    j["finishUtcTicks"] = r.finishUtcTicks;
    return j;
}

// The results of ReadField are ignored on purpose: a field that is absent or unusable leaves its
// member as it was, and the next one is still read.
void FromJson(const Json& j, PlotRecord& r) {
    ReadField(j, "state", r.state);
    ReadField(j, "finishUtcTicks", r.finishUtcTicks);
}

// Holds one field for each kind of value the readers handle. The initialisers double as the values
// a record has when its text says nothing. Equality compares member by member, so a record holding
// NaN would not equal itself.
struct ExampleRecord {
    int version = 1;
    int barnLevel = 1;
    float currentFill = 0;
    int64_t goldSawEndUtcTicks = 0;
    bool completed = false;
    double ratio = 0;
    std::string note;
    std::vector<int> states;
    std::vector<float> fills;
    std::vector<std::string> ids;
    std::vector<PlotRecord> plots;
    bool operator==(const ExampleRecord&) const = default;
};

Json ToJson(const ExampleRecord& r) {
    Json j = Json::object();
    j["version"] = r.version;
    j["barnLevel"] = r.barnLevel;
    // JsonFloat keeps the shortest float digits. Assigned directly, 0.1f would widen to double and
    // come out as 0.10000000149011612; ratio is a double already and needs no such step.
    j["currentFill"] = JsonFloat(r.currentFill);
    j["goldSawEndUtcTicks"] = r.goldSawEndUtcTicks;
    j["completed"] = r.completed;
    j["ratio"] = r.ratio;
    j["note"] = r.note;
    j["states"] = r.states;
    j["fills"] = JsonFloatArray(r.fills);
    j["ids"] = r.ids;
    // Starting from an explicit array makes an empty list write as [] instead of null.
    Json plots = Json::array();
    for (const PlotRecord& p : r.plots) plots.push_back(ToJson(p));
    j["plots"] = std::move(plots);
    return j;
}

void FromJson(const Json& j, ExampleRecord& r) {
    ReadField(j, "version", r.version);
    ReadField(j, "barnLevel", r.barnLevel);
    ReadField(j, "currentFill", r.currentFill);
    ReadField(j, "goldSawEndUtcTicks", r.goldSawEndUtcTicks);
    ReadField(j, "completed", r.completed);
    ReadField(j, "ratio", r.ratio);
    ReadField(j, "note", r.note);
    ReadField(j, "states", r.states);
    ReadField(j, "fills", r.fills);
    ReadField(j, "ids", r.ids);
    ReadField(j, "plots", r.plots);
}

// Taking start by value leaves the caller's record untouched, so one record can serve many cases
// and still be the expected value. EXPECT is used because ASSERT cannot return from a function
// that has a result.
ExampleRecord Parsed(std::string_view text, ExampleRecord start = {}) {
    Json j;
    EXPECT_TRUE(TryParseJson(text, j)) << text;
    FromJson(j, start);
    return start;
}

TEST(JsonRecordTest, WritesFieldsInDeclarationOrderAsOneCompactObject) {
    ExampleRecord r;
    r.barnLevel = 3;
    r.currentFill = 0.1f;
    r.goldSawEndUtcTicks = 638400000000000000;
    r.completed = true;
    r.ratio = 0.5;
    // Cyrillic letters must pass through as plain UTF-8, while the quotes inside the text must be
    // escaped.
    r.note = "Ёлка \"tree\"";
    r.states = {2, 0};
    r.fills = {1.5f, 0.3f};
    r.ids = {"intro", "plant"};
    r.plots = {{2, 0}, {1, 638400000000000001}};
    EXPECT_EQ(
        ToCompactJson(ToJson(r)),
        R"({"version":1,"barnLevel":3,"currentFill":0.1,"goldSawEndUtcTicks":638400000000000000,)"
        R"("completed":true,"ratio":0.5,"note":"Ёлка \"tree\"","states":[2,0],)"
        R"("fills":[1.5,0.3],"ids":["intro","plant"],)"
        R"("plots":[{"state":2,"finishUtcTicks":0},{"state":1,"finishUtcTicks":638400000000000001}]})");
    EXPECT_EQ(Parsed(ToCompactJson(ToJson(r))), r);
}

TEST(JsonRecordTest, MissingFieldsKeepTheirValues) {
    ExampleRecord start;
    // Kept values must differ from the defaults, here 4 against 1; otherwise a reader that reset
    // the field would pass as well.
    start.barnLevel = 4;
    start.states = {1, 1, 1};
    const ExampleRecord r = Parsed(R"({"version":2})", start);
    EXPECT_EQ(r.version, 2);
    EXPECT_EQ(r.barnLevel, 4);
    EXPECT_EQ(r.states, (std::vector<int>{1, 1, 1}));
}

TEST(JsonRecordTest, FieldsOfTheWrongTypeKeepTheirValues) {
    ExampleRecord start;
    start.version = 7;
    start.barnLevel = 8;
    start.currentFill = 0.25f;
    start.goldSawEndUtcTicks = 9;
    start.completed = true;
    start.ratio = 2;
    start.note = "kept";
    start.states = {5};
    // Some of these have the right kind but do not fit: 2.5 is not whole, 3000000000 is above
    // 2147483647, 1e300 is beyond a float and 18446744073709551615 is beyond int64. Booleans and
    // numbers do not convert into each other.
    const char* wrong[] = {
        R"({"version":"2"})",
        R"({"version":2.5})",
        R"({"version":3000000000})",
        R"({"barnLevel":null})",
        R"({"barnLevel":true})",
        R"({"currentFill":"0.5"})",
        R"({"currentFill":1e300})",
        R"({"goldSawEndUtcTicks":1.5})",
        R"({"goldSawEndUtcTicks":18446744073709551615})",
        R"({"completed":1})",
        R"({"ratio":"x"})",
        R"({"note":5})",
        R"({"states":{"0":1}})",
        R"({"states":3})",
    };
    for (const char* text : wrong) EXPECT_EQ(Parsed(text, start), start) << text;
    // A root that is not an object has no fields to find, so the record comes back whole.
    EXPECT_EQ(Parsed("[1,2]", start), start);
}

TEST(JsonRecordTest, NumbersConvertWhenTheValueFits) {
    // The form of the number does not matter, only its value: 5.0 is whole and fits an int, and a
    // bare 2 fits a float. The tick value is the lowest int64, so the edge itself is accepted.
    const ExampleRecord r =
        Parsed(R"({"version":5.0,"currentFill":2,"goldSawEndUtcTicks":-9223372036854775808,)"
               R"("ratio":3})");
    EXPECT_EQ(r.version, 5);
    EXPECT_EQ(r.currentFill, 2.0f);
    EXPECT_EQ(r.goldSawEndUtcTicks, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(r.ratio, 3.0);
}

TEST(JsonRecordTest, ArraysOfAnyLengthAndBadElementsReadAsDefaults) {
    ExampleRecord start;
    // Four old elements show that an array replaces the list instead of overlaying it: reading [1]
    // leaves one element, not 1,9,9,9.
    start.states = {9, 9, 9, 9};
    EXPECT_TRUE(Parsed(R"({"states":[]})", start).states.empty());
    EXPECT_EQ(Parsed(R"({"states":[1]})", start).states, (std::vector<int>{1}));
    EXPECT_EQ(Parsed(R"({"states":[1,2,3,4,5,6]})", start).states,
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // A bad element keeps its place so later plots keep their index.
    EXPECT_EQ(Parsed(R"({"states":[1,"x",null,3]})", start).states, (std::vector<int>{1, 0, 0, 3}));
    EXPECT_EQ(Parsed(R"({"ids":["a",1,"b"]})").ids, (std::vector<std::string>{"a", "", "b"}));
    // Each element starts from a default PlotRecord, so the 5 becomes {0,0} and the last one keeps
    // state 0.
    EXPECT_EQ(Parsed(R"({"plots":[{"state":2},5,{"finishUtcTicks":7}]})").plots,
              (std::vector<PlotRecord>{{2, 0}, {0, 0}, {0, 7}}));
}

TEST(JsonRecordTest, ReadFieldOfANonObjectIsFalse) {
    int v = 3;
    EXPECT_FALSE(ReadField(Json::array({1}), "x", v));
    EXPECT_FALSE(ReadField(Json(), "x", v));
    EXPECT_FALSE(ReadField(Json::object(), "x", v));
    EXPECT_TRUE(ReadField(Json{{"x", 4}}, "x", v));
    EXPECT_EQ(v, 4);
}

TEST(JsonTextTest, ParseRejectsAnythingButOneValue) {
    // A recognisable starting value shows that a failed parse does not touch its output, even
    // when, as with "[1,]", part of the text was valid.
    Json out = "unchanged";
    for (const char* text :
         {"", "{", "{\"a\":1", "{\"a\":1} x", "nul", "[1,]", "{'a':1}", "\"\xFF\""}) {
        EXPECT_FALSE(TryParseJson(text, out)) << text;
        EXPECT_EQ(out, "unchanged");
    }
    EXPECT_TRUE(TryParseJson(" {\"a\": [1, 2.5, \"x\"]} \n", out));
    EXPECT_EQ(out["a"][1], 2.5);
}

TEST(JsonTextTest, InvalidUtf8IsWrittenAsReplacementCharacters) {
    // The literals are split because b is a hex digit and would otherwise be taken into the \xFF
    // escape. The expected bytes EF BF BD are the UTF-8 form of U+FFFD.
    EXPECT_EQ(ToCompactJson(Json("a\xFF"
                                 "b")),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

TEST(JsonTextTest, FloatsWriteAsTheirShortestText) {
    struct Case {
        float value;
        const char* text;
    };
    // Whole values keep a ".0", so 100.0f stays recognisable as a float in the JSON, unlike the
    // "100" that FormatFloat writes.
    const Case cases[] = {{0.1f, "0.1"},
                          {1.5f, "1.5"},
                          {0.3f, "0.3"},
                          {-2.75f, "-2.75"},
                          {100.0f, "100.0"},
                          {1e20f, "1e+20"},
                          {3.4028235e38f, "3.4028235e+38"},
                          {1e-45f, "1e-45"},
                          {1.0f / 3.0f, "0.33333334"}};
    for (const Case& c : cases) EXPECT_EQ(ToCompactJson(JsonFloat(c.value)), c.text) << c.text;
    // JSON has no literal for NaN.
    EXPECT_EQ(ToCompactJson(JsonFloat(std::numeric_limits<float>::quiet_NaN())), "null");
}

TEST(JsonTextTest, FloatsReadBackBitExactly) {
    // Every 65521st bit pattern, plus the one float whose shortest text narrows wrongly via double.
    std::vector<float> values = {0x1.5c87fap-84f, -0x1.5c87fap-84f};
    for (uint64_t bits = 0; bits < (1ull << 32); bits += 65521) {
        const float f = BitCast<float>(static_cast<uint32_t>(bits));
        if (std::isfinite(f)) values.push_back(f);
    }
    for (float f : values) {
        Json j;
        // ASSERT stops at the first bad value, where EXPECT could report tens of thousands.
        ASSERT_TRUE(TryParseJson(ToCompactJson(JsonFloat(f)), j));
        float back = 0;
        ASSERT_TRUE(ReadValue(j, back));
        ASSERT_EQ(BitCast<uint32_t>(back), BitCast<uint32_t>(f)) << f;
    }
}

}  // namespace
}  // namespace farm::test
