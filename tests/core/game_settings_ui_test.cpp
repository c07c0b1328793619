/*
 * Launches the settings panel on different devices and stored values, then compares the views of
 * each setting: the panel's getters, the stored keys, the scene objects and icons, and the change
 * events. Values put in the store before a launch are what the panel reads on waking; afterwards
 * the tests call its methods directly. A Start with no Quit before it stands for a killed process,
 * so only flushed values are found again. That is how the tests tell a value that was merely
 * written from one that was saved.
 */
#include "core_fixture.h"

namespace farm::test {
namespace {

// --- first launch ---

struct DeviceCase {
    // Language code given to the launch. The rows vary case and region, so "ES" has to read like
    // "es" and "pt-BR" like "pt".
    const char* device;
    GameLanguage language;  // stored and in effect
    // True just in the ru and uk rows, although they store English as en and de do, so it cannot
    // be worked out from the stored language.
    bool languageButton;    // interactable
};

// Uses WithParamInterface, not TestWithParam, because SettingsTest already brings in
// ::testing::Test and a second copy of that base would be ambiguous.
class FirstLaunchTest : public SettingsTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(FirstLaunchTest, StoresTheDeviceLanguageAndDefaultsAndFlushesThem) {
    const DeviceCase& c = GetParam();
    LaunchPanel(c.device);
    EXPECT_EQ(settings().language(), c.language);
    EXPECT_TRUE(settings().musicEnabled());
    EXPECT_TRUE(settings().sfxEnabled());
    EXPECT_EQ(engine().Find("LanguageButton")->GetComponent<Button>()->interactable,
              c.languageButton);
    // A first launch must flush by itself. A dirty store here would mean the defaults were lost if
    // the process died before quitting.
    EXPECT_FALSE(prefs().IsDirty());

