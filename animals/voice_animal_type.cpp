/*
 * Indexes the name table only after a range check; the lower-case form changes A-Z alone, so the
 * decimal fallback passes through unchanged.
 */
#include "animals/voice_animal_type.h"

namespace farm {

std::string VoiceAnimalTypeName(VoiceAnimalType type) {
    if (!IsDefined(type)) return std::to_string(static_cast<int>(type));
    return std::string(kVoiceAnimalTypeNames[static_cast<size_t>(type)]);
}

std::string VoiceAnimalTypeLowerName(VoiceAnimalType type) {
    std::string name = VoiceAnimalTypeName(type);
    for (char& c : name)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return name;
}

}  // namespace farm
