#include "platform/engine.h"
#include "platform/ui.h"
#include "scenes/areas.h"
#include "scenes/consent_form.h"
#include "scenes/rewarded_video_look.h"
#include "services/gdpr_script.h"
#include "services/push_notifications.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm {

namespace {

/// Seconds the tutorial's text waits for a consent SDK that never answers, while no form is shown.
constexpr float kConsentPatience = 3;

/// The tutorial's first line waits for the consent question: typed behind the form, it was over
/// before the player could read it. Its label is not drawn meanwhile, so its typing waits too.
void HoldTutorialTextForConsent(Engine& engine, GDPRScript& gdpr) {
    UniversalTutorial2D* tutorial = engine.FindFirst<UniversalTutorial2D>(true);
    Text* text = tutorial ? tutorial->talkingText.get() : nullptr;
    if (!text) return;
    text->SetEnabled(false);
    const Ref<Text> label(text);
    auto release = [label] {
        if (Text* t = label.get()) t->SetEnabled(true);
    };
    gdpr.Settled.Add(release);
    const Ref<GDPRScript> asker(&gdpr);
    gdpr.Invoke(
        [&engine, asker, release] {
            const GDPRScript* g = asker.get();
            if (g && !g->settled() && !engine.Find(ConsentFormPanel::kObjectName)) release();
        },
        kConsentPatience, TimeBase::Real);
}

}  // namespace

void BuildServicesArea(MainSceneContext& scene) {
    // Scene components, not process-wide ones: they start again with every load of the scene.
    GameObject& services = scene.engine.CreateObject("Services");
    services.AddComponent<PushNotifications>();
    GDPRScript& gdpr = services.AddComponent<GDPRScript>();
    InstallConsentFormLook(scene.engine);
    HoldTutorialTextForConsent(scene.engine, gdpr);
    InstallRewardedVideoLook(scene.engine);
}

}  // namespace farm
