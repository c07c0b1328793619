/*
 * Checks how a label picks one of four translations and keeps it in step with the language
 * setting. The lookup is tested alone, without an engine. The other tests launch scenes in which a
 * label reads the language on being enabled and then follows the language event until it is
 * disabled. Where a panel exists it stores and raises the changes; tests without one raise the
 * event by hand.
 */
#include "core/localized_label.h"

#include "core_fixture.h"

namespace farm::test {
namespace {

using Translations = LocalizedLabel::Translations;

struct GetCase {
    // Filled in the order English, Russian, Spanish, Portuguese, which is the order of the
    // language numbers 0 to 3.
    Translations text;
    GameLanguage lang;
    std::string expected;
};

class TranslationsGetTest : public ::testing::TestWithParam<GetCase> {};

TEST_P(TranslationsGetTest, PicksTheLanguageAndFallsBackToEnglish) {
    EXPECT_EQ(GetParam().text.Get(GetParam().lang), GetParam().expected);
}

// An empty slot and a number outside the four, such as 7, both give English. Russian gives its own
// text here, since the change to English happens in the settings and not in this lookup.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranslationsGetTest,
    ::testing::Values(GetCase{{"Hi", "Привет", "Hola", "Olá"}, GameLanguage::English, "Hi"},
                      GetCase{{"Hi", "Привет", "Hola", "Olá"}, GameLanguage::Russian, "Привет"},
                      GetCase{{"Hi", "Привет", "Hola", "Olá"}, GameLanguage::Spanish, "Hola"},
                      GetCase{{"Hi", "Привет", "Hola", "Olá"}, GameLanguage::Portuguese, "Olá"},
                      GetCase{{"Hi", "Привет", "", "Olá"}, GameLanguage::Spanish, "Hi"},
                      GetCase{{"Hi", "", "Hola", ""}, GameLanguage::Portuguese, "Hi"},
                      GetCase{{"Hi", "Привет", "Hola", "Olá"}, static_cast<GameLanguage>(7), "Hi"},
                      GetCase{{"", "", "Hola", ""}, GameLanguage::Spanish, "Hola"}));

class LocalizedLabelTest : public SettingsTest {
  protected:
    Text& label() { return *engine().Find("Label")->GetComponent<Text>(); }
    // Without a Text the label has nothing to write to, which the late-added case needs.
    static void AddLabel(Engine& e, bool withText = true) {
        GameObject& o = e.CreateObject("Label");
        if (withText) o.AddComponent<Text>();
        o.AddComponent<LocalizedLabel>().text = {"Settings", "Настройки", "Ajustes",
                                                 "Configurações"};
    }
};

TEST_F(LocalizedLabelTest, ShowsTheStoredLanguageAsSoonAsItIsEnabled) {
    // No panel is in this scene, so the label has to read the store itself; 2 is Spanish.
    StoreInt("S.Lang", 2);
    Launch("en", [](Engine& e) { AddLabel(e); });
    EXPECT_EQ(label().text, "Ajustes");
}

TEST_F(LocalizedLabelTest, OnAFirstLaunchShowsTheDeviceLanguageFromItsCreation) {
    Launch("pt", [this](Engine& e) {
        AddLabel(e);  // made before the panel that stores the device language
        BuildPanel(e);
    });
    EXPECT_EQ(label().text, "Configurações");
    // The first frame broadcasts the language. The text must be the same before and after it, or
    // the label would visibly switch.
    Frames(1);
    EXPECT_EQ(label().text, "Configurações");
}

TEST_F(LocalizedLabelTest, FollowsLanguageChangesOnlyWhileEnabled) {
    Launch("en", [this](Engine& e) {
        AddLabel(e);
        BuildPanel(e);
    });
    settings().NextLanguage();
    EXPECT_EQ(label().text, "Ajustes");
    engine().Find("Label")->SetActive(false);
    // Moves Spanish to Portuguese while the label is inactive and not listening, so its text is
    // out of date until it is enabled again.
    settings().NextLanguage();
    EXPECT_EQ(label().text, "Ajustes");
    engine().Find("Label")->SetActive(true);  // catches up from the store
    EXPECT_EQ(label().text, "Configurações");
}

TEST_F(LocalizedLabelTest, FindsATextLabelAddedLater) {
    Launch("en", [](Engine& e) { AddLabel(e, false); });
    GameSettingsUI::LanguageChanged(engine()).Raise(GameLanguage::Spanish);  // no label: skipped
    engine().Find("Label")->AddComponent<Text>();
    // The earlier miss must not be remembered: this event has to look for the Text again.
    GameSettingsUI::LanguageChanged(engine()).Raise(GameLanguage::Portuguese);
    EXPECT_EQ(label().text, "Configurações");
}

TEST_F(LocalizedLabelTest, AClonedLabelKeepsItsTextsAndFollowsOnItsOwn) {
    Launch("en", [](Engine& e) {
        AddLabel(e);
        e.Find("Label")->SetActive(false);  // a template
    });
    GameObject& clone = engine().Instantiate(*engine().Find("Label"));
    clone.SetActive(true);
    Text& text = *clone.GetComponent<Text>();
    EXPECT_EQ(text.text, "Settings");
    GameSettingsUI::LanguageChanged(engine()).Raise(GameLanguage::Spanish);
    EXPECT_EQ(text.text, "Ajustes");
    // The one subscriber is the clone. The inactive template holds no subscription, and copying it
    // must not carry one over.
    EXPECT_EQ(GameSettingsUI::LanguageChanged(engine()).SubscriberCount(), 1u);
}

}  // namespace
}  // namespace farm::test
