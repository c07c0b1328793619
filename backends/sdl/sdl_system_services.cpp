/*
 * Finds a two-letter language by trying SDL's preferred locales, then the environment, then
 * English, and hands web links to the system's opener. Each source goes through the same locale
 * parser, whose empty answer means "try the next one".
 */
#include "backends/sdl/sdl_system_services.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace farm {

std::string LanguageOfLocale(std::string_view locale) {
    // Without a separator `end` is npos and the whole name is taken: "de@euro" gives "de", while
    // "fil_PH" gives three letters and so nothing.
    size_t end = locale.find_first_of("_-.@");
    std::string_view lang = locale.substr(0, end);
    if (lang.size() != 2) return {};
    std::string out;
    for (char c : lang) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string SdlSystemServices::SystemLanguage() {
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        std::string found;
        // The list ends at an entry whose language is null; `found` owns its text, so the list can
        // be freed afterwards.
        for (const SDL_Locale* l = locales; l->language && found.empty(); ++l)
            found = LanguageOfLocale(l->language);
        SDL_free(locales);
        if (!found.empty()) return found;
    }
    // LC_ALL=C with LANG=fr_FR still gives "fr".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value) continue;
        std::string found = LanguageOfLocale(value);
        if (!found.empty()) return found;
    }
    return "en";
}

bool SdlSystemServices::OpenUrl(const std::string& url) {
    // Only web links reach the system's opener: nothing else may start a program or open a file.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        log_.Warning("SdlSystemServices: not a web link, not opened: " + url);
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log_.Warning("SdlSystemServices: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace farm