    Start(c.device);  // no quit: only what was flushed is there
    // The fallback -1 is no language and no switch value. With the usual 0, a missing key would
    // pass for English.
    EXPECT_EQ(prefs().GetInt("S.Lang", -1), static_cast<int>(c.language));
    EXPECT_EQ(prefs().GetInt("S.Music", -1), 1);
    EXPECT_EQ(prefs().GetInt("S.Sfx", -1), 1);
}

INSTANTIATE_TEST_SUITE_P(Devices, FirstLaunchTest,
                         ::testing::Values(DeviceCase{"ru", GameLanguage::English, true},
                                           DeviceCase{"uk", GameLanguage::English, true},
                                           DeviceCase{"es", GameLanguage::Spanish, false},
                                           DeviceCase{"pt", GameLanguage::Portuguese, false},
                                           DeviceCase{"pt-BR", GameLanguage::Portuguese, false},
                                           DeviceCase{"ES", GameLanguage::Spanish, false},
                                           DeviceCase{"en", GameLanguage::English, false},
                                           DeviceCase{"de", GameLanguage::English, false},
                                           DeviceCase{"", GameLanguage::English, false}),
                         [](const auto& info) {
                             // Test names may hold no '-' and may not be empty, so "pt-BR" becomes
                             // "ptBR". Names must also differ, which "es" and "ES" do by case.
                             std::string name = info.param.device;
                             std::erase(name, '-');
                             return name.empty() ? std::string("Unknown") : name;
                         });

// --- stored values ---

TEST_F(SettingsTest, AStoredRussianReadsAsEnglishAndIsRewrittenAtStartUp) {
    // With all three keys present nothing is left to take from the defaults or the device, so the
    // "es" of the launch below must lose to the stored value.
    StoreInt("S.Music", 1);
    StoreInt("S.Sfx", 1);
    StoreInt("S.Lang", 1);
    EXPECT_EQ(GameSettingsUI::CurrentLanguage(engine()), GameLanguage::English);
    EXPECT_EQ(prefs().GetInt("S.Lang"), 1);  // the getter does not rewrite

    LaunchPanel("es");
    EXPECT_EQ(settings().language(), GameLanguage::English);
    // Clean after a rewrite means the panel also flushed it. The bare Start that follows confirms
    // this by finding 0 without a Quit.
    EXPECT_FALSE(prefs().IsDirty());
    Start();
    EXPECT_EQ(prefs().GetInt("S.Lang", -1), 0);
}

struct OutOfRangeCase {
    // Lies outside the language numbers 0 to 3, on either side.
    int stored;
    GameLanguage reads;
};

class OutOfRangeLanguageTest : public SettingsTest,
                               public ::testing::WithParamInterface<OutOfRangeCase> {};

TEST_P(OutOfRangeLanguageTest, IsClampedInMemoryButStaysInTheStore) {
    StoreInt("S.Music", 1);
    StoreInt("S.Sfx", 1);
    StoreInt("S.Lang", GetParam().stored);
    // The value goes to the nearer end of the range: 9 reads as Portuguese, 3, and -3 as English,
    // 0.
    EXPECT_EQ(GameSettingsUI::CurrentLanguage(engine()), GetParam().reads);
    LaunchPanel();
    EXPECT_EQ(settings().language(), GetParam().reads);
    EXPECT_EQ(SpriteName(image("LanguageIcon")),
              GetParam().reads == GameLanguage::Portuguese ? "flag_pt" : "flag_en");
    // Unlike a stored Russian, an out-of-range number is left alone, and the clean store shows
    // that no write is pending either.
    EXPECT_EQ(prefs().GetInt("S.Lang"), GetParam().stored);
    EXPECT_FALSE(prefs().IsDirty());
}

INSTANTIATE_TEST_SUITE_P(Values, OutOfRangeLanguageTest,
                         ::testing::Values(OutOfRangeCase{9, GameLanguage::Portuguese},
                                           OutOfRangeCase{-3, GameLanguage::English}));

TEST_F(SettingsTest, OnlyAStoredOneMeansOn) {
    // A toggle writes 0 or 1. The value 2 tells a comparison with 1 from a test for non-zero,
    // which would read it as on.
    StoreInt("S.Music", 2);
    StoreInt("S.Sfx", 1);
    StoreInt("S.Lang", 0);
    EXPECT_FALSE(GameSettingsUI::IsMusicEnabled(engine()));
    EXPECT_TRUE(GameSettingsUI::IsSfxEnabled(engine()));
    LaunchPanel();
    EXPECT_FALSE(settings().musicEnabled());
    EXPECT_FALSE(engine().Find("Music")->activeSelf());
    EXPECT_EQ(SpriteName(image("MusicIcon")), "music_off");
    EXPECT_TRUE(engine().Find("Sfx")->activeSelf());
    EXPECT_EQ(SpriteName(image("SfxIcon")), "sfx_on");
    EXPECT_EQ(prefs().GetInt("S.Music"), 2);  // not rewritten
}

struct EarlyLanguageReader : Component {
    static constexpr int kExecutionOrder = -500;
    // Borrowed from the test and set after AddComponent returns. That works because Awake runs
    // later, once the scene is built; an Awake inside AddComponent would go through a null
    // pointer.
    std::vector<GameLanguage>* seen = nullptr;
    void Awake() override { seen->push_back(GameSettingsUI::CurrentLanguage(engine())); }
};

// Components that wake before the settings panel (or in a scene without one) read the language
// the first start is about to store, never English on a Spanish or Portuguese device.
TEST_P(FirstLaunchTest, TheStaticGettersReadMissingKeysAsOnAndTheDeviceLanguage) {
    // Start brings up no panel, so the keys stay missing and the getters must find the answer
    // themselves.
    Start(GetParam().device);
    EXPECT_TRUE(GameSettingsUI::IsMusicEnabled(engine()));
    EXPECT_TRUE(GameSettingsUI::IsSfxEnabled(engine()));
    EXPECT_EQ(GameSettingsUI::CurrentLanguage(engine()), GetParam().language);
    EXPECT_FALSE(prefs().HasKey("S.Lang"));  // reading stores nothing
}

TEST_P(FirstLaunchTest, AComponentWakingBeforeThePanelReadsTheDeviceLanguage) {
    std::vector<GameLanguage> seen;
    Launch(GetParam().device, [&](Engine& e) {
        // Made before the panel and earlier in the execution order than most: the panel still
        // wakes first.
        e.CreateObject("Reader").AddComponent<EarlyLanguageReader>().seen = &seen;
        BuildPanel(e);
    });
    // ASSERT, since seen[0] below would read past the end of an empty vector.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], GetParam().language);
    EXPECT_EQ(prefs().GetInt("S.Lang", -1), static_cast<int>(GetParam().language));
}

// --- changes ---

TEST_F(SettingsTest, ATogglePassesToTheObjectIconStoreAndListenersOnce) {
    LaunchPanel();
    // No frame runs in this test, so the first-frame broadcast adds nothing and each entry comes
    // from a change made here.
    std::vector<bool> music, sfx;
    Subscription m =
        GameSettingsUI::MusicChanged(engine()).Subscribe([&](bool on) { music.push_back(on); });
    Subscription s =
        GameSettingsUI::SfxChanged(engine()).Subscribe([&](bool on) { sfx.push_back(on); });

    settings().ToggleMusic();
    EXPECT_EQ(music, std::vector<bool>{false});
    EXPECT_FALSE(engine().Find("Music")->activeSelf());
    EXPECT_EQ(SpriteName(image("MusicIcon")), "music_off");
    EXPECT_EQ(prefs().GetInt("S.Music"), 0);

    settings().SetMusicEnabledExternal(false);  // same value: nothing
    EXPECT_EQ(music.size(), 1u);

    settings().ToggleSfx();
    // Sound is off after the toggle, so true is a real change and raises a second event, where the
    // music call above repeated the current value and raised none.
    settings().SetSfxEnabledExternal(true);
    EXPECT_EQ(sfx, (std::vector<bool>{false, true}));
    EXPECT_TRUE(engine().Find("Sfx")->activeSelf());
    EXPECT_EQ(SpriteName(image("SfxIcon")), "sfx_on");
    EXPECT_EQ(prefs().GetInt("S.Sfx"), 1);
}

TEST_F(SettingsTest, NextLanguageCyclesEnglishSpanishPortuguese) {
    LaunchPanel();
    std::vector<GameLanguage> seen;
    Subscription sub = GameSettingsUI::LanguageChanged(engine()).Subscribe(
        [&](GameLanguage l) { seen.push_back(l); });
    // The steps go 0, 2, 3 and back to 0: the number 1, Russian, is passed over.
    settings().NextLanguage();
    EXPECT_EQ(SpriteName(image("LanguageIcon")), "flag_es");
    settings().NextLanguage();
    EXPECT_EQ(prefs().GetInt("S.Lang"), 3);
    settings().NextLanguage();
    EXPECT_EQ(seen, (std::vector<GameLanguage>{GameLanguage::Spanish, GameLanguage::Portuguese,
                                               GameLanguage::English}));
    EXPECT_EQ(settings().language(), GameLanguage::English);
    EXPECT_EQ(SpriteName(image("LanguageIcon")), "flag_en");
}

TEST_F(SettingsTest, NextLanguageFromAValueOutsideTheCycleGivesEnglish) {
    LaunchPanel();
    settings().SetLanguageExternal(static_cast<GameLanguage>(7));  // not limited by the setter
    EXPECT_EQ(prefs().GetInt("S.Lang"), 7);
    EXPECT_EQ(SpriteName(image("LanguageIcon")), "flag_en");  // no flag: icon unchanged
    // 7 is none of 0, 2 and 3, so there is no next entry to step to and the cycle starts again at
    // English.
    settings().NextLanguage();
    EXPECT_EQ(settings().language(), GameLanguage::English);
}

TEST_F(SettingsTest, SettingRussianMeansEnglish) {
    LaunchPanel();
    std::vector<GameLanguage> seen;
    Subscription sub = GameSettingsUI::LanguageChanged(engine()).Subscribe(
        [&](GameLanguage l) { seen.push_back(l); });
    // Clears earlier writes, so that a dirty store below could come only from the setter.
    prefs().Flush();
    settings().SetLanguageExternal(GameLanguage::Russian);  // English already: nothing at all
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(prefs().IsDirty());

    // From Spanish the same call is a real change. Russian is turned into English before it is
    // announced or stored, so listeners get English and the key holds 0, not 1.
    settings().SetLanguageExternal(GameLanguage::Spanish);
    settings().SetLanguageExternal(GameLanguage::Russian);
    EXPECT_EQ(seen, (std::vector<GameLanguage>{GameLanguage::Spanish, GameLanguage::English}));
    EXPECT_EQ(prefs().GetInt("S.Lang"), 0);
}

TEST_F(SettingsTest, AnEmptyFlagSlotLeavesTheIconAsItWas) {
    // Flags are indexed by language number, and 2 is Spanish. The slot must be emptied before the
    // launch, which applies this hook.
    configure = [](GameSettingsUI& s) { s.languageSprites[2] = nullptr; };
    LaunchPanel();
    settings().NextLanguage();  // Spanish, no flag
    EXPECT_EQ(SpriteName(image("LanguageIcon")), "flag_en");
    settings().NextLanguage();
    EXPECT_EQ(SpriteName(image("LanguageIcon")), "flag_pt");
}

TEST_F(SettingsTest, RefreshUIRereadsTheStoreWithoutRaising) {
    LaunchPanel();
    int raised = 0;
    Subscription a = GameSettingsUI::MusicChanged(engine()).Subscribe([&](bool) { ++raised; });
    Subscription b =
        GameSettingsUI::LanguageChanged(engine()).Subscribe([&](GameLanguage) { ++raised; });
    // Written straight to the store, past the panel, whose getters and icons keep the old values
    // until RefreshUI.
    prefs().SetInt("S.Music", 0);
    prefs().SetInt("S.Lang", 3);
    settings().RefreshUI();
    EXPECT_FALSE(settings().musicEnabled());
    EXPECT_EQ(settings().language(), GameLanguage::Portuguese);
    EXPECT_FALSE(engine().Find("Music")->activeSelf());
    EXPECT_EQ(SpriteName(image("LanguageIcon")), "flag_pt");
    // Refreshing updates the panel and its icons but tells no listener, so code that writes the
    // keys directly cannot rely on the events.
    EXPECT_EQ(raised, 0);
}

TEST_F(SettingsTest, MissingReferencesAreSkipped) {
    // A bare component: no icons, switched objects or button are assigned, so each method below
    // has to cope with null references.
    Launch("en", [](Engine& e) { e.CreateObject("Panel").AddComponent<GameSettingsUI>(); });
    int raised = 0;
    Subscription a = GameSettingsUI::MusicChanged(engine()).Subscribe([&](bool) { ++raised; });
    // Music goes off and raises the first of the two counted events. The toggle of sound is not
    // counted, as only MusicChanged is subscribed.
    settings().ToggleMusic();
    settings().ToggleSfx();
    settings().NextLanguage();
    settings().RefreshUI();
    settings().OpenSocialLink();
    Frames(2);
    EXPECT_EQ(raised, 2);  // the toggle, then the first-frame broadcast of the new value
    EXPECT_EQ(settings().language(), GameLanguage::Spanish);
    EXPECT_TRUE(system_->opened.empty());
    EXPECT_FALSE(engine().log().Contains(LogLevel::Error, ""));
}

// --- persistence ---

TEST_F(SettingsTest, ChangesAreWrittenButNotFlushed) {
    LaunchPanel();
    settings().ToggleMusic();
    settings().NextLanguage();
    EXPECT_TRUE(prefs().IsDirty());
    Start();  // the process died: nothing flushed the changes
    // These are the values the first launch flushed, music 1 and English 0, not the 0 and 2
    // written since.
    EXPECT_EQ(prefs().GetInt("S.Music"), 1);
    EXPECT_EQ(prefs().GetInt("S.Lang"), 0);
}

TEST_F(SettingsTest, ChangesSurviveARestartThroughTheQuitFlush) {
    LaunchPanel();
    settings().ToggleMusic();
    settings().ToggleSfx();
    settings().NextLanguage();
    // The one difference from the test above: quitting flushes, so the next launch reads the
    // changed values and applies them to objects and icons.
    engine().Quit();
    LaunchPanel();
    EXPECT_FALSE(settings().musicEnabled());
    EXPECT_FALSE(settings().sfxEnabled());
    EXPECT_EQ(settings().language(), GameLanguage::Spanish);
    EXPECT_FALSE(engine().Find("Music")->activeSelf());
    EXPECT_EQ(SpriteName(image("SfxIcon")), "sfx_off");
    EXPECT_EQ(SpriteName(image("LanguageIcon")), "flag_es");
}

// --- social link ---

struct SocialCase {
    const char* device;
    // Used for the device languages ru and uk; the other rows take the second link.
    const char* ruUa;
    const char* other;
    // Addresses handed to the system, in order. Empty means that no call was made at all.
    std::vector<std::string> opened;
};

class SocialLinkTest : public SettingsTest, public ::testing::WithParamInterface<SocialCase> {};

TEST_P(SocialLinkTest, OpensTheLinkForTheDeviceLanguage) {
    const SocialCase& c = GetParam();
    // The hook refers to the parameter by reference, which holds because the parameter outlives
    // the test body that launches the panel.
    configure = [&c](GameSettingsUI& s) {
        s.socialUrlRuUa = c.ruUa;
        s.socialUrlOther = c.other;
    };
    LaunchPanel(c.device);
    settings().OpenSocialLink();
    EXPECT_EQ(system_->opened, c.opened);
}

// A link of only spaces and tabs counts as blank. That "ru" row opens nothing, though the other
// link is set: there is no falling back from one to the other.
INSTANTIATE_TEST_SUITE_P(
    Links, SocialLinkTest,
    ::testing::Values(SocialCase{"ru", "https://vk", "https://ig", {"https://vk"}},
                      SocialCase{"uk", "https://vk", "https://ig", {"https://vk"}},
                      SocialCase{"en", "https://vk", "https://ig", {"https://ig"}},
                      SocialCase{"pt", "https://vk", "https://ig", {"https://ig"}},
                      SocialCase{"ru", " \t ", "https://ig", {}},
                      SocialCase{"es", "https://vk", "", {}}));

}  // namespace
}  // namespace farm::test
