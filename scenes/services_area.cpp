#include "scenes/areas.h"
#include "scenes/consent_form.h"
#include "services/gdpr_script.h"
#include "services/push_notifications.h"

namespace farm {

void BuildServicesArea(MainSceneContext& scene) {
    // Scene components, not process-wide ones: they start again with every load of the scene.
    GameObject& services = scene.engine.CreateObject("Services");
    services.AddComponent<PushNotifications>();
    services.AddComponent<GDPRScript>();
    InstallConsentFormLook(scene.engine);
}

}  // namespace farm
