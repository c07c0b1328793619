#pragma once
// The device's language and the browser through SDL, with the POSIX locale variables behind.
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/log.h"

namespace farm {

class SdlSystemServices final : public SystemServices {
  public:
    explicit SdlSystemServices(Log& log) : log_(log) {}
    /// The first preferred locale's language, else LC_ALL, LC_MESSAGES, LANG; "en" when none.
    std::string SystemLanguage() override;
    /// Opens http and https links only.
    bool OpenUrl(const std::string& url) override;

  private:
    Log& log_;
};

/// The lower-case ISO 639-1 language of a locale name such as "pt_BR.UTF-8" or "es-ES";
/// empty for "C", "POSIX" and names without a two-letter language.
std::string LanguageOfLocale(std::string_view locale);

}  // namespace farm
