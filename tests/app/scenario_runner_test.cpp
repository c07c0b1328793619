// The runner end to end on the real game: exit codes, failure reports, the store across restarts,
// files beside the script, and the clocks the steps move.
#include "tests/app/app_fixture.h"

#include <fstream>

#include "app/prefs_json.h"
#include "core/currency_storage.h"
#include "platform/storage.h"
#include "platform/ui.h"

namespace farm::test {
namespace {

using Runner = AppTest;

// The count in the closing line covers expectations as well as actions.
TEST_F(Runner, EveryStepPassingExitsZero) {
    EXPECT_EQ(Run(Steps(Json::parse(R"([{"frames": 2},
        {"set_pref": {"Probe": {"int": 3}}}, {"expect": {"pref": "Probe", "equals": 3}}])"))),
              0)
        << err();
    EXPECT_NE(out().find("scenario passed: 3 step(s)"), std::string::npos) << out();
}

// The report has to be enough to find the fault without a rerun: the step's index counted from
// zero, the step itself as compact JSON, and the value found in its typed form.
TEST_F(Runner, FailedExpectationExitsOneNamingTheStepAndTheActualValue) {
    int code = Run(Steps(Json::parse(R"([{"set_pref": {"Probe": {"int": 3}}},
        {"expect": {"pref": "Probe", "equals": 4}}, {"frames": 1}])")));
    EXPECT_EQ(code, 1);
    EXPECT_NE(err().find(R"(steps[1] {"expect":{"pref":"Probe","equals":4}}: FAILED: )"),
              std::string::npos)
        << err();
    EXPECT_NE(err().find(R"(actual {"int":3})"), std::string::npos) << err();
}

// An expectation only looks, so the run can go on after it fails and gather more failures. An
// action that fails leaves the game in a state later steps were not written for, so the run ends
// there.
TEST_F(Runner, EveryFailedExpectationIsReportedButAFailedActionStopsTheRun) {
    int code = Run(Steps(Json::parse(R"([
        {"expect": {"pref": "Missing.One", "exists": true}},
        {"expect": {"pref": "Missing.Two", "equals": "x"}},
        {"click": "No/Such/Button"},
        {"expect": {"pref": "Missing.Three", "exists": true}}])")));
    EXPECT_EQ(code, 1);
    EXPECT_NE(err().find("steps[0]"), std::string::npos) << err();
    EXPECT_NE(err().find("steps[1]"), std::string::npos) << err();
    EXPECT_NE(
        err().find(R"(steps[2] {"click":"No/Such/Button"}: FAILED: no object at "No/Such/Button")"),
        std::string::npos)
        << err();
    // The brace belongs to the echoed step, so this looks for a report of that step and not for a
    // bare mention of its index.
    EXPECT_EQ(err().find("steps[3] {"), std::string::npos) << err();
    // Of four steps, two failed as expectations and the third stopped the run, which leaves one.
    EXPECT_NE(err().find("1 step(s) not run"), std::string::npos) << err();
}

// Exit code 2 means that the script could not be run, as opposed to 1 for a run that failed. Three
// causes share it: a trailing comma, a file that is not there, and a document without "steps".
TEST_F(Runner, ScriptThatDoesNotParseExitsTwo) {
    WriteText(dir() / "broken.json", R"({"steps": [{"frames": 1},]})");
    EXPECT_EQ(Command({(dir() / "broken.json").string()}), 2);
    EXPECT_NE(err().find("is not valid JSON"), std::string::npos) << err();

    EXPECT_EQ(Command({(dir() / "absent.json").string()}), 2);
    EXPECT_NE(err().find("cannot read"), std::string::npos) << err();

    WriteText(dir() / "nosteps.json", R"({"step": []})");
    EXPECT_EQ(Command({(dir() / "nosteps.json").string()}), 2);
}

// The script is checked as a whole before anything runs, and the three faulty steps are reported
// together, so a writer can mend them in one pass.
TEST_F(Runner, UnknownStepExitsTwoBeforeTheGameStarts) {
    int code = Run(Steps(Json::parse(R"([{"set_pref": {"Probe": {"int": 1}}}, {"jump": 3},
                                         {"frames": "ten"}, {"expect": {"label": "A"}}])")));
    EXPECT_EQ(code, 2);
    EXPECT_NE(err().find(R"(steps[3] {"expect":{"label":"A"}}: a "label" expectation wants)"),
              std::string::npos)
        << err();
    EXPECT_NE(err().find(R"(steps[1] {"jump":3}: unknown step)"), std::string::npos) << err();
    EXPECT_NE(err().find(R"(steps[2] {"frames":"ten"}: "frames" wants)"), std::string::npos)
        << err();
    // Nothing ran: the seed before the bad step never reached the store.
    EXPECT_FALSE(std::filesystem::exists(dataDir() / "prefs.json"));
}

// The cases are no script, an option without its value, two scripts, an unknown option and bad
// sizes. "100x2400" and "1080x9000" are well formed and still refused, so the size has limits as
// well as a shape.
TEST_F(Runner, CommandLineMistakesExitTwo) {
    EXPECT_EQ(Command({}), 2);
    EXPECT_EQ(Command({"a.json", "--data-dir"}), 2);
    EXPECT_EQ(Command({"a.json", "b.json"}), 2);
    EXPECT_EQ(Command({"a.json", "--frobnicate"}), 2);
    for (const char* size :
         {"1080", "1080x", "x2400", "1080x2400x1", "100x2400", "1080x9000", "-1080x2400", "axb"})
        EXPECT_EQ(Command({"a.json", "--size", size}), 2) << size;
    EXPECT_EQ(Command({"a.json", "--size"}), 2);
}

TEST_F(Runner, SizeSetsTheScreenThatTheDumpMeasuresInPixels) {
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the command reads it.
    std::ofstream(dir() / "phone.json") << R"({"steps": [{"dump_scene": "scene.json"}]})";
    ASSERT_EQ(Command({(dir() / "phone.json").string(), "--size", "1080x2400", "--data-dir",
                       dataDir().string(), "--quiet"}),
              0)
        << err();
    std::ifstream in(dir() / "scene.json");
    const Json dump = Json::parse(in);
    // Finds an object by its path in the dump and returns its screen rectangle as [x, y, width,
    // height], or null if the object or its RectTransform is not there.
    auto rectOf = [&](const std::string& path) {
        for (const Json& o : dump["objects"])
            if (o["path"] == path)
                for (const Json& c : o["components"])
                    if (c["type"] == "RectTransform") return c["screenRect"];
        return Json();
    };
    // The root canvas fills the screen exactly, which shows that the rectangles are in screen
    // pixels and not in the canvas's own units.
    EXPECT_EQ(rectOf("Canvas"), Json::parse("[0, 0, 1080, 2400]"));
    // The top bar spans the screen's width along its top edge.
    Json bar = rectOf("Canvas/TopBar");
    // Stops on a null from the lookup, since the lines below read its elements as numbers.
    ASSERT_TRUE(bar.is_array()) << bar;
    EXPECT_NEAR(bar[0].get<double>(), 0, 0.01);
    EXPECT_NEAR(bar[2].get<double>(), 1080, 0.01);
    // The y axis points up, so the top edge is the lower edge plus the height, and it must meet
    // the screen's height of 2400.
    EXPECT_NEAR(bar[1].get<double>() + bar[3].get<double>(), 2400, 0.01);
    EXPECT_GT(bar[3].get<double>(), 0);
}

// The values pass through the file on disk between the two runs of the game. The string is deleted
// after the restart, so its absence from the dump shows that a delete reaches a value loaded from
// an earlier run.
TEST_F(Runner, SetPrefSurvivesARestartAndDumpsBesideTheScript) {
    int code = Run(Steps(Json::parse(R"([
        {"set_pref": {"Seed.Int": {"int": 5}, "Seed.Float": {"float": 1.5},
                      "Seed.String": {"string": "x"}}},
        {"restart": true},
        {"expect": {"pref": "Seed.Int", "equals": {"int": 5}}},
        {"expect": {"pref": "Seed.Float", "equals": 1.5}},
        {"set_pref": {"Seed.String": {"delete": true}}},
        {"dump_prefs": "out/prefs.json"}])")));
    ASSERT_EQ(code, 0) << err();
    Json dumped;
    // The dump was named by a relative path in a folder that the script did not create, so the
    // step has to make "out" itself, beside the script.
    ASSERT_TRUE(TryParseJson(ReadText(dir() / "out" / "prefs.json"), dumped));
    EXPECT_EQ(dumped["Seed.Int"], Json::parse(R"({"int": 5})"));
    EXPECT_EQ(dumped["Seed.Float"], Json::parse(R"({"float": 1.5})"));
    EXPECT_FALSE(dumped.contains("Seed.String"));

    // The dump is the seed form: feeding it back gives the same store.
    Log log;
    log.SetEcho(false);
    // A second store with a file of its own, so that nothing from the game's store can leak into
    // the comparison.
    PreferenceStore copy(dir() / "copy.json", log);
    std::string error;
    ASSERT_TRUE(ApplyPrefsJson(copy, dumped, error)) << error;
    // The whole documents are compared, so a type lost on the way, such as a float read back as an
    // int, would show.
    EXPECT_EQ(PrefsToJson(copy), dumped);
}

// A bare number compares by value, so a stored float 2 equals 2. The typed form also asks for the
// type, so {"int": 2} fails against the same entry, and the report shows 2.0 to make the
// difference visible.
TEST_F(Runner, TypedExpectationChecksTheType) {
    int code = Run(Steps(Json::parse(R"([{"set_pref": {"F": {"float": 2}}},
        {"expect": {"pref": "F", "equals": 2}},
        {"expect": {"pref": "F", "equals": {"int": 2}}}])")));
    EXPECT_EQ(code, 1);
    // The run goes on to the step after this one, so its silence here means that it passed.
    EXPECT_EQ(err().find("steps[1]"), std::string::npos) << err();
    EXPECT_NE(err().find(R"(steps[2] {"expect":{"pref":"F","equals":{"int":2}}}: FAILED: "F": )"
                         R"(actual {"float":2.0})"),
              std::string::npos)
        << err();
}

// The script sets no pref, yet the file is there afterwards: quitting writes the store out. The
// frames step fails because no game is left to run it.
TEST_F(Runner, QuitFlushesAndLaterFramesNeedARestart) {
    int code = Run(Steps(Json::parse(R"([{"quit": true}, {"frames": 1}])")));
    EXPECT_EQ(code, 1);
    EXPECT_NE(err().find("the game has quit"), std::string::npos) << err();
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "prefs.json"));
}

/// Closes the game from inside, as an exit button would.
class ExitOnUpdate : public Component {
  public:
    static constexpr const char* kTypeName = "ExitOnUpdate";
    // Asks in every update, so the request comes in the first frame the object lives through,
    // however many frames the step wants.
    void Update() override { engine().RequestQuit(); }
};

// The step asks for five frames but the game ends during them. That is a valid way for a game to
// end, so the step passes, and only the next step that needs a running game aborts.
TEST_F(Runner, GameThatAsksToQuitEndsLikeAClosedWindow) {
    ScenarioSession& s = Session();
    s.engine()->CreateObject("Exit").AddComponent<ExitOnUpdate>();
    ASSERT_EQ(Step(Json::parse(R"({"frames": 5})")).status, StepStatus::Passed);
    EXPECT_FALSE(s.running());
    // The engine can still be asked about its state after the game has ended.
    EXPECT_TRUE(s.engine()->HasQuit());
    EXPECT_EQ(Step(Json::parse(R"({"frames": 1})")).status, StepStatus::Aborted);
    // A restart makes a new game without the exit object, so it keeps running.
    ASSERT_EQ(Step(Json::parse(R"({"restart": true})")).status, StepStatus::Passed);
    EXPECT_TRUE(s.running());
}

// Moving the wall clock stands for time away from the game, such as hours between two visits.
// Nothing may be simulated for it: no frame runs and real time stands still, which is why those
// two are compared for exact equality.
TEST_F(Runner, UtcAdvanceMovesOnlyTheWallClock) {
    ScenarioSession& s = Session();
    Engine& engine = *s.engine();
    int64_t utc = s.clock().UtcNowTicks();
    double real = s.clock().RealSeconds();
    int64_t frames = engine.time().frameCount;
    ASSERT_EQ(Step(Json::parse(R"({"utc_advance": 3600})")).status, StepStatus::Passed);
    EXPECT_EQ(s.clock().UtcNowTicks() - utc, 3600 * kTicksPerSecond);
    EXPECT_EQ(s.clock().RealSeconds(), real);
    EXPECT_EQ(engine.time().frameCount, frames);
}

TEST_F(Runner, FramesMoveEveryClockTogether) {
    ScenarioSession& s = Session();
    Engine& engine = *s.engine();
    int64_t utc = s.clock().UtcNowTicks();
    double real = s.clock().RealSeconds();
    // Held by value, so the copy keeps the old readings while the engine's own clock moves on.
    Time before = engine.time();
    ASSERT_EQ(Step(Json::parse(R"({"seconds": 10})")).status, StepStatus::Passed);
    Time after = engine.time();
    // Ten seconds at 60 frames a second.
    EXPECT_EQ(after.frameCount - before.frameCount, 600);
    // The engine's game times get a looser tolerance than the real-time clocks below.
    EXPECT_NEAR(after.time - before.time, 10.0, 1e-3);
    EXPECT_NEAR(after.unscaledTime - before.unscaledTime, 10.0, 1e-3);
    EXPECT_NEAR(s.clock().RealSeconds() - real, 10.0, 1e-9);
    EXPECT_NEAR(after.realtimeSinceStartup - before.realtimeSinceStartup, 10.0, 1e-9);
    // Exact on purpose: 600 steps of a sixtieth of a second must add up to ten whole seconds of
    // ticks, with no rounding error piling up.
    EXPECT_EQ(s.clock().UtcNowTicks() - utc, 10 * kTicksPerSecond);
}

// The wall clock belongs to the player's world and goes on over a restart, while real time counts
// from the start of the game.
TEST_F(Runner, RestartKeepsTheWallClockAndStartsRealTimeAgain) {
    ScenarioSession& s = Session();
    ASSERT_EQ(Step(Json::parse(R"({"seconds": 5})")).status, StepStatus::Passed);
    int64_t utc = s.clock().UtcNowTicks();
    ASSERT_EQ(Step(Json::parse(R"({"restart": true})")).status, StepStatus::Passed);
    // Not an equality, as starting the game may itself take some time on this clock.
    EXPECT_GE(s.clock().UtcNowTicks(), utc);
    // Five seconds had passed before the restart, so a value below one shows that the count began
    // again.
    EXPECT_LT(s.clock().RealSeconds(), 1.0);
}

TEST_F(Runner, LogExpectationSeesLinesOfEveryRunAndTheirLevel) {
    ScenarioSession& s = Session();
    // Written to the first game's log. The restart replaces that game, so the line is found later
    // only because the session keeps what it collected.
    s.engine()->log().Warning("Probe: first run");
    ASSERT_EQ(Step(Json::parse(R"({"restart": true})")).status, StepStatus::Passed);
    s.engine()->log().Info("Probe: second run");
    // The text is matched as a part of the line: "Probe: second" is found in "Probe: second run",
    // so expecting it to be absent fails. A level narrows the match, and "exists": false turns the
    // result round.
    const std::pair<const char*, StepStatus> cases[] = {
        {R"({"expect": {"log": "Probe: first run"}})", StepStatus::Passed},
        {R"({"expect": {"log": "Probe: first run", "level": "warning"}})", StepStatus::Passed},
        {R"({"expect": {"log": "Probe: first run", "level": "error"}})", StepStatus::Failed},
        {R"({"expect": {"log": "Probe: second run", "level": "info"}})", StepStatus::Passed},
        {R"({"expect": {"log": "Probe: third run"}})", StepStatus::Failed},
        {R"({"expect": {"log": "Probe: third run", "exists": false}})", StepStatus::Passed},
        {R"({"expect": {"log": "Probe: second", "exists": false}})", StepStatus::Failed},
    };
    for (const auto& [json, status] : cases)
        EXPECT_EQ(Step(Json::parse(json)).status, status) << json;
    // A miss caused only by the level names the line that was found and its real level, which
    // spares the writer a search through the log.
    StepResult wrongLevel =
        Step(Json::parse(R"({"expect": {"log": "first run", "level": "error"}})"));
    EXPECT_NE(wrongLevel.message.find("at another level: [warning] Probe: first run"),
              std::string::npos)
        << wrongLevel.message;
}

// Without a window, an old line would satisfy a later expectation for good. An action that follows
// an expectation opens a new window, and expectations in a row share it, so several lines of one
// action can be checked in any order.
TEST_F(Runner, LogExpectationSeesOnlyLinesSinceThePreviousExpectations) {
    ScenarioSession& s = Session();
    // No expectation has run yet, so the first window reaches back over this line.
    s.engine()->log().Info("Probe: before");
    EXPECT_EQ(Step(Json::parse(R"({"expect": {"log": "Probe: before"}})")).status,
              StepStatus::Passed);
    // This action comes after an expectation and so moves the start of the window past "Probe:
    // before".
    ASSERT_EQ(Step(Json::parse(R"({"frames": 1})")).status, StepStatus::Passed);
    s.engine()->log().Info("Probe: first");
    s.engine()->log().Info("Probe: second");
    // Expectations in a row share the window the frames step opened.
    const std::pair<const char*, StepStatus> cases[] = {
        {R"({"expect": {"log": "Probe: first"}})", StepStatus::Passed},
        {R"({"comment": "a note keeps the window"})", StepStatus::Passed},
        {R"({"expect": {"log": "Probe: second"}})", StepStatus::Passed},
        {R"({"expect": {"log": "Probe: before"}})", StepStatus::Failed},
        {R"({"expect": {"log": "Probe: before", "exists": false}})", StepStatus::Passed},
        {R"({"expect": {"log": "Probe: before", "since": "start"}})", StepStatus::Passed},
        {R"({"expect": {"log": "Probe: before", "since": "start", "exists": false}})",
         StepStatus::Failed},
    };
    for (const auto& [json, status] : cases)
        EXPECT_EQ(Step(Json::parse(json)).status, status) << json;
    // The line exists but lies before the window. The message says so, which tells a stale match
    // from a line that was not logged.
    StepResult stale = Step(Json::parse(R"({"expect": {"log": "Probe: before"}})"));
    EXPECT_NE(stale.message.find("logged before the previous expectation: [info] Probe: before"),
              std::string::npos)
        << stale.message;
    // The next action opens a new window: what was seen is gone from it.
    ASSERT_EQ(Step(Json::parse(R"({"frames": 1})")).status, StepStatus::Passed);
    EXPECT_EQ(Step(Json::parse(R"({"expect": {"log": "Probe: first"}})")).status,
              StepStatus::Failed);
    // Logged after an expectation and with no step in between. It is still found, because the
    // window has a start but no fixed end.
    s.engine()->log().Info("Probe: third");
    EXPECT_EQ(Step(Json::parse(R"({"expect": {"log": "Probe: third"}})")).status,
              StepStatus::Passed);
}

// A call passes when the operation ran, whatever it returned. What it returned is stored under the
// given name and judged by a later expectation.
TEST_F(Runner, CallResultsAreKeptByNameForExpectations) {
    ScenarioSession& s = Session();
    ASSERT_EQ(Step(Json::parse(R"({"call": "CurrencyStorage.SetMoney", "args": [10]})")).status,
              StepStatus::Passed);
    // The balance is 10: paying 4 works and gives true, and paying 400 is refused and gives false,
    // yet both calls pass as steps. AddWheat returns nothing, which is kept as null. A name that
    // no call has stored fails the expectation, so a typo cannot pass as null.
    const std::pair<const char*, StepStatus> cases[] = {
        {R"({"call": "CurrencyStorage.SpendMoney", "args": [4], "result": "paid"})",
         StepStatus::Passed},
        {R"({"call": "CurrencyStorage.SpendMoney", "args": [400], "result": "broke"})",
         StepStatus::Passed},
        {R"({"call": "CurrencyStorage.AddWheat", "args": [2], "result": "nothing"})",
         StepStatus::Passed},
        {R"({"expect": {"result": "paid", "equals": true}})", StepStatus::Passed},
        {R"({"expect": {"result": "paid", "equals": false}})", StepStatus::Failed},
        {R"({"expect": {"result": "broke", "equals": false}})", StepStatus::Passed},
        {R"({"expect": {"result": "nothing", "equals": null}})", StepStatus::Passed},
        {R"({"expect": {"result": "unknown", "equals": true}})", StepStatus::Failed},
    };
    for (const auto& [json, status] : cases)
        EXPECT_EQ(Step(Json::parse(json)).status, status) << json;
    EXPECT_EQ(Step(Json::parse(R"({"expect": {"result": "paid", "equals": false}})")).message,
              R"(result "paid": actual true, expected false)");
    // 10 - 4 = 6: the refused payment of 400 took nothing.
    EXPECT_FLOAT_EQ(s.engine()->FindFirst<CurrencyStorage>()->Money(), 6);
}

// The number is checked against the enum before the operation runs, so a value with no meaning
// does not reach the game. The message counts arguments from 1 and lists the accepted names.
TEST_F(Runner, AnEnumArgumentOutsideItsValuesAbortsTheCall) {
    StepResult r =
        Step(Json::parse(R"({"call": "GameSettingsUI.SetLanguageExternal", "args": [99]})"));
    EXPECT_EQ(r.status, StepStatus::Aborted);
    EXPECT_EQ(r.message,
              "GameSettingsUI.SetLanguageExternal: argument 1 is 99, outside 0..3 (English, "
              "Russian, Spanish, Portuguese)");
    // The default of -1 tells a missing pref from a stored 0, so this shows that the saved
    // language is there and was left alone.
    EXPECT_EQ(Session().engine()->prefs().GetInt("S.Lang", -1), 0);
}

// A label can be checked in two ways: "text" is the full string with its markup, and "shown" is
// what a player sees at that moment. If both are given, both must hold.
TEST_F(Runner, ActiveAndLabelExpectationsReadTheScene) {
    ScenarioSession& s = Session();
    Engine& engine = *s.engine();
    GameObject& probe = engine.CreateObject("ProbeRoot");
    GameObject& child = engine.CreateObject("Child", &probe);
    child.AddComponent<Text>().text = "hello";
    GameObject& typing = engine.CreateObject("Typing", &probe);
    Text& typed = typing.AddComponent<Text>();
    typed.text = "<b>¡Hola</b> mundo";
    // Tags do not count towards the limit, and characters are counted, not bytes: "¡" takes two
    // bytes in UTF-8 but is one character, so four of them give "¡Hol".
    typed.maxVisibleCharacters = 4;  // part way through a typing effect
    GameObject& hidden = engine.CreateObject("Hidden", &probe);
    probe.SetActive(true);
    hidden.SetActive(false);
    // Two rows are easy to misread. An absent object fails even when inactive is expected, so a
    // misspelt path cannot pass. "ProbeRoot" has no Text of its own and passes by way of the one
    // on its child.
    const std::pair<const char*, StepStatus> cases[] = {
        {R"({"expect": {"active": "ProbeRoot/Child", "equals": true}})", StepStatus::Passed},
        {R"({"expect": {"active": "ProbeRoot/Hidden", "equals": false}})", StepStatus::Passed},
        {R"({"expect": {"active": "ProbeRoot/Hidden", "equals": true}})", StepStatus::Failed},
        {R"({"expect": {"active": "ProbeRoot/Nobody", "equals": false}})", StepStatus::Failed},
        {R"({"expect": {"label": "ProbeRoot/Child", "text": "hello"}})", StepStatus::Passed},
        {R"({"expect": {"label": "ProbeRoot", "text": "hello"}})", StepStatus::Passed},
        {R"({"expect": {"label": "ProbeRoot/Child", "text": "Hello"}})", StepStatus::Failed},
        {R"({"expect": {"label": "ProbeRoot/Hidden", "text": ""}})", StepStatus::Failed},
        {R"({"expect": {"label": "ProbeRoot/Child", "shown": "hello"}})", StepStatus::Passed},
        {R"({"expect": {"label": "ProbeRoot/Typing", "shown": "¡Hol"}})", StepStatus::Passed},
        {R"({"expect": {"label": "ProbeRoot/Typing", "shown": "¡Hola mundo"}})",
         StepStatus::Failed},
        {R"({"expect": {"label": "ProbeRoot/Typing", "text": "<b>¡Hola</b> mundo", "shown": "¡Hol"}})",
         StepStatus::Passed},
        {R"({"expect": {"label": "ProbeRoot/Typing", "text": "¡Hola mundo", "shown": "¡Hol"}})",
         StepStatus::Failed},
    };
    for (const auto& [json, status] : cases)
        EXPECT_EQ(Step(Json::parse(json)).status, status) << json;
    StepResult wrong =
        Step(Json::parse(R"({"expect": {"label": "ProbeRoot/Child", "text": "x"}})"));
    EXPECT_EQ(wrong.message, R"("ProbeRoot/Child" shows "hello", expected "x")");
}

// The checks come before any touch is sent, which is why these objects need no canvas or
// rectangle. Each obstacle has a message of its own, so a script's writer can tell a wrong path
// from a button that is not ready yet.
TEST_F(Runner, ClickRefusesWhatAPlayerCouldNotPress) {
    ScenarioSession& s = Session();
    Engine& engine = *s.engine();
    GameObject& plain = engine.CreateObject("ProbePlain");
    GameObject& off = engine.CreateObject("ProbeOff");
    off.AddComponent<Button>().interactable = false;
    GameObject& hidden = engine.CreateObject("ProbeHidden");
    hidden.AddComponent<Button>();
    // The button stays interactable here, so only the inactive object can be the reason for the
    // refusal.
    hidden.SetActive(false);
    (void)plain;
    const std::pair<const char*, const char*> cases[] = {
        {R"({"click": "ProbeNone"})", R"(no object at "ProbeNone")"},
        {R"({"click": "ProbePlain"})", R"(no Button on "ProbePlain")"},
        {R"({"click": "ProbeOff"})", R"(the button "ProbeOff" is not interactable)"},
        {R"({"click": "ProbeHidden"})", R"(the button "ProbeHidden" is inactive in the hierarchy)"},
    };
    for (const auto& [json, message] : cases) {
        StepResult r = Step(Json::parse(json));
        EXPECT_EQ(r.status, StepStatus::Aborted) << json;
        // The full message is compared, so the path must appear in it just as the script gave it.
        EXPECT_EQ(r.message, message) << json;
    }
}

// A call can go wrong at the operation's name, at the object's path, at the component on that
// object, or at the type of an argument. Each of these stops the step with its own reason.
TEST_F(Runner, CallNeedsAKnownOperationAndATarget) {
    ScenarioSession& s = Session();
    // Exists but carries no CurrencyStorage, which separates "no such object" from "object without
    // that component".
    s.engine()->CreateObject("ProbeEmpty");
    const std::pair<const char*, const char*> cases[] = {
        {R"({"call": "Nobody.Nothing"})",
         R"(no operation "Nobody.Nothing" (no Nobody in the game so far))"},
        {R"({"call": "CurrencyStorage.AddMoney", "args": [1], "object": "ProbeAbsent"})",
         R"(no object at "ProbeAbsent")"},
        {R"({"call": "CurrencyStorage.AddMoney", "args": [1], "object": "ProbeEmpty"})",
         R"(no CurrencyStorage on "ProbeEmpty")"},
        {R"({"call": "CurrencyStorage.AddMoney", "args": ["lots"]})",
         "CurrencyStorage.AddMoney: argument 1 has the wrong type"},
    };
    // The checks go on after a mismatch, so one run shows every message that differs.
    for (const auto& [json, message] : cases) {
        StepResult r = Step(Json::parse(json));
        EXPECT_EQ(r.status, StepStatus::Aborted) << json;
        EXPECT_EQ(r.message, message) << json;
    }
}

}  // namespace
}  // namespace farm::test
