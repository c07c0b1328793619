/*
 * Exercises the locale parser, the refusal of links that are not web links, and the lookup of the
 * system language. The lookup depends on process-wide environment variables, so its cases run
 * inside a guard object that clears them first and restores them afterwards.
 */
#include "backends/sdl/sdl_system_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace farm {
namespace {

TEST(LanguageOfLocale, TakesTheTwoLetterLanguageInLowerCase) {
    // Two letters must be followed by a separator or the end: "pt_BR.UTF-8" gives "pt", while
    // "eng" and "e1_US" give an empty string, as the "C" and "POSIX" locales do.
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"},    {"pt_BR.UTF-8", "pt"}, {"es-ES", "es"},
        {"RU_ru", "ru"}, {"uk_UA@euro", "uk"},  {"C", ""},
        {"C.UTF-8", ""}, {"POSIX", ""},         {"", ""},
        {"eng", ""},     {"e1_US", ""},
    };
    for (auto [locale, lang] : cases) EXPECT_EQ(LanguageOfLocale(locale), lang) << locale;
}

TEST(SdlSystemServices, OpensOnlyWebLinks) {
    Log log;
    log.SetEcho(false);
    log.StartCapture();
    SdlSystemServices system(log);
    EXPECT_FALSE(system.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(system.OpenUrl("; rm -rf /"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "not a web link"));
}

/// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
  public:
    static constexpr const char* kNames[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    LocaleEnvironment() {
        for (const char* n : kNames) {
            const char* v = std::getenv(n);
            // The value is copied before unsetenv, which may invalidate the pointer from getenv.
            // An empty optional records a variable that was not set, as distinct from one set to
            // "".
            saved_.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(n);
        }
    }
    ~LocaleEnvironment() {
        // Entry i of saved_ belongs to kNames[i], since the constructor pushes one entry per name
        // in that order.
        for (size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                setenv(kNames[i], saved_[i]->c_str(), 1);
            else
                unsetenv(kNames[i]);
        }
    }

  private:
    std::vector<std::optional<std::string>> saved_;
};

TEST(SdlSystemServices, LanguageComesFromTheLocaleSettings) {
    struct Case {
        const char* lcAll;
        const char* lang;
        // Null where the language of either variable is accepted.
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, "ru_RU.UTF-8", "ru"},
        {"es_ES.UTF-8", "C", "es"},         // a "C" locale says nothing; the next setting does
        {"pt_BR", "de_DE.UTF-8", nullptr},  // either one: SDL and the variables disagree on order
        {nullptr, nullptr, "en"},
        {nullptr, "C.UTF-8", "en"},
    };
    Log log;
    log.SetEcho(false);
    SdlSystemServices system(log);
    for (const Case& c : cases) {
        // Built anew for each case, so a variable set by the previous row cannot leak into this
        // one.
        LocaleEnvironment env;
        if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
        if (c.lang) setenv("LANG", c.lang, 1);
        std::string got = system.SystemLanguage();
        if (c.expected)
            EXPECT_EQ(got, c.expected)
                << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
        else
            EXPECT_TRUE(got == "pt" || got == "de") << got;
    }
}

}  // namespace
}  // namespace farm
