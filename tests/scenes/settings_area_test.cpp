/*
 * Drives the settings panel as a player would and checks that the audio objects, icons, texts,
 * stored preferences and opened page follow. Click goes through the button itself, so a locked
 * button stays inert. Launch takes the device language, and calling it again acts as a restart on
 * the same data folder, where only flushed settings are found again.
 */
#include "core/language_button_access.h"
#include "core/localized_label.h"
#include "platform/audio.h"
#include "scene_fixture.h"

namespace farm::test {
namespace {

constexpr const char* kPanel = "Canvas/SettingsPanel";

std::string Path(const char* child) {
    return std::string(kPanel) + "/" + child;
}

TEST_F(SceneTest, TheSettingsPanelShowsTheStoredSettingsWithTheArt) {
    // Nothing is stored yet, so these are the defaults: music and sound on, and the language taken
    // from the device. The art is needed because SpriteOf returns an empty name for an icon
    // without a sprite.
    Launch("es", true);
    EXPECT_EQ(SpriteOf(Path("MusicButton/Icon")), "music_on");
    EXPECT_EQ(SpriteOf(Path("SfxButton/Icon")), "sfx_on");
    EXPECT_EQ(SpriteOf(Path("LanguageButton/Icon")), "flag_es");
    EXPECT_EQ(SpriteOf(Path("SocialButton/Icon")), "social");
    EXPECT_TRUE(object("Audio/Music").activeSelf());
    EXPECT_TRUE(object("Audio/Sfx").activeSelf());
    EXPECT_EQ(component<Text>(Path("Title")).text, "Ajustes");
    EXPECT_EQ(component<Text>(Path("SfxButton/Caption")).text, "Sonido");
}

TEST_F(SceneTest, TheMusicAndSoundButtonsSwitchTheirObjectsAndIcons) {
    Launch("en", true);
    Click(Path("MusicButton"));
    EXPECT_FALSE(object("Audio/Music").activeSelf());
    EXPECT_EQ(SpriteOf(Path("MusicButton/Icon")), "music_off");
    Click(Path("SfxButton"));
    EXPECT_FALSE(object("Audio/Sfx").activeSelf());
    EXPECT_EQ(SpriteOf(Path("SfxButton/Icon")), "sfx_off");
    EXPECT_EQ(engine().prefs().GetInt("S.Music"), 0);
    EXPECT_EQ(engine().prefs().GetInt("S.Sfx"), 0);
}

// The cycle runs English, Spanish, Portuguese and back to English, so three taps close it. A
// different label is read along the way to show that captions follow as well as the title.
TEST_F(SceneTest, TheLanguageButtonCyclesTheLanguageAndTheTextsFollow) {
    Launch("ru", true);
    EXPECT_TRUE(component<Button>(Path("LanguageButton")).interactable);
    EXPECT_EQ(component<Text>(Path("Title")).text, "Settings");  // Russian devices read English
    Click(Path("LanguageButton"));
    EXPECT_EQ(component<Text>(Path("Title")).text, "Ajustes");
    EXPECT_EQ(SpriteOf(Path("LanguageButton/Icon")), "flag_es");
    Click(Path("LanguageButton"));
    EXPECT_EQ(component<Text>(Path("MusicButton/Caption")).text, "Música");
    EXPECT_EQ(component<Text>(Path("SocialButton/Caption")).text, "Comunidade");
    Click(Path("LanguageButton"));
    EXPECT_EQ(component<Text>(Path("LanguageButton/Caption")).text, "Language");
}

// The lock depends on the device language, not on the language shown: a Russian device starts in
// English and still gets a working button.
TEST_F(SceneTest, TheLanguageButtonCanBePressedOnlyOnRussianAndUkrainianDevices) {
    for (const char* device : {"ru", "uk"}) {
        Launch(device);
        EXPECT_TRUE(component<Button>(Path("LanguageButton")).interactable) << device;
    }
    for (const char* device : {"en", "es", "pt"}) {
        Launch(device);
        EXPECT_FALSE(component<Button>(Path("LanguageButton")).interactable) << device;
    }
}

TEST_F(SceneTest, ATapOnTheLockedLanguageButtonChangesNothing) {
    Launch("es");
    Click(Path("LanguageButton"));
    EXPECT_EQ(component<GameSettingsUI>(kPanel).language(), GameLanguage::Spanish);
    EXPECT_EQ(component<Text>(Path("Title")).text, "Ajustes");
}

TEST_F(SceneTest, TheSocialButtonOpensTheStudioPageForTheDeviceLanguage) {
    Launch("uk");
    Click(Path("SocialButton"));
    Launch("pt");
    Click(Path("SocialButton"));
    // Each run has its own system; only the last one is kept by the fixture.
    ASSERT_EQ(system_->opened.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(system_->opened[0].rfind("https://", 0), 0u);
    const auto& settings = component<GameSettingsUI>(kPanel);
    EXPECT_EQ(system_->opened[0], settings.socialUrlOther);
    // The two addresses must differ, or the match above would not show which one was chosen.
    EXPECT_NE(settings.socialUrlRuUa, settings.socialUrlOther);
}

TEST_F(SceneTest, SettingsSurviveARestartThroughTheQuitFlush) {
    Launch("en", true);
    Click(Path("MusicButton"));
    // The button is locked on an English device, so the language is set directly. After the
    // restart Portuguese must win over the device's English.
    component<GameSettingsUI>(kPanel).SetLanguageExternal(GameLanguage::Portuguese);
    // Quit flushes the preferences; without it the next Launch would find neither change.
    engine().Quit();
    Launch("en", true);
    EXPECT_FALSE(object("Audio/Music").activeSelf());
    EXPECT_TRUE(object("Audio/Sfx").activeSelf());
    EXPECT_EQ(SpriteOf(Path("MusicButton/Icon")), "music_off");
    EXPECT_EQ(SpriteOf(Path("LanguageButton/Icon")), "flag_pt");
    EXPECT_EQ(component<Text>(Path("Title")).text, "Configurações");
}

// Counterpart of the test above: a switched setting stays in memory until a flush, so a run that
// ends without Quit comes back with music on. The wallet differs, as it flushes every change.
TEST_F(SceneTest, SettingsChangedWithoutAQuitAreLostWithTheProcess) {
    Launch("en");
    Click(Path("MusicButton"));
    Launch("en");
    EXPECT_TRUE(object("Audio/Music").activeSelf());
}

}  // namespace
}  // namespace farm::test

namespace farm::test {
namespace {

TEST_F(SceneTest, TheMusicSwitchStartsAndStopsTheBackgroundTune) {
    Launch();
    auto& tune = component<AudioSource>("Audio/Music");
    // Stops the test here if there is no clip, since the playback checks below would mean nothing.
    ASSERT_NE(tune.clip(), nullptr);
    EXPECT_TRUE(tune.loop);
    EXPECT_TRUE(tune.isPlaying());
    Click("Canvas/SettingsPanel/MusicButton");
    EXPECT_FALSE(object("Audio/Music").activeInHierarchy());
    EXPECT_FALSE(tune.isPlaying());
    Click("Canvas/SettingsPanel/MusicButton");
    // Playback time has to advance before time() can be above zero, hence the frames after
    // switching back on.
    Frames(30);
    EXPECT_TRUE(tune.isPlaying());
    EXPECT_GT(tune.time(), 0.0f);
}

}  // namespace
}  // namespace farm::test
