// Scenario steps on a game its host started and keeps (a page's test hook): the runner's steps
// drive it through the host's frames, hand back what they wrote, leave it playing, and refuse the
// steps that need the runner's own clocks, microphone or restarts.
#include "tests/app/app_fixture.h"

#include "app/scenario_on_game.h"
#include "core/currency_storage.h"
#include "platform/storage.h"

namespace farm::test {
namespace {

class OnGame : public AppTest {
  protected:
    /// The host's game: a session of its own stands in for the page's window loop.
    ScenarioSession& Host() { return Session(); }

    AttachedGame Attached() {
        AttachedGame game;
        game.engine = Host().engine();
        game.runFrame = [this](double seconds) {
            ++hostFrames_;
            seconds_ += seconds;
            Host().host()->Frame(seconds);
        };
        return game;
    }
    Json Run(const std::string& script) { return RunScenarioOnGame(script, Attached(), dataDir()); }

    int hostFrames_ = 0;
    double seconds_ = 0;
};

TEST_F(OnGame, StepsChangeTheRunningGameAndHandBackTheirFiles) {
    Json r = Run(R"({"steps": [
        {"call": "CurrencyStorage.SetMoney", "args": [1234]},
        {"call": "CurrencyStorage.SetWheat", "args": [56]},
        {"frames": 30},
        {"dump_prefs": "out/prefs.json"},
        {"dump_scene": "scene.json"}]})");
    ASSERT_EQ(r["code"], 0) << r.dump(1);
    EXPECT_NE(r["out"].get<std::string>().find("scenario passed: 5 step(s)"), std::string::npos);
    // The host ran every frame, at the runner's frame length.
    EXPECT_GE(hostFrames_, 30);
    EXPECT_NEAR(seconds_, hostFrames_ * ScenarioSession::kFrameSeconds, 1e-9);
    ASSERT_TRUE(r["files"].contains("out/prefs.json")) << r["files"].dump();
    Json prefs = Json::parse(r["files"]["out/prefs.json"].get<std::string>());
    EXPECT_EQ(prefs[CurrencyStorage::WheatKey]["int"], 56) << prefs.dump();
    EXPECT_FLOAT_EQ(prefs[CurrencyStorage::MoneyKey]["float"].get<float>(), 1234.0f);
    ASSERT_TRUE(r["files"].contains("scene.json"));
    EXPECT_EQ(Json::parse(r["files"]["scene.json"].get<std::string>())["scene"],
              ScenarioSession::kMainScene);

    // The game goes on playing with what the steps did, in its own store.
    ASSERT_TRUE(Host().running());
    EXPECT_EQ(Host().engine()->prefs().GetInt(CurrencyStorage::WheatKey), 56);
    Host().RunFrames(5);
    EXPECT_TRUE(Host().running());
}

TEST_F(OnGame, ExpectationsSeeTheGamesLogFromTheRunOn) {
    Host().engine()->log().Info("logged before the hook ran");
    Json r = Run(R"({"steps": [
        {"expect": {"log": "logged before the hook ran", "since": "start", "exists": false}},
        {"call": "CurrencyStorage.AddMoney", "args": [1e300]},
        {"expect": {"log": "AddMoney ignored a non-finite amount", "level": "warning"}},
        {"expect": {"log": "a line nobody logs"}}]})");
    EXPECT_EQ(r["code"], 1);
    const std::string err = r["err"].get<std::string>();
    EXPECT_NE(err.find("steps[3]"), std::string::npos) << r.dump(1);
    EXPECT_EQ(err.find("steps[0]"), std::string::npos) << r.dump(1);
    EXPECT_EQ(err.find("steps[2]"), std::string::npos) << r.dump(1);
    // The hook's sink went with it: the game logs on without it.
    Host().engine()->log().Info("after the hook");
    Host().RunFrames(1);
}

TEST_F(OnGame, StepsThatNeedTheRunnersOwnGameAreRefusedAndTheGamePlaysOn) {
    for (const char* step : {R"({"quit": true})", R"({"restart": true})", R"({"utc_advance": 60})",
                             R"({"mic": "silence"})", R"({"language": "es"})",
                             R"({"services_fail": true})", R"({"consent_test_device": true})"}) {
        SCOPED_TRACE(step);
        Json r = Run(std::string(R"({"steps": [)") + step + R"(, {"frames": 1}]})");
        EXPECT_EQ(r["code"], 1);
        const std::string err = r["err"].get<std::string>();
        EXPECT_NE(err.find("FAILED"), std::string::npos) << err;
        EXPECT_NE(err.find("1 step(s) not run"), std::string::npos) << err;
        EXPECT_TRUE(Host().running());
        EXPECT_FALSE(Host().engine()->QuitRequested());
    }
}

TEST_F(OnGame, ScriptsThatAreNotRunnableExitTwoAndRunNothing) {
    for (const char* script :
         {R"({"steps": [{"frames": 1},]})", R"({"step": []})", R"({"steps": [{"jump": 1}]})",
          R"({"language": "es", "steps": [{"frames": 1}]})",
          R"({"prefs": {"A": {"int": 1}}, "steps": [{"frames": 1}]})"}) {
        SCOPED_TRACE(script);
        Json r = Run(script);
        EXPECT_EQ(r["code"], 2);
        EXPECT_FALSE(r["err"].get<std::string>().empty());
        EXPECT_EQ(hostFrames_, 0);
    }
}

TEST_F(OnGame, AGameThatHasEndedRunsNoSteps) {
    AttachedGame game = Attached();
    Host().Quit();
    Json r = RunScenarioOnGame(R"({"steps": [{"frames": 3}]})", game, dataDir());
    EXPECT_EQ(r["code"], 1);
    EXPECT_NE(r["err"].get<std::string>().find("the game has ended"), std::string::npos)
        << r.dump(1);
    EXPECT_EQ(hostFrames_, 0);
}

}  // namespace
}  // namespace farm::test
