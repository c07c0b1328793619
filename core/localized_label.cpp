/*
 * Writes the translation for the current language into a Text when enabled, and again whenever the
 * language event is raised.
 */
#include "core/localized_label.h"

#include "core/translation.h"
#include "platform/engine.h"

namespace farm {

const std::string& LocalizedLabel::Translations::Get(GameLanguage lang) const {
    return PickTranslation(lang, en, ru, es, pt);
}

void LocalizedLabel::Awake() {
    _tmp = GetComponent<Text>();
}

void LocalizedLabel::OnEnable() {
    _languageChanged = GameSettingsUI::LanguageChanged(engine()).Subscribe(
        [this](GameLanguage lang) { Apply(lang); });
    // Catches up with a change raised while the label was disabled and not subscribed.
    Apply(GameSettingsUI::CurrentLanguage(engine()));
}

void LocalizedLabel::OnDisable() {
    _languageChanged.reset();
}

void LocalizedLabel::Apply(GameLanguage lang) {
    // Looks again in case no label was found earlier.
    if (!_tmp) _tmp = GetComponent<Text>();
    if (Text* label = _tmp.get()) label->text = text.Get(lang);
}

}  // namespace farm
