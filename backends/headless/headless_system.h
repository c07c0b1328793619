#pragma once
// The device facts of a headless run: a language set by the caller, and a browser that only
// records and logs the links it is asked to open.
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/log.h"

namespace farm {

class HeadlessSystem final : public SystemServices {
  public:
    explicit HeadlessSystem(std::string language = "en") : language_(std::move(language)) {}

    std::string SystemLanguage() override { return language_; }
    void SetLanguage(std::string language) { language_ = std::move(language); }

    /// Records the link and writes "HeadlessSystem: open URL <link>" to the attached log.
    bool OpenUrl(const std::string& url) override;
    const std::vector<std::string>& openedUrls() const { return opened_; }

    /// The log that OpenUrl writes to; nullptr detaches (the engine that owns it is going away).
    void AttachLog(Log* log) { log_ = log; }

  private:
    std::string language_;
    std::vector<std::string> opened_;
    Log* log_ = nullptr;  // not owned: the engine's log, detached before the engine goes
};

}  // namespace farm
