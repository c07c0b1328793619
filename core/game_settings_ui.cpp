/*
 * Keeps the music, sound-effect and language choices in step between the preference store, the
 * component's own fields and the panel's objects and icons. Awake fills in missing keys and draws
 * the panel, then Start broadcasts the loaded values. From then on a toggle or external call goes
 * through a private setter, which updates field, store, panel and listeners in that order. The
 * static readers go straight to the store and the events are held by the engine, so other
 * components need no reference to the panel.
 */
#include "core/game_settings_ui.h"

#include <algorithm>

#include "core/device_language.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "platform/text.h"

namespace farm {

namespace {

using GameLanguage = GameSettingsUI::GameLanguage;

// Brings a stored number into the enum's range: -1 becomes 0 (English) and 7 becomes 3
// (Portuguese). Russian (1) is in range and passes through, so callers run NormalizeLanguage on
// the result.
GameLanguage ClampLanguage(int value) {
    return static_cast<GameLanguage>(std::clamp(value, 0, 3));
}

}  // namespace

void GameSettingsUI::Declare(Declaration<GameSettingsUI>& d) {
    using S = GameSettingsUI;
    d.Operation("ToggleMusic", &S::ToggleMusic);
    d.Operation("ToggleSfx", &S::ToggleSfx);
    d.Operation("NextLanguage", &S::NextLanguage);
    d.Operation("OpenSocialLink", &S::OpenSocialLink);
    d.Operation("RefreshUI", &S::RefreshUI);
    d.Operation("SetMusicEnabledExternal", &S::SetMusicEnabledExternal);
    d.Operation("SetSfxEnabledExternal", &S::SetSfxEnabledExternal);
    d.Operation("SetLanguageExternal", &S::SetLanguageExternal);
}

// --- static state ---

GameSettingsUI::Events& GameSettingsUI::EventsOf(Engine& engine) {
    return engine.Get<Events>();
}

Event<bool>& GameSettingsUI::MusicChanged(Engine& engine) {
    return EventsOf(engine).musicChanged;
}

Event<bool>& GameSettingsUI::SfxChanged(Engine& engine) {
    return EventsOf(engine).sfxChanged;
}

Event<GameLanguage>& GameSettingsUI::LanguageChanged(Engine& engine) {
    return EventsOf(engine).languageChanged;
}

bool GameSettingsUI::IsMusicEnabled(Engine& engine) {
    // A missing key counts as on, but of the stored values only 1 does; a 2 reads as off just like
    // a 0.
    return engine.prefs().GetInt(KeyMusic, 1) == 1;
}

bool GameSettingsUI::IsSfxEnabled(Engine& engine) {
    return engine.prefs().GetInt(KeySfx, 1) == 1;
}

GameLanguage GameSettingsUI::CurrentLanguage(Engine& engine) {
    // A component that reads the language before the first start has stored it would otherwise
    // draw its first frame in English on a Spanish or Portuguese device.
    PreferenceStore& prefs = engine.prefs();
    if (!prefs.HasKey(KeyLang)) return DetectLanguageFromDevice(engine);
    return NormalizeLanguage(ClampLanguage(prefs.GetInt(KeyLang, 0)));
}

// --- hooks ---

void GameSettingsUI::Awake() {
    LoadOrInitDefaults();
    ApplyAll();
}

void GameSettingsUI::Start() {
    // Listeners subscribed when they were enabled; this gives them the values of this run.
    Events& events = EventsOf(engine());
    if (events.musicChanged.HasSubscribers()) events.musicChanged.Raise(_musicEnabled);
    if (events.sfxChanged.HasSubscribers()) events.sfxChanged.Raise(_sfxEnabled);
    if (events.languageChanged.HasSubscribers()) events.languageChanged.Raise(_language);
}

// --- panel buttons and external calls ---

void GameSettingsUI::ToggleMusic() {
    SetMusicEnabled(!_musicEnabled);
}

void GameSettingsUI::ToggleSfx() {
    SetSfxEnabled(!_sfxEnabled);
}

void GameSettingsUI::NextLanguage() {
    GameLanguage next = GameLanguage::English;
    if (_language == GameLanguage::English)
        next = GameLanguage::Spanish;
    else if (_language == GameLanguage::Spanish)
        next = GameLanguage::Portuguese;
    SetLanguage(next);
}

void GameSettingsUI::OpenSocialLink() {
    std::string url = GetSocialUrlByDeviceLanguage();
    // A link left blank in the scene turns the button into a no-op instead of asking the system to
    // open nothing.
    if (IsBlank(url)) return;
    if (!engine().system().OpenUrl(url))
        engine().log().Warning("GameSettingsUI: the browser could not open " + url);
}

void GameSettingsUI::RefreshUI() {
    // The fields have to be reloaded before ApplyAll, which draws from them and not from the
    // store.
    _musicEnabled = IsMusicEnabled(engine());
    _sfxEnabled = IsSfxEnabled(engine());
    _language = CurrentLanguage(engine());
    ApplyAll();
}

void GameSettingsUI::SetMusicEnabledExternal(bool enabled) {
    SetMusicEnabled(enabled);
}

void GameSettingsUI::SetSfxEnabledExternal(bool enabled) {
    SetSfxEnabled(enabled);
}

void GameSettingsUI::SetLanguageExternal(GameLanguage lang) {
    SetLanguage(lang);
}

// --- private steps ---

void GameSettingsUI::LoadOrInitDefaults() {
    PreferenceStore& prefs = engine().prefs();
    // Remembers whether any key was written, so the store is flushed once at the end, or not at
    // all when nothing had to change.
    bool dirty = false;
    if (!prefs.HasKey(KeyMusic)) {
        prefs.SetInt(KeyMusic, 1);
        dirty = true;
    }
    if (!prefs.HasKey(KeySfx)) {
        prefs.SetInt(KeySfx, 1);
        dirty = true;
    }
    if (!prefs.HasKey(KeyLang)) {
        // The device's language is stored as the player's choice here; while the key exists, a
        // later change of the device's language has no effect on it.
        prefs.SetInt(KeyLang, static_cast<int>(DetectLanguageFromDevice(engine())));
        dirty = true;
    }
    _musicEnabled = prefs.GetInt(KeyMusic, 1) == 1;
    _sfxEnabled = prefs.GetInt(KeySfx, 1) == 1;

    // Only a stored Russian is rewritten; other out-of-range values are clamped in memory.
    const int stored = prefs.GetInt(KeyLang, 0);
    // A stored 7 is used as 3 and warns again on the next load, because the store keeps the 7. A
    // stored 1 is in range, so it gives no warning and is rewritten as 0 below.
    GameLanguage clamped = ClampLanguage(stored);
    if (static_cast<int>(clamped) != stored)
        engine().log().Warning("GameSettingsUI: stored " + std::string(KeyLang) + " " +
                               std::to_string(stored) + " is not a language; using " +
                               std::to_string(static_cast<int>(clamped)) + ".");
    _language = NormalizeLanguage(clamped);
    if (_language != clamped) {
        prefs.SetInt(KeyLang, static_cast<int>(_language));
        dirty = true;
    }
    if (dirty) prefs.Flush();
}

void GameSettingsUI::SetMusicEnabled(bool enabled) {
    // Setting the value already in effect stops here, so listeners hear of real changes only, and
    // one that sets the same value again cannot start an endless round of events.
    if (enabled == _musicEnabled) return;
    _musicEnabled = enabled;
    // No flush: the quit (or the next save of another component) persists it.
    engine().prefs().SetInt(KeyMusic, _musicEnabled ? 1 : 0);
    ApplyMusic();
    // Raised last: a listener that reads the setting back, from the component or through
    // IsMusicEnabled, already gets the new value.
    MusicChanged(engine()).Raise(_musicEnabled);
}

void GameSettingsUI::SetSfxEnabled(bool enabled) {
    if (enabled == _sfxEnabled) return;
    _sfxEnabled = enabled;
    engine().prefs().SetInt(KeySfx, _sfxEnabled ? 1 : 0);
    ApplySfx();
    SfxChanged(engine()).Raise(_sfxEnabled);
}

void GameSettingsUI::SetLanguage(GameLanguage lang) {
    // Must come before the comparison. Asking for Russian while English is in effect is then no
    // change at all, and asking for it while Spanish is in effect switches to English.
    lang = NormalizeLanguage(lang);
    if (lang == _language) return;
    _language = lang;
    engine().prefs().SetInt(KeyLang, static_cast<int>(_language));
    ApplyLanguage();
    LanguageChanged(engine()).Raise(_language);
}

void GameSettingsUI::ApplyMusic() {
    // Object and icon are checked separately, so a panel may have either one without the other.
    if (GameObject* o = musicObject.get()) o->SetActive(_musicEnabled);
    if (Image* icon = musicIcon.get()) icon->sprite = _musicEnabled ? musicOn : musicOff;
}

void GameSettingsUI::ApplySfx() {
    if (GameObject* o = sfxObject.get()) o->SetActive(_sfxEnabled);
    if (Image* icon = sfxIcon.get()) icon->sprite = _sfxEnabled ? sfxOn : sfxOff;
}

void GameSettingsUI::ApplyLanguage() {
    Image* icon = languageIcon.get();
    if (!icon) return;
    int index = static_cast<int>(_language);
    // The sprite list is public and may hold fewer than four entries. A language with no slot, or
    // with an empty one, leaves the icon's previous sprite in place.
    if (index < 0 || index >= static_cast<int>(languageSprites.size())) return;
    if (const SpriteRef& flag = languageSprites[static_cast<size_t>(index)]) icon->sprite = flag;
}

void GameSettingsUI::ApplyAll() {
    ApplyMusic();
    ApplySfx();
    ApplyLanguage();
}

std::string GameSettingsUI::GetSocialUrlByDeviceLanguage() const {
    // Goes by the device's language, not the one chosen in the game: a player on a Ukrainian
    // device who picked Spanish still gets socialUrlRuUa.
    return IsRussianOrUkrainianDevice(engine()) ? socialUrlRuUa : socialUrlOther;
}

GameLanguage GameSettingsUI::DetectLanguageFromDevice(Engine& engine) {
    // The region is already cut off and the case lowered, so "pt-BR" arrives as "pt"; an empty
    // code falls through to English.
    std::string code = DeviceLanguageCode(engine);
    if (code == "pt") return GameLanguage::Portuguese;
    if (code == "es") return GameLanguage::Spanish;
    return GameLanguage::English;  // Russian devices included: Russian is never in effect
}

// Keeps Russian out of _language: the value loaded at start, the stored value read by
// CurrentLanguage and the argument of SetLanguage all pass through here.
GameLanguage GameSettingsUI::NormalizeLanguage(GameLanguage lang) {
    return lang == GameLanguage::Russian ? GameLanguage::English : lang;
}

}  // namespace farm
