/*
 * Decides whether consent must be asked for, shows the game's form and keeps the answer on disk.
 * Update reads the kept status and sets whether a form is available; LoadConsentForm then hands
 * out a form, whose Show passes the player's choice to Answer. Until the first Update the status
 * is Unknown and no form can be loaded, so Update comes first. Results reach the callers through
 * the host's Post, on a later frame.
 */
#include "backends/local/local_consent.h"

#include <fstream>
#include <sstream>

#include "backends/local/local_services.h"
#include "platform/engine.h"
#include "platform/json.h"

namespace farm {

namespace {

std::string_view StatusName(ConsentStatus s) {
    switch (s) {
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
        case ConsentStatus::Unknown:
            break;
    }
    return "Unknown";
}

// A form that can be shown once. It shares ownership of the SDK object, which therefore lives as
// long as a form the game still holds.
class LocalConsentForm final : public ConsentForm {
  public:
    explicit LocalConsentForm(std::shared_ptr<LocalConsent> sdk) : sdk_(std::move(sdk)) {}
    void Show(std::function<void(std::optional<FormError>)> dismissed) override {
        LocalServices& host = sdk_->host();
        if (shown_) {
            host.Post([dismissed] { dismissed(FormError{3, "the form was already shown"}); });
            return;
        }
        // Set before the checks below, so a Show that draws nothing also uses the form up.
        shown_ = true;
        // Another form may have been answered since this one was loaded; then it is dismissed
        // without an error.
        if (sdk_->GetConsentStatus() != ConsentStatus::Required) {
            host.Post([dismissed] { dismissed(std::nullopt); });
            return;
        }
        const ConsentFormLook& look = host.engine().Get<ConsentFormLook>();
        if (!look.present) {
            host.engine().log().Warning("[LocalConsent] The game draws no consent form.");
            host.Post([dismissed] { dismissed(FormError{2, "no consent form look"}); });
            return;
        }
        // The callback holds the SDK, not this form, so an answer is still kept if the form object
        // goes while the look is on screen.
        std::shared_ptr<LocalConsent> sdk = sdk_;
        look.present([sdk, dismissed](bool accepted) {
            sdk->Answer(accepted);
            sdk->host().Post([dismissed] { dismissed(std::nullopt); });
        });
    }

  private:
    std::shared_ptr<LocalConsent> sdk_;
    bool shown_ = false;
};

}  // namespace

LocalConsent::LocalConsent(LocalServices& host, std::filesystem::path dataDir)
    : host_(host), file_(StatusFile(dataDir)) {}

ConsentStatus LocalConsent::ReadKept() {
    std::error_code ec;
    // A missing file is the normal first start and gives no warning.
    if (!std::filesystem::exists(file_, ec)) return ConsentStatus::Unknown;
    std::ifstream in(file_);
    std::stringstream text;
    text << in.rdbuf();
    Json j;
    if (TryParseJson(text.str(), j) && j.is_object() && j.contains("status") &&
        j["status"].is_string()) {
        const std::string s = j["status"].get<std::string>();
        // Names are matched through StatusName, which Answer also writes with, so both sides
        // agree. A text that matches none falls through to the warning.
        for (ConsentStatus c : {ConsentStatus::NotRequired, ConsentStatus::Required,
                                ConsentStatus::Obtained, ConsentStatus::Unknown})
            if (s == StatusName(c)) return c;
    }
    host_.engine().log().Warning(
        "[LocalConsent] The kept consent status is damaged; consent is asked again.");
    return ConsentStatus::Unknown;
}

void LocalConsent::Update(const ConsentRequestParameters& request,
                          std::function<void(std::optional<FormError>)> done) {
    ConsentStatus kept = ReadKept();
    // The desktop itself is outside the EEA; only a test device takes the debug geography.
    const bool eea = host_.options().consentTestDevice &&
                     !request.consentDebugSettings.testDeviceHashedIds.empty() &&
                     request.consentDebugSettings.debugGeography == DebugGeography::EEA;
    formAvailable_ = eea;
    // A kept answer wins over the geography. Any other kept value is worked out anew: Unknown
    // becomes Required with EEA and NotRequired without it.
    status_ = kept == ConsentStatus::Obtained ? kept
              : eea                           ? ConsentStatus::Required
                                              : ConsentStatus::NotRequired;
    host_.Post([done = std::move(done)] { done(std::nullopt); });
}

void LocalConsent::LoadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) {
    if (!formAvailable_) {
        host_.Post([done = std::move(done)] { done(nullptr, FormError{1, "no form available"}); });
        return;
    }
    // shared_from_this needs this object to be owned by a shared_ptr, as InstallLocalServices
    // makes it.
    auto form = std::make_shared<LocalConsentForm>(shared_from_this());
    host_.Post([done = std::move(done), form] { done(form, std::nullopt); });
}

void LocalConsent::Answer(bool accepted) {
    // A refusal is Obtained too, since the status only says that the player has answered. It is
    // set before the write, so it holds for this run even when the file cannot be kept.
    status_ = ConsentStatus::Obtained;
    Json j = Json::object();
    j["status"] = std::string(StatusName(status_));
    j["accepted"] = accepted;
    std::error_code ec;
    std::filesystem::create_directories(file_.parent_path(), ec);
    std::filesystem::path tmp = file_;
    tmp += ".tmp";
    {
        // The inner scope closes the stream before the rename. A failed write sets ec and skips
        // the rename, which leaves an earlier answer in place.
        std::ofstream out(tmp, std::ios::trunc);
        out << j.dump() << '\n';
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(tmp, file_, ec);
    if (ec)
        host_.engine().log().Warning("[LocalConsent] The consent answer cannot be kept: " +
                                     ec.message());
    host_.engine().log().Info(std::string("[LocalConsent] Consent ") +
                              (accepted ? "accepted." : "declined."));
}

}  // namespace farm
