/*
 * Applies the stored push setting to the messaging SDK. Start reads the setting and asks for
 * permission, and OnServicesSettled later sets token registration, subscribes to messages and
 * fetches or deletes the token. Toggle saves a change at any time but touches the SDK only once
 * _inited is set. SDK callbacks capture the engine's Log and not the component, so they need
 * nothing from it if they run after it is destroyed.
 */
#include "services/push_notifications.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "services/service_task.h"
#include "services/services_bootstrap.h"

namespace farm {

namespace {

/// Outside text for one log line: control characters (a forged second line) become spaces.
std::string OneLine(std::string s) {
    // Replaces in place, so "Hi\nBye" becomes "Hi Bye" and the length stays the same. The cast
    // matters where char is signed: UTF-8 bytes from 0x80 up would be negative there, count as
    // below 0x20 and be blanked.
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return s;
}

}  // namespace

void PushNotifications::Declare(Declaration<PushNotifications>& d) {
    d.Operation("Toggle", &PushNotifications::Toggle);
}

MessagingSdk* PushNotifications::Messaging() const {
    const ServiceSdks* sdks = engine().registry().Find<ServiceSdks>();
    return sdks ? sdks->messaging.get() : nullptr;
}

void PushNotifications::Start() {
    // A missing preference reads as 1, so push messages are on until the player switches them off.
    _enabled = engine().prefs().GetInt(PrefKey, 1) == 1;
    RequestPermissionIfNeeded();
    Ref<PushNotifications> self(this);
    // May call back at once if the services have already settled; the Ref covers the case where
    // the component is destroyed first.
    ServicesBootstrap::EnsureReady(engine())->Then([self](const ServiceTask& task) {
        if (PushNotifications* push = self.get()) push->OnServicesSettled(task);
    });
}

void PushNotifications::RequestPermissionIfNeeded() {
    const ServiceSdks* sdks = engine().registry().Find<ServiceSdks>();
    PermissionsSdk* permissions = sdks ? sdks->permissions.get() : nullptr;
    if (!permissions) return;
    try {
        // Asks only when the permission has not been granted yet.
        if (!permissions->HasUserAuthorizedPermission(NotificationPermission))
            permissions->RequestUserPermission(NotificationPermission);
    } catch (const std::exception& e) {
        engine().log().Warning(std::string("[Push] Permission request failed: ") + e.what());
    }
}

void PushNotifications::OnServicesSettled(const ServiceTask& task) {
    if (task.IsFaulted()) {
        // The task's own end: the host reports it, nothing below happens.
        engine().log().Error("[Push] Set-up stopped: " + task.ErrorMessage());
        return;
    }
    MessagingSdk* messaging = Messaging();
    if (!messaging) {
        engine().log().Error("[Push] Set-up stopped: no messaging SDK in this build.");
        return;
    }
    // Uses _enabled as it stands now, including any Toggle made while the services were starting.
    messaging->SetTokenRegistrationOnInitEnabled(_enabled);
    Log* log = &engine().log();
    messageSubscription_ = messaging->MessageReceived().Subscribe([log](const PushMessage& m) {
        // Points into the message and is used only while the handler runs. A message with data
        // alone logs "(no title) | (no body)", followed by its data lines.
        const PushNotification* n = m.notification ? &*m.notification : nullptr;
        std::string title = n && n->title ? *n->title : "(no title)";
        std::string body = n && n->body ? *n->body : "(no body)";
        log->Info("[Push] Message: " + OneLine(title) + " | " + OneLine(body));
        for (const auto& [key, value] : m.data)
            log->Info("[Push] Data: " + OneLine(key) + " = " + OneLine(value));
    });
    tokenSubscription_ = messaging->TokenReceived().Subscribe(
        [log](const std::string&) { log->Info("[Push] A new token arrived."); });
    // Set after both subscriptions exist: from here on Toggle talks to the SDK and OnDestroy has
    // something to release.
    _inited = true;
    if (_enabled)
        LogToken();
    else
        DeleteToken(nullptr);
}

void PushNotifications::LogToken() {
    MessagingSdk* messaging = Messaging();
    if (!messaging) return;
    Log* log = &engine().log();
    try {
        messaging->GetToken(
            [log](std::optional<std::string> token, std::optional<std::string> error) {
                // An error, an absent or empty token and a usable token each get their own line;
                // the token's value is left out of all three.
                if (error)
                    log->Warning("[Push] Token retrieval failed: " + *error);
                else if (!token || token->empty())
                    log->Info("[Push] The token is not ready yet.");
                else
                    log->Info("[Push] The token is available.");
            });
    } catch (const std::exception& e) {
        log->Warning(std::string("[Push] Token retrieval failed: ") + e.what());
    }
}

// Asks the SDK to delete the token and logs the outcome. The extra text is logged only after a
// successful deletion; null means none.
void PushNotifications::DeleteToken(const char* afterText) {
    MessagingSdk* messaging = Messaging();
    if (!messaging) return;
    Log* log = &engine().log();
    // Copied into a string because the callback may run after this method has returned, when the
    // caller's pointer need not be valid.
    std::string after = afterText ? afterText : "";
    try {
        messaging->DeleteToken([log, after](std::optional<std::string> error) {
            if (error) {
                log->Warning("[Push] Token deletion failed: " + *error);
                return;
            }
            log->Info("[Push] The token was deleted.");
            if (!after.empty()) log->Info(after);
        });
    } catch (const std::exception& e) {
        log->Warning(std::string("[Push] Token deletion failed: ") + e.what());
    }
}

void PushNotifications::Toggle() {
    _enabled = !_enabled;
    PreferenceStore& prefs = engine().prefs();
    prefs.SetInt(PrefKey, _enabled ? 1 : 0);
    // Saved before any SDK call, so the choice is kept even if the services are not up or the SDK
    // is missing.
    prefs.Flush();
    // Nothing is lost by returning: OnServicesSettled reads _enabled when it runs. Switching off
    // here leads to the token deletion there.
    if (!_inited) {
        engine().log().Info("[Push] The setting applies once the services have started.");
        return;
    }
    MessagingSdk* messaging = Messaging();
    if (!messaging) return;
    messaging->SetTokenRegistrationOnInitEnabled(_enabled);
    if (_enabled) {
        RequestPermissionIfNeeded();
        LogToken();
        engine().log().Info("[Push] Push messages enabled.");
    } else {
        // The confirmation travels with the request, so "disabled" is logged once the deletion has
        // succeeded, unlike the enabled message, which is logged at once.
        DeleteToken("[Push] Push messages disabled and the token deleted.");
    }
}

void PushNotifications::OnDestroy() {
    // Both subscriptions are made just before _inited is set, so without it there is nothing to
    // release.
    if (!_inited) return;
    messageSubscription_.reset();
    tokenSubscription_.reset();
}

}  // namespace farm
