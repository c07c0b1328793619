#pragma once
// Consent: on the first frame asks the consent SDK for the player's status and shows the consent
// form while consent is required; a closed form is replaced by a fresh one.
#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/event.h"
#include "platform/services.h"

namespace farm {

class GDPRScript : public Component {
  public:
    static constexpr const char* kTypeName = "GDPRScript";
    /// The hashed id of the test device the debug geography applies to (a build setting).
    std::string testDeviceHashedId = BuildTestDeviceHashedId();
    /// FARM_CONSENT_TEST_DEVICE_ID of the build.
    static std::string BuildTestDeviceHashedId();

    void Start() override;

    bool hasForm() const { return _consentForm != nullptr; }

    /// Raised once the question is settled: no form is to be shown, the player answered it, or
    /// asking failed. What waits for the player's attention (the tutorial) waits for this.
    Event<> Settled;
    bool settled() const { return _settled; }

  private:
    void LoadForm();
    ConsentSdk* Sdk() const;
    void Settle();

    bool _settled = false;

    std::shared_ptr<ConsentForm> _consentForm;
};

}  // namespace farm
