// Which steps a script may hold: every form of the issue checks, typos and bad values do not.
#include <gtest/gtest.h>

#include "app/scenario_steps.h"

namespace farm::test {
namespace {

// One row of a table. The step stays as JSON text so that a failure message prints it just as a
// script would spell it. The accepting test compares the second field whole, the refusing test
// only as a prefix.
struct Case {
    const char* json;
    const char* kind;  ///< the step it names, or the start of the error for a bad step
};

// Acceptance alone is not enough here: a row also names the table entry it must resolve to, so a
// step matched to the wrong definition fails as well.
TEST(CheckStep, EveryStepOfTheScriptFormatIsKnown) {
    // CheckStep answers with a pointer to a StepDef, so the table sits in a local that outlives
    // the loop reading through that pointer.
    std::vector<StepDef> table = ScenarioStepTable();
    // Several rows hold edges that a stricter check could easily lose: a wall clock moved
    // backwards (-60), a finger id of -1, a hold measured in seconds or in frames, and a pref
    // compared with a bare number or a typed one. The last row shows that "comment" may sit beside
    // a step's own fields, where another stray field is refused.
    const Case good[] = {
        {R"({"frames": 10})", "frames"},
        {R"({"seconds": 1.5})", "seconds"},
        {R"({"utc_advance": 3600})", "utc_advance"},
        {R"({"utc_advance": -60})", "utc_advance"},
        {R"({"call": "GameSettingsUI.ToggleMusic"})", "call"},
        {R"({"call": "CurrencyStorage.AddMoney", "args": [5], "object": "Wallet"})", "call"},
        {R"({"click": "Canvas/SettingsPanel/MusicButton"})", "click"},
        {R"({"type": "Canvas/Name", "text": "Bob"})", "type"},
        {R"({"key": "Right", "seconds": 0.5})", "key"},
        {R"({"key": "Space", "frames": 3})", "key"},
        {R"({"joystick": [1, 0], "seconds": 2})", "joystick"},
        {R"({"joystick": [0, -0.5], "frames": 30, "object": "Canvas/Joystick"})", "joystick"},
        {R"({"pointer": "down", "at": [100, 200]})", "pointer"},
        {R"({"pointer": "move", "on": "Canvas/Panel", "id": 2})", "pointer"},
        {R"({"pointer": "up", "at": [0, 0], "id": -1})", "pointer"},
        {R"({"mic": "voice.wav"})", "mic"},
        {R"({"mic": "silence"})", "mic"},
        {R"({"mic": "none"})", "mic"},
        {R"({"pause": true})", "pause"},
        {R"({"focus": false})", "focus"},
        {R"({"restart": true})", "restart"},
        {R"({"quit": true})", "quit"},
        {R"({"language": "es"})", "language"},
        {R"({"dump_prefs": "out/prefs.json"})", "dump_prefs"},
        {R"({"set_pref": {"A": {"int": 5}, "B": {"float": 1.5}, "C": {"string": "x"},
                          "D": {"delete": true}}})",
         "set_pref"},
        {R"({"screenshot": "shot.png"})", "screenshot"},
        {R"({"expect": {"pref": "S.Music", "equals": 0}})", "expect"},
        {R"({"expect": {"pref": "Money", "equals": {"float": 12.5}}})", "expect"},
        {R"({"expect": {"pref": "S.Lang", "exists": false}})", "expect"},
        {R"({"expect": {"label": "Canvas/TopBar/Money", "text": "0"}})", "expect"},
        {R"({"expect": {"active": "Audio/Music", "equals": false}})", "expect"},
        {R"({"expect": {"log": "open URL", "level": "info"}})", "expect"},
        {R"({"expect": {"log": "error text", "exists": false}})", "expect"},
        {R"({"expect": {"log": "booted", "since": "start"}})", "expect"},
        {R"({"call": "CurrencyStorage.SpendMoney", "args": [1], "result": "paid"})", "call"},
        {R"({"expect": {"result": "paid", "equals": true}})", "expect"},
        {R"({"frames": 1, "comment": "a note for the reader"})", "frames"},
    };
    // The error text is made anew for each row, so a message printed for one step cannot come from
    // an earlier one.
    for (const Case& c : good) {
        std::string error;
        const StepDef* def = CheckStep(table, Json::parse(c.json), error);
        // This has to be an assertion that stops the test: the next check reads through the
        // pointer, which is null for a refused step.
        ASSERT_NE(def, nullptr) << c.json << ": " << error;
        EXPECT_EQ(def->key, c.kind) << c.json;
    }
}

