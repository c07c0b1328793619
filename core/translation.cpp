/*
 * Maps a language value to one of four strings, with English standing in for an empty one.
 */
#include "core/translation.h"

namespace farm {

// The result refers to one of the arguments and is not a copy, so the strings passed in must
// outlive it.
const std::string& PickTranslation(GameSettingsUI::GameLanguage lang, const std::string& en,
                                   const std::string& ru, const std::string& es,
                                   const std::string& pt) {
    using GameLanguage = GameSettingsUI::GameLanguage;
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

}  // namespace farm
