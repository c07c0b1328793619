/*
 * Runs the consent flow as a chain of SDK callbacks: Start requests an update, LoadForm fetches a
 * form and shows it if consent is required, and closing the form leads back to LoadForm. The loop
 * ends when the status is no longer Required or a step fails. These ends go through Settle, so
 * listeners hear Settled at most once, whether or not a form was shown. The callbacks hold a Ref
 * instead of a bare pointer and stop quietly if the component is gone.
 */
#include "services/gdpr_script.h"
#include "platform/engine.h"

namespace farm {

namespace {

std::string Describe(const FormError& error) {
    return std::to_string(error.errorCode) + " " + error.message;
}

}  // namespace

std::string GDPRScript::BuildTestDeviceHashedId() {
    return FARM_CONSENT_TEST_DEVICE_ID;
}

ConsentSdk* GDPRScript::Sdk() const {
    const ServiceSdks* sdks = engine().registry().Find<ServiceSdks>();
    return sdks ? sdks->consent.get() : nullptr;
}

void GDPRScript::Settle() {
    if (_settled) return;
    // Set before raising, so a handler that reads settled() sees true and a nested call to Settle
    // does nothing.
    _settled = true;
    Settled.Raise();
}

void GDPRScript::Start() {
    ConsentSdk* sdk = Sdk();
    if (!sdk) {
        engine().log().Error("[GDPR] No consent SDK in this build.");
        Settle();
        return;
    }
    ConsentRequestParameters request;
    request.tagForUnderAgeOfConsent = false;
    request.consentDebugSettings.debugGeography = DebugGeography::EEA;
    request.consentDebugSettings.testDeviceHashedIds = {testDeviceHashedId};
    Ref<GDPRScript> self(this);
    try {
        sdk->Update(request, [self](std::optional<FormError> error) {
            GDPRScript* gdpr = self.get();
            if (!gdpr) return;
            if (error) {
                gdpr->engine().log().Error("[GDPR] Consent update failed: " + Describe(*error));
                gdpr->Settle();
                return;
            }
            ConsentSdk* consent = gdpr->Sdk();
            // With no form available there is nothing to ask the player, so the flow settles at
            // once.
            if (consent && consent->IsConsentFormAvailable())
                gdpr->LoadForm();
            else
                gdpr->Settle();
        });
    } catch (const std::exception& e) {
        engine().log().Error(std::string("[GDPR] Consent update failed: ") + e.what());
        // An SDK that throws may never call back; settling here keeps listeners from waiting for
        // good.
        Settle();
    }
}

void GDPRScript::LoadForm() {
    ConsentSdk* sdk = Sdk();
    if (!sdk) {
        Settle();
        return;
    }
    Ref<GDPRScript> self(this);
    try {
        sdk->LoadConsentForm([self](std::shared_ptr<ConsentForm> form,
                                    std::optional<FormError> error) {
            GDPRScript* gdpr = self.get();
            if (!gdpr) return;
            if (error || !form) {
                gdpr->engine().log().Error("[GDPR] Consent form load failed: " +
                                           (error ? Describe(*error) : std::string("no form")));
                gdpr->Settle();
                return;
            }
            // This shared ownership keeps the form alive after the callback returns, and makes
            // hasForm() true.
            gdpr->_consentForm = form;
            ConsentSdk* consent = gdpr->Sdk();
            // Tested after each load, because LoadForm also runs when a form closes: the fresh
            // form is kept but not shown once the status has changed.
            if (!consent || consent->GetConsentStatus() != ConsentStatus::Required) {
                gdpr->Settle();
                return;
            }
            form->Show([self](std::optional<FormError> closeError) {
                GDPRScript* g = self.get();
                if (!g) return;
                if (closeError) {
                    g->engine().log().Error("[GDPR] Consent form failed: " + Describe(*closeError));
                    g->Settle();
                    return;
                }
                g->LoadForm();  // a fresh form, shown only while consent is still required
            });
        });
    } catch (const std::exception& e) {
        engine().log().Error(std::string("[GDPR] Consent form load failed: ") + e.what());
        Settle();
    }
}

}  // namespace farm
