#include "core/game_settings_ui.h"
#include "core/language_button_access.h"
#include "platform/engine.h"
#include "scenes/areas.h"
#include "scenes/farm_tune.h"
#include "scenes/texts.h"
#include "scenes/ui_build.h"
#include "scenes/wiring.h"

namespace farm {

namespace {

// The studio's community pages: VK for players in Russian or Ukrainian, Instagram for the rest.
constexpr const char* kSocialUrlRuUa = "https://vk.com/voicefarm_game";
constexpr const char* kSocialUrlOther = "https://www.instagram.com/voicefarm.game/";

// The panel sits in the top-right corner over the top bar: a title, four square buttons in a
// row, a caption under each.
constexpr Vec2 kPanelSize{580, 160};
constexpr Vec2 kPanelOffset{-20, -5};
constexpr float kTitleHeight = 32;
constexpr float kButtonSize = 84;
constexpr float kButtonPitch = 140;
constexpr float kCaptionHeight = 26;
/// The tune's share of its volume while an animal talks: lower, so the voice stands out.
constexpr float kTuneUnderVoices = 0.6f;

struct SettingsButton {
    Button& button;
    Image& icon;
};

SettingsButton BuildButton(Engine& engine, GameObject& panel, const char* name, int column,
                           const char* iconSprite, texts::Translations caption) {
    float x = kButtonPitch * (static_cast<float>(column) + 0.5f) + 10;
    GameObject& object =
        MakeUi(engine, name, panel,
               {{0, 1}, {0, 1}, {0.5f, 1}, {x, -kTitleHeight - 4}, {kButtonSize, kButtonSize}});
    AddImage(object, "button", palette::kButton);
    Button& button = object.AddComponent<Button>();

    Image& icon =
        AddPicture(engine, "Icon", object, UiBox::Stretch({0, 0}, {-16, -16}), iconSprite);

    GameObject& captionObject =
        MakeUi(engine, "Caption", object,
               {{0.5f, 0}, {0.5f, 0}, {0.5f, 1}, {0, -2}, {kButtonPitch - 4, kCaptionHeight}});
    AddText(captionObject, "", 20);
    texts::AddLocalized(captionObject, std::move(caption));
    return {button, icon};
}

}  // namespace

void BuildSettingsArea(MainSceneContext& scene) {
    Engine& engine = scene.engine;
    if (!scene.canvas) {
        engine.log().Error("MainScene: the settings panel needs the canvas; not built.");
        return;
    }

    // What the two switches turn on and off: the background music and the sound effects.
    GameObject& audio = engine.CreateObject("Audio");
    GameObject& music = engine.CreateObject("Music", &audio);
    // Plays whenever the music switch makes its object active, and stops when it goes inactive.
    AudioSource& tune = music.AddComponent<AudioSource>();
    tune.SetClip(MakeFarmTune());
    tune.loop = true;
    tune.playOnAwake = true;
    tune.SetVolume(0.5f);
    tune.duckedVolume = kTuneUnderVoices;
    GameObject& sfx = engine.CreateObject("Sfx", &audio);

    GameObject& panel = MakePanel(engine, "SettingsPanel", *scene.canvas,
                                  UiBox::Pinned({1, 1}, kPanelOffset, kPanelSize));

    AddTitle(engine, panel, kTitleHeight, 2, 26, texts::SettingsTitle());

    SettingsButton musicButton =
        BuildButton(engine, panel, "MusicButton", 0, "music_on", texts::MusicCaption());
    SettingsButton sfxButton =
        BuildButton(engine, panel, "SfxButton", 1, "sfx_on", texts::SoundCaption());
    SettingsButton languageButton =
        BuildButton(engine, panel, "LanguageButton", 2, "flag_en", texts::LanguageCaption());
    languageButton.button.gameObject().AddComponent<LanguageButtonAccess>();
    SettingsButton socialButton =
        BuildButton(engine, panel, "SocialButton", 3, "social", texts::CommunityCaption());

    auto& settings = panel.AddComponent<GameSettingsUI>();
    settings.musicObject = &music;
    settings.musicIcon = &musicButton.icon;
    settings.musicOn = Art(engine, "music_on");
    settings.musicOff = Art(engine, "music_off");
    settings.sfxObject = &sfx;
    settings.sfxIcon = &sfxButton.icon;
    settings.sfxOn = Art(engine, "sfx_on");
    settings.sfxOff = Art(engine, "sfx_off");
    settings.languageIcon = &languageButton.icon;
    settings.languageSprites = {Art(engine, "flag_en"), Art(engine, "flag_ru"),
                                Art(engine, "flag_es"), Art(engine, "flag_pt")};
    settings.socialUrlRuUa = kSocialUrlRuUa;
    settings.socialUrlOther = kSocialUrlOther;

    WireClick(musicButton.button, settings, &GameSettingsUI::ToggleMusic);
    WireClick(sfxButton.button, settings, &GameSettingsUI::ToggleSfx);
    WireClick(languageButton.button, settings, &GameSettingsUI::NextLanguage);
    WireClick(socialButton.button, settings, &GameSettingsUI::OpenSocialLink);
}

}  // namespace farm
