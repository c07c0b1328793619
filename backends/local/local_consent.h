#pragma once
// The consent SDK of the desktop build. The answer is kept in "consent/status.json". A request's
// debug geography applies to a test device (the desktop build counts as one unless told not
// to): with EEA a device without an answer has the status Required, and its form is drawn with
// the game's own look (ConsentFormLook, set by the game). Elsewhere
// consent is not required.
#include <filesystem>
#include <memory>

#include "platform/services.h"

namespace farm {

class LocalServices;

class LocalConsent final : public ConsentSdk, public std::enable_shared_from_this<LocalConsent> {
  public:
    LocalConsent(LocalServices& host, std::filesystem::path dataDir);
    static std::filesystem::path StatusFile(const std::filesystem::path& dataDir) {
        return dataDir / "consent" / "status.json";
    }

    void Update(const ConsentRequestParameters& request,
                std::function<void(std::optional<FormError>)> done) override;
    bool IsConsentFormAvailable() override { return formAvailable_; }
    ConsentStatus GetConsentStatus() override { return status_; }
    void LoadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) override;

    /// Keeps the player's answer; the status becomes Obtained.
    void Answer(bool accepted);
    LocalServices& host() { return host_; }

  private:
    /// The kept status; Unknown (with one warning) when the file is damaged.
    ConsentStatus ReadKept();

    LocalServices& host_;
    std::filesystem::path file_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    bool formAvailable_ = false;
};

}  // namespace farm
