#pragma once
// Every animal kind given the same voice file, under the names the recorder's default pattern
// gives them ("dog_voice.adpcm"), for tests that start with all animals owned.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "animals/voice_animal_type.h"

namespace farm::test {

inline void WriteEveryAnimalVoice(const std::filesystem::path& voices,
                                  const std::vector<uint8_t>& file) {
    std::filesystem::create_directories(voices);
    for (int i = 0; i < kVoiceAnimalTypeCount; ++i) {
        std::string name = VoiceAnimalTypeName(static_cast<VoiceAnimalType>(i));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::ofstream(voices / (name + "_voice.adpcm"), std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()),
                   static_cast<std::streamsize>(file.size()));
    }
}

}  // namespace farm::test
