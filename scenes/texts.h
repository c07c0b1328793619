#pragma once
// The main scene's fixed UI texts in the four languages.
#include "core/localized_label.h"

namespace farm::texts {

using Translations = LocalizedLabel::Translations;

Translations SettingsTitle();
Translations MusicCaption();
Translations SoundCaption();
Translations LanguageCaption();
Translations CommunityCaption();

/// A LocalizedLabel with `text` on an object that has (or gets) a Text label.
LocalizedLabel& AddLocalized(GameObject& object, Translations text);

}  // namespace farm::texts
