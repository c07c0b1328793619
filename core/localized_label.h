#pragma once
// Puts one text, in the current language, into the text label on its own object and follows
// language changes while enabled.
#include <string>

#include "core/game_settings_ui.h"
#include "platform/handle.h"
#include "platform/ui.h"

namespace farm {

class LocalizedLabel : public Component {
  public:
    static constexpr const char* kTypeName = "LocalizedLabel";
    using GameLanguage = GameSettingsUI::GameLanguage;

    /// One text in the four languages.
    struct Translations {
        std::string en;
        std::string ru;
        std::string es;
        std::string pt;
        /// The text of `lang`; `en` when that one is empty (and for values outside the enum).
        const std::string& Get(GameLanguage lang) const;
    };

    Translations text;

    LocalizedLabel() = default;
    /// A clone copies the texts; it finds its own label and subscribes when it wakes.
    LocalizedLabel(const LocalizedLabel& o) : Component(o), text(o.text) {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void Apply(GameLanguage lang);

  private:
    Ref<Text> _tmp;
    Subscription _languageChanged;
};

}  // namespace farm
