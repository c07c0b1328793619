/*
 * Checks the two ways of tying a button's click to a method of a component. The named form looks
 * the operation up in Operations and takes its arguments as Json; a wrong name or target is
 * refused when wiring, wrong arguments only when the click comes. The typed form takes a method
 * pointer, and the compiler refuses what does not fit, which the static assertions pin down. The
 * tests raise onClick directly and read the result from the settings panel, the log or the
 * preferences. In both forms a click after the target is destroyed has to pass without effect or
 * error.
 */
#include "scenes/wiring.h"

#include "core/game_settings_ui.h"
#include "platform/operations.h"
#include "scene_fixture.h"

namespace farm::test {
namespace {

// Holds one button and one settings panel as the target. Both belong to the engine; the pointers
// here only refer to them, and `settings` must not be used after a test destroys its object.
class WiringTest : public SceneTest {
  protected:
    WiringTest() {
        // The object names matter: tests look for "Button" in the error log and find the target
        // again as "Panel" to destroy it.
        button = &engine().CreateObject("Button").AddComponent<Button>();
        settings = &engine().CreateObject("Panel").AddComponent<GameSettingsUI>();
    }
    const Operations& ops = engine().Get<Operations>();
    Button* button = nullptr;
    GameSettingsUI* settings = nullptr;
};

// The second click moves on from Spanish to Portuguese, which shows that the wire stays in place
// after it has run once.
TEST_F(WiringTest, AKnownNameRunsOnTheTargetAtEachClick) {
    ASSERT_TRUE(WireClick(*button, *settings, ops, "GameSettingsUI.NextLanguage"));
    button->onClick.Raise();
    EXPECT_EQ(settings->language(), GameLanguage::Spanish);
    button->onClick.Raise();
    EXPECT_EQ(settings->language(), GameLanguage::Portuguese);
}

TEST_F(WiringTest, ArgumentsArePassedToTheOperation) {
    ASSERT_TRUE(WireClick(*button, *settings, ops, "GameSettingsUI.SetLanguageExternal",
                          Json::array({"Spanish"})));
    button->onClick.Raise();
    EXPECT_EQ(settings->language(), GameLanguage::Spanish);
}

TEST_F(WiringTest, AnUnknownNameIsAnErrorAndWiresNothing) {
    EXPECT_FALSE(WireClick(*button, *settings, ops, "GameSettingsUI.ToggleMusik"));
    // The error has to name both the operation and the button, so that a misspelt name can be
    // traced to the place that uses it.
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "GameSettingsUI.ToggleMusik"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "Button"));
    EXPECT_EQ(button->onClick.SubscriberCount(), 0u);
}

// The operation exists here, but it belongs to GameSettingsUI and the target is a wallet. The
// error names the type that was actually given.
TEST_F(WiringTest, ATargetOfAnotherTypeIsAnErrorAndWiresNothing) {
    auto& wallet = engine().CreateObject("Wallet").AddComponent<CurrencyStorage>();
    EXPECT_FALSE(WireClick(*button, wallet, ops, "GameSettingsUI.ToggleMusic"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "CurrencyStorage"));
    EXPECT_EQ(button->onClick.SubscriberCount(), 0u);
}

// Wiring succeeds although the operation's one argument is missing: the named form looks at the
// arguments only when it runs, so the mistake shows up in the log at the click.
TEST_F(WiringTest, WrongArgumentsAreReportedAtTheClick) {
    ASSERT_TRUE(WireClick(*button, *settings, ops, "GameSettingsUI.SetLanguageExternal"));
    button->onClick.Raise();
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "expects 1 argument"));
}

TEST_F(WiringTest, AClickAfterTheTargetIsGoneDoesNothing) {
    ASSERT_TRUE(WireClick(*button, *settings, ops, "GameSettingsUI.ToggleMusic"));
    // The click follows with no frame in between, so the wire has to notice at once that its
    // target is gone.
    engine().Destroy(engine().Find("Panel"));
    button->onClick.Raise();
    EXPECT_FALSE(AnyError());
}

// The typed form refuses, when compiled, a method of another type or arguments it does not take.
template <class U, class M, class... A>
concept Wirable = requires(Button& b, U& target, M method, A... args) {
    // Only asks whether this call would compile; it is never run. WireClick must therefore rule
    // out a bad call in its declaration: an error deeper in its body would break the build instead
    // of making the concept false.
    WireClick(b, target, method, args...);
};
// The base case: a method without arguments on a target of its own type.
static_assert(Wirable<GameSettingsUI, decltype(&GameSettingsUI::ToggleMusic)>);
static_assert(!Wirable<CurrencyStorage, decltype(&GameSettingsUI::ToggleMusic)>);
static_assert(
    Wirable<GameSettingsUI, decltype(&GameSettingsUI::SetLanguageExternal), GameLanguage>);
// This and the next two cover one argument too few, one of the wrong type and one too many. A
// plain int must not pass for a GameLanguage.
static_assert(!Wirable<GameSettingsUI, decltype(&GameSettingsUI::SetLanguageExternal)>);
static_assert(!Wirable<GameSettingsUI, decltype(&GameSettingsUI::SetLanguageExternal), int>);
static_assert(!Wirable<GameSettingsUI, decltype(&GameSettingsUI::SetLanguageExternal), GameLanguage,
                       GameLanguage>);

// Two wires on one button both run at each click. The music is switched on by hand between the
// clicks, so the second click shows that the stored `false` is passed again.
TEST_F(WiringTest, ATypedWireCallsTheMethodWithItsArgumentsAtEachClick) {
    WireClick(*button, *settings, &GameSettingsUI::NextLanguage);
    WireClick(*button, *settings, &GameSettingsUI::SetMusicEnabledExternal, false);
    button->onClick.Raise();
    EXPECT_EQ(settings->language(), GameLanguage::Spanish);
    EXPECT_FALSE(settings->musicEnabled());
    settings->SetMusicEnabledExternal(true);
    button->onClick.Raise();
    EXPECT_EQ(settings->language(), GameLanguage::Portuguese);
    EXPECT_FALSE(settings->musicEnabled());
    EXPECT_FALSE(AnyError());
}

TEST_F(WiringTest, ATypedWireKeepsACopyOfATextArgument) {
    struct Echo : Component {
        std::string heard;
        void Hear(const std::string& s) { heard = s; }
    };
    auto& echo = engine().CreateObject("Echo").AddComponent<Echo>();
    {
        std::string said = "moo";
        // What is handed over is a bare pointer into `said`, whose text then changes and whose
        // life ends with the block. The wire has to keep the text itself; a kept pointer would
        // dangle by the time of the click.
        WireClick(*button, echo, &Echo::Hear, said.c_str());
        said = "baa";
    }
    button->onClick.Raise();
    EXPECT_EQ(echo.heard, "moo");
}

TEST_F(WiringTest, ATypedWireDoesNothingOnceTheTargetIsGone) {
    WireClick(*button, *settings, &GameSettingsUI::ToggleMusic);
    // The default of -1 stands for a missing key, so comparing before and after works whether or
    // not the setting was ever stored.
    const int stored = engine().prefs().GetInt(GameSettingsUI::KeyMusic, -1);
    engine().Destroy(engine().Find("Panel"));
    button->onClick.Raise();
    EXPECT_EQ(engine().prefs().GetInt(GameSettingsUI::KeyMusic, -1), stored);
    EXPECT_FALSE(AnyError());
}

}  // namespace
}  // namespace farm::test