// A refusal has two halves, a null definition and a message a script's writer can act on. Both are
// checked, since a null with an empty or misleading text would leave the writer guessing.
TEST(CheckStep, MistakesAreRefusedWithTheReason) {
    std::vector<StepDef> table = ScenarioStepTable();
    // The numeric rows sit outside what the value can hold: 3000000000 is above the 32-bit maximum
    // of 2147483647, and 1e300 is far above the largest float, about 3.4e38. The key row with 1
    // second and 60 frames is refused although both give the same length, because a hold takes
    // exactly one measure. A pointer needs exactly one of "at" and "on" in the same way.
    const Case bad[] = {
        {R"([1, 2])", "a step is a JSON object"},
        {R"({})", "unknown step"},
        {R"({"jump": 3})", "unknown step"},
        {R"({"frame": 3})", "unknown step"},
        {R"({"frames": 3, "object": "x"})", "\"frames\" step has an unknown field \"object\""},
        {R"({"click": "A", "at": [1, 2]})", "\"click\" step has an unknown field \"at\""},
        {R"({"key": "Right", "seconds": 1, "bogus": 0})", "\"key\" step has an unknown field"},
        {R"({"frames": -1})", "\"frames\" wants a whole number"},
        {R"({"frames": 1.5})", "\"frames\" wants a whole number"},
        {R"({"frames": "10"})", "\"frames\" wants a whole number"},
        {R"({"frames": 100000000000})", "\"frames\" wants a whole number"},
        {R"({"seconds": -2})", "\"seconds\" wants a number"},
        {R"({"utc_advance": "1h"})", "\"utc_advance\" wants a number"},
        {R"({"call": "ToggleMusic"})", "\"call\" wants \"Type.Operation\""},
        {R"({"call": "A.B", "args": 5})", "\"args\" wants an array"},
        {R"({"click": 3})", "\"click\" wants a string"},
        {R"({"type": "Canvas/Name"})", "\"text\" wants a string"},
        {R"({"key": "Right"})", "a hold wants \"seconds\" or \"frames\""},
        {R"({"key": "Right", "seconds": 1, "frames": 60})", "a hold wants"},
        {R"({"key": "", "seconds": 1})", "\"key\" wants a key name"},
        {R"({"joystick": [1], "seconds": 1})", "\"joystick\" wants [x, y]"},
        {R"({"pointer": "tap", "at": [1, 2]})", "\"pointer\" wants \"down\""},
        {R"({"pointer": "down"})", "a pointer step wants \"at\""},
        {R"({"pointer": "down", "at": [1, 2], "on": "A"})", "a pointer step wants \"at\""},
        {R"({"pointer": "down", "at": [1, 2], "id": 1000})", "\"id\" wants a finger id"},
        {R"({"mic": 1})", "\"mic\" wants a string"},
        {R"({"pause": "yes"})", "\"pause\" wants true or false"},
        {R"({"restart": false})", "\"restart\" wants true"},
        {R"({"language": "es-ES!"})", "\"language\" wants a language code"},
        {R"({"set_pref": {"A": 5}})", "\"A\": wants one of"},
        {R"({"set_pref": {"A": {"int": 3000000000}}})", "\"A\": \"int\" is outside"},
        {R"({"set_pref": {"A": {"int": 1.5}}})", "\"A\": \"int\" wants a whole number"},
        {R"({"set_pref": {"A": {"float": 1e300}}})", "\"A\": \"float\" is outside"},
        {R"({"set_pref": {"A": {"delete": false}}})", "\"A\": \"delete\" wants true"},
        {R"({"set_pref": {"A": {"bool": true}}})", "\"A\": unknown value type \"bool\""},
        {R"({"set_pref": {"A": {"int": 1, "float": 2}}})", "\"A\": wants one of"},
        {R"({"expect": "S.Music"})", "\"expect\" wants an object"},
        {R"({"expect": {"pref": "S.Music"}})", "a \"pref\" expectation wants"},
        {R"({"expect": {"pref": "S.Music", "equals": 1, "exists": true}})",
         "a \"pref\" expectation wants"},
        {R"({"expect": {"pref": "S.Music", "equals": [1]}})", "\"equals\" wants a number"},
        {R"({"expect": {"pref": "S.Music", "equals": {"delete": true}}})", "\"equals\" wants"},
        {R"({"expect": {"pref": "A", "label": "B", "text": "x"}})", "an expectation checks one"},
        {R"({"expect": {"label": "A", "equals": "x"}})",
         "\"label\" expectation has an unknown field \"equals\""},
        {R"({"expect": {"active": "A", "equals": 1}})", "\"equals\" wants true or false"},
        {R"({"expect": {"log": "x", "level": "debug"}})", "\"level\" wants \"info\""},
        {R"({"expect": {"value": 3}})", "an expectation wants"},
        {R"({"expect": {"log": "x", "since": "yesterday"}})", "\"since\" wants \"start\""},
        {R"({"expect": {"result": "paid"}})", "a \"result\" expectation wants \"equals\""},
        {R"({"expect": {"result": 3, "equals": 3}})", "\"result\""},
        {R"({"call": "CurrencyStorage.SpendMoney", "result": 5})", "\"result\""},
    };
    // These checks do not stop the test, so one run reports every row that went wrong.
    for (const Case& c : bad) {
        std::string error;
        EXPECT_EQ(CheckStep(table, Json::parse(c.json), error), nullptr) << c.json;
        // Only the start is compared, which leaves the tail of a message free to change. An error
        // left empty fails too, as no expected prefix in the table is empty.
        EXPECT_TRUE(error.starts_with(c.kind)) << c.json << " gave: " << error;
    }
}

// The conversion works at 60 frames a second and rounds a part frame up, so a wait is not shorter
// than asked. Zero stays zero: there is no minimum of one frame.
TEST(FramesForSeconds, RoundsUpToWholeFramesWithoutAddingOneForFloatNoise) {
    EXPECT_EQ(FramesForSeconds(0), 0);
    EXPECT_EQ(FramesForSeconds(1), 60);
    EXPECT_EQ(FramesForSeconds(0.5), 30);
    // A tenth of a second is 6 frames, and 0.1 has no exact binary form; a plain round-up of a
    // product a hair above 6 would give 7.
    EXPECT_EQ(FramesForSeconds(0.1), 6);
    // This is 0.06 of a frame, and a positive time still has to take one.
    EXPECT_EQ(FramesForSeconds(0.001), 1);
    EXPECT_EQ(FramesForSeconds(0.02), 2);  // 1.2 frames
    EXPECT_EQ(FramesForSeconds(600), 36000);
}

}  // namespace
}  // namespace farm::test
