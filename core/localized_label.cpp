#include "core/localized_label.h"

namespace farm {

const std::string& LocalizedLabel::Translations::Get(GameLanguage lang) const {
    const std::string* chosen = &en;
    switch (lang) {
        case GameLanguage::Portuguese:
            chosen = &pt;
            break;
        case GameLanguage::Spanish:
            chosen = &es;
            break;
        case GameLanguage::Russian:
            chosen = &ru;
            break;
        default:
            break;
    }
    return chosen->empty() ? en : *chosen;
}

void LocalizedLabel::Awake() {
    _tmp = GetComponent<Text>();
}

void LocalizedLabel::OnEnable() {
    _languageChanged = GameSettingsUI::LanguageChanged(engine()).Subscribe(
        [this](GameLanguage lang) { Apply(lang); });
    Apply(GameSettingsUI::CurrentLanguage(engine()));
}

void LocalizedLabel::OnDisable() {
    _languageChanged.reset();
}

void LocalizedLabel::Apply(GameLanguage lang) {
    if (!_tmp) _tmp = GetComponent<Text>();
    if (Text* label = _tmp.get()) label->text = text.Get(lang);
}

}  // namespace farm
