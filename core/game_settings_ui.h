#pragma once
// The player's three settings (music, sound effects, UI language): stored in the preference
// store, shown on the settings panel and broadcast to the rest of the game through static events.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace farm {

class GameSettingsUI : public Component {
  public:
    static constexpr const char* kTypeName = "GameSettingsUI";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<GameSettingsUI>& d);
    /// Awake before every other component of a scene, so the settings of a first start are
    /// stored before anything reads them.
    static constexpr int kExecutionOrder = -1000;

    /// The language value used everywhere. Russian stays a value (records keep Russian text) but
    /// is never the language in effect.
    enum class GameLanguage { English = 0, Russian = 1, Spanish = 2, Portuguese = 3 };

    static constexpr const char* KeyMusic = "S.Music";
    static constexpr const char* KeySfx = "S.Sfx";
    static constexpr const char* KeyLang = "S.Lang";

    // --- references set by the scene, and settings ---
    Ref<GameObject> musicObject;  ///< active exactly while music is on
    Ref<Image> musicIcon;
    SpriteRef musicOn, musicOff;
    Ref<GameObject> sfxObject;  ///< active exactly while sound effects are on
    Ref<Image> sfxIcon;
    SpriteRef sfxOn, sfxOff;
    Ref<Image> languageIcon;
    /// Flags indexed by GameLanguage value.
    std::vector<SpriteRef> languageSprites = std::vector<SpriteRef>(4);
    std::string socialUrlRuUa;  ///< for devices in Russian or Ukrainian
    std::string socialUrlOther;

    // --- static state (held in the engine's registry, so it outlives scene loads) ---
    static Event<bool>& MusicChanged(Engine& engine);
    static Event<bool>& SfxChanged(Engine& engine);
    static Event<GameLanguage>& LanguageChanged(Engine& engine);

    /// Read the preference store directly: valid in any scene, before the panel has run.
    static bool IsMusicEnabled(Engine& engine);
    static bool IsSfxEnabled(Engine& engine);
    /// Never Russian; out-of-range stored values are clamped (the store is not rewritten). Before
    /// a first start has stored the language, the device's language, which that start stores.
    static GameLanguage CurrentLanguage(Engine& engine);

    // --- hooks ---
    void Awake() override;
    void Start() override;

    // --- panel buttons and external calls ---
    void ToggleMusic();
    void ToggleSfx();
    /// English → Spanish → Portuguese → English; any other value goes to English.
    void NextLanguage();
    void OpenSocialLink();
    /// Reloads the three values from the store and redraws the panel; raises nothing.
    void RefreshUI();
    void SetMusicEnabledExternal(bool enabled);
    void SetSfxEnabledExternal(bool enabled);
    void SetLanguageExternal(GameLanguage lang);

    bool musicEnabled() const { return _musicEnabled; }
    bool sfxEnabled() const { return _sfxEnabled; }
    GameLanguage language() const { return _language; }

  private:
    struct Events {
        Event<bool> musicChanged;
        Event<bool> sfxChanged;
        Event<GameLanguage> languageChanged;
    };
    static Events& EventsOf(Engine& engine);

    void LoadOrInitDefaults();
    void SetMusicEnabled(bool enabled);
    void SetSfxEnabled(bool enabled);
    void SetLanguage(GameLanguage lang);
    void ApplyMusic();
    void ApplySfx();
    void ApplyLanguage();
    void ApplyAll();
    std::string GetSocialUrlByDeviceLanguage() const;
    static GameLanguage DetectLanguageFromDevice(Engine& engine);
    static GameLanguage NormalizeLanguage(GameLanguage lang);

    bool _musicEnabled = true;
    bool _sfxEnabled = true;
    GameLanguage _language = GameLanguage::English;
};

template <>
struct EnumNames<GameSettingsUI::GameLanguage> {
    static std::vector<std::string_view> names() {
        return {"English", "Russian", "Spanish", "Portuguese"};
    }
};

}  // namespace farm
