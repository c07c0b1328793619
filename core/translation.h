#pragma once
// Choosing one of a text's four translations, shared by every holder of translated texts.
#include <string>

#include "core/game_settings_ui.h"

namespace farm {

/// The text in `lang` when it has one; else English, so a missing translation never shows blank.
const std::string& PickTranslation(GameSettingsUI::GameLanguage lang, const std::string& en,
                                   const std::string& ru, const std::string& es,
                                   const std::string& pt);

}  // namespace farm
