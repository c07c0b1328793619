#include "core/device_language.h"
#include "platform/engine.h"

#include <cctype>

namespace farm {

std::string DeviceLanguageCode(Engine& engine) {
    // Platforms differ in how much of the locale they report; only the language part matters.
    std::string code = engine.system().SystemLanguage();
    size_t cut = code.find_first_of("-_.@");
    if (cut != std::string::npos) code.resize(cut);
    for (char& ch : code) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return code;
}

bool IsRussianOrUkrainianDevice(Engine& engine) {
    std::string code = DeviceLanguageCode(engine);
    return code == "ru" || code == "uk";
}

}  // namespace farm
