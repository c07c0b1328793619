#pragma once
// Push messages: asks for the notification permission, registers or deletes the push token by
// the stored on/off setting once the services are up, and logs what arrives. The token itself
// is never written to the log.
#include "platform/game_object.h"
#include "platform/services.h"

namespace farm {

class ServiceTask;

class PushNotifications : public Component {
  public:
    static constexpr const char* kTypeName = "PushNotifications";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<PushNotifications>& d);
    static constexpr const char* PrefKey = "fcm_enabled";
    static constexpr const char* NotificationPermission = "android.permission.POST_NOTIFICATIONS";

    void Start() override;
    void OnDestroy() override;

    /// Switches push messages on or off (a settings control).
    void Toggle();

    bool enabled() const { return _enabled; }
    bool inited() const { return _inited; }

  private:
    void OnServicesSettled(const ServiceTask& task);
    void RequestPermissionIfNeeded();
    void LogToken();
    void DeleteToken(const char* afterText);
    MessagingSdk* Messaging() const;

    bool _enabled = true;
    bool _inited = false;
    Subscription messageSubscription_;
    Subscription tokenSubscription_;
};

}  // namespace farm
