#pragma once
// The animal shop's catalogue: one entry per animal kind, in kind order (Dog first). Pet names are
// the same in every language; the kind and the description are translated.
#include <array>

#include "animals/voice_animal_type.h"
#include "scenes/texts.h"

namespace farm::animal_catalogue {

struct Kind {
    const char* petName;  ///< the catalogue name an animal keeps until the player renames it
    texts::Translations kindName;
    texts::Translations description;
    int moneyPrice = 0;
    int wheatPrice = 0;
    int moneyPerTick = 0;
    float incomeIntervalSeconds = 1;
    bool unlockedByDefault = false;
    bool unlockForRewardAd = false;
    bool rerecordForRewardAd = false;
};

/// Indexed by the kind's value.
const std::array<Kind, kVoiceAnimalTypeCount>& Kinds();

}  // namespace farm::animal_catalogue
