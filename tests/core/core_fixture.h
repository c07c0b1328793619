#pragma once
// Small scenes for the settings panel and the wallet, on the engine test host.
#include <functional>
#include <memory>
#include <string>

#include "core/currency_storage.h"
#include "core/game_settings_ui.h"
#include "core/language_button_access.h"
#include "engine_fixture.h"
#include "platform/storage.h"

namespace farm::test {

using GameLanguage = GameSettingsUI::GameLanguage;

inline SpriteRef MakeSprite(const std::string& name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    return sprite;
}

/// The name of an image's sprite, "" for none.
inline std::string SpriteName(const Image& image) {
    return image.sprite ? image.sprite->name : "";
}

class CoreTest : public EngineTest {
  protected:
    /// Writes a value as an earlier run would have left it (flushed to the file).
    void StoreInt(const std::string& key, int value) {
        engine().prefs().SetInt(key, value);
        engine().prefs().Flush();
    }
    void StoreFloat(const std::string& key, float value) {
        engine().prefs().SetFloat(key, value);
        engine().prefs().Flush();
    }
    /// A new run on the same data folder that loads a scene built by `build`.
    void Launch(const std::string& lang, std::function<void(Engine&)> build) {
        Start(lang);
        engine().RegisterScene("Test", std::move(build));
        engine().LoadScene("Test");
    }
};

/// A settings panel with every reference set: "Panel" (GameSettingsUI), "Music" and "Sfx" (the
/// switched objects), "MusicIcon", "SfxIcon", "LanguageIcon" (images), "LanguageButton" (a button
/// with LanguageButtonAccess).
class SettingsTest : public CoreTest {
  protected:
    void LaunchPanel(const std::string& lang = "en") {
        Launch(lang, [this](Engine& e) { BuildPanel(e); });
    }
    void BuildPanel(Engine& e) {
        GameObject& music = e.CreateObject("Music");
        GameObject& sfx = e.CreateObject("Sfx");
        auto& musicIcon = e.CreateObject("MusicIcon").AddComponent<Image>();
        auto& sfxIcon = e.CreateObject("SfxIcon").AddComponent<Image>();
        auto& languageIcon = e.CreateObject("LanguageIcon").AddComponent<Image>();
        languageIcon.sprite = MakeSprite("initial");
        GameObject& button = e.CreateObject("LanguageButton");
        button.AddComponent<Button>();
        button.AddComponent<LanguageButtonAccess>();
        auto& s = e.CreateObject("Panel").AddComponent<GameSettingsUI>();
        s.musicObject = &music;
        s.musicIcon = &musicIcon;
        s.musicOn = MakeSprite("music_on");
        s.musicOff = MakeSprite("music_off");
        s.sfxObject = &sfx;
        s.sfxIcon = &sfxIcon;
        s.sfxOn = MakeSprite("sfx_on");
        s.sfxOff = MakeSprite("sfx_off");
        s.languageIcon = &languageIcon;
        s.languageSprites = {MakeSprite("flag_en"), MakeSprite("flag_ru"), MakeSprite("flag_es"),
                             MakeSprite("flag_pt")};
        s.socialUrlRuUa = "https://ru.example/farm";
        s.socialUrlOther = "https://other.example/farm";
        if (configure) configure(s);
    }

    GameSettingsUI& settings() { return *engine().Find("Panel")->GetComponent<GameSettingsUI>(); }
    Image& image(const char* path) { return *engine().Find(path)->GetComponent<Image>(); }
    PreferenceStore& prefs() { return engine().prefs(); }

    /// Applied to the panel before it wakes.
    std::function<void(GameSettingsUI&)> configure;
};

}  // namespace farm::test
