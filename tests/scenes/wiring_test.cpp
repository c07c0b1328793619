#include "scenes/wiring.h"

#include "core/core_operations.h"
#include "scene_fixture.h"

namespace farm::test {
namespace {

class WiringTest : public SceneTest {
  protected:
    WiringTest() {
        RegisterCoreOperations(ops);
        button = &engine().CreateObject("Button").AddComponent<Button>();
        settings = &engine().CreateObject("Panel").AddComponent<GameSettingsUI>();
    }
    Operations ops;
    Button* button = nullptr;
    GameSettingsUI* settings = nullptr;
};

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
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "GameSettingsUI.ToggleMusik"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "Button"));
    EXPECT_EQ(button->onClick.SubscriberCount(), 0u);
}

TEST_F(WiringTest, ATargetOfAnotherTypeIsAnErrorAndWiresNothing) {
    auto& wallet = engine().CreateObject("Wallet").AddComponent<CurrencyStorage>();
    EXPECT_FALSE(WireClick(*button, wallet, ops, "GameSettingsUI.ToggleMusic"));
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "CurrencyStorage"));
    EXPECT_EQ(button->onClick.SubscriberCount(), 0u);
}

TEST_F(WiringTest, WrongArgumentsAreReportedAtTheClick) {
    ASSERT_TRUE(WireClick(*button, *settings, ops, "GameSettingsUI.SetLanguageExternal"));
    button->onClick.Raise();
    EXPECT_TRUE(engine().log().Contains(LogLevel::Error, "expects 1 argument"));
}

TEST_F(WiringTest, AClickAfterTheTargetIsGoneDoesNothing) {
    ASSERT_TRUE(WireClick(*button, *settings, ops, "GameSettingsUI.ToggleMusic"));
    engine().Destroy(engine().Find("Panel"));
    button->onClick.Raise();
    EXPECT_FALSE(AnyError());
}

}  // namespace
}  // namespace farm::test
