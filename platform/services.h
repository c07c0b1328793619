#pragma once
// The device-side service SDKs as components see them: the analytics, crash-report and push
// messaging SDKs of one service family with its dependency check, the consent SDK, the ad
// mediation SDK for rewarded videos, runtime permissions and the platform's services check.
// Calls that complete later hand their result to a callback on the main thread, never from
// inside the call itself. Every operation may throw std::exception; callers catch.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/event.h"
#include "platform/handle.h"

namespace farm {

class Button;
class GameObject;
class Image;
class Text;

// --- the service family: dependency check and app options ---

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdaterequired,
    UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

/// The configuration of the family's default app.
struct AppOptions {
    std::string projectId;
    std::string senderId;
    std::string appId;
};

class ServicesSdk {
  public:
    virtual ~ServicesSdk() = default;
    /// Checks (and where it can, fixes) what the SDKs need; `done` runs a frame or more later.
    virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
    /// The default app's options; nullopt when the configuration file is missing.
    virtual std::optional<AppOptions> DefaultAppOptions() = 0;
};

/// The platform's own services (Google Play services on a phone).
class PlatformServicesCheck {
  public:
    virtual ~PlatformServicesCheck() = default;
    /// 0 when the services are available, another platform code when not.
    virtual int ServicesAvailability() = 0;
};

// --- analytics ---

struct AnalyticsParameter {
    std::string name;
    std::variant<int64_t, std::string> value;
};

class AnalyticsSdk {
  public:
    virtual ~AnalyticsSdk() = default;
    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, std::span<const AnalyticsParameter> params) = 0;
    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void SetUserId(std::string_view id) = 0;
    /// Event-name prefixes the SDK keeps for its own events.
    virtual std::span<const std::string_view> ReservedEventPrefixes() const = 0;
};

// --- crash reports ---

class CrashReportSdk {
  public:
    virtual ~CrashReportSdk() = default;
    virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
    /// A breadcrumb: kept with the next report.
    virtual void Log(std::string_view message) = 0;
    /// A non-fatal error: `type` is the error's kind, `message` its text.
    virtual void LogException(std::string_view type, std::string_view message) = 0;
};

// --- push messaging ---

struct PushNotification {
    std::optional<std::string> title;
    std::optional<std::string> body;
};

struct PushMessage {
    std::optional<PushNotification> notification;
    std::vector<std::pair<std::string, std::string>> data;
};

class MessagingSdk {
  public:
    virtual ~MessagingSdk() = default;
    virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
    /// The token, or an error text; `done` runs later on the main thread.
    virtual void GetToken(
        std::function<void(std::optional<std::string> token, std::optional<std::string> error)>
            done) = 0;
    virtual void DeleteToken(std::function<void(std::optional<std::string> error)> done) = 0;
    virtual Event<const PushMessage&>& MessageReceived() = 0;
    /// Carries the token itself: handlers never write it anywhere.
    virtual Event<const std::string&>& TokenReceived() = 0;
};

/// Runtime permissions ("android.permission.POST_NOTIFICATIONS").
class PermissionsSdk {
  public:
    virtual ~PermissionsSdk() = default;
    virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
    /// The system decides whether a dialog appears.
    virtual void RequestUserPermission(std::string_view permission) = 0;
};

// --- consent ---

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
enum class DebugGeography { Disabled, EEA, NotEEA };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    /// Shows the form; `dismissed` runs when the player has answered (or with an error).
    virtual void Show(std::function<void(std::optional<FormError>)> dismissed) = 0;
};

class ConsentSdk {
  public:
    virtual ~ConsentSdk() = default;
    virtual void Update(const ConsentRequestParameters& request,
                        std::function<void(std::optional<FormError>)> done) = 0;
    virtual bool IsConsentFormAvailable() = 0;
    virtual ConsentStatus GetConsentStatus() = 0;
    virtual void LoadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> done) = 0;
};

/// How the game draws a consent form, kept in the registry by the scene: a consent SDK without a
/// form of its own calls `present`, which shows the question in the device's language and calls
/// `answered` once. Empty: the game draws no form.
struct ConsentFormLook {
    std::function<void(std::function<void(bool accepted)> answered)> present;
};

/// How the game draws a rewarded video, kept in the registry by the scene: an ad SDK without a
/// screen of its own hands `build` the video's full-screen root and its title (in the device's
/// language); the look fills the root and returns what the SDK drives. Empty: no video can show.
struct RewardedVideoLook {
    struct Parts {
        Ref<Text> countdown;  ///< the seconds left
        Ref<Image> bar;       ///< filled as the video plays
        Ref<Button> close;    ///< the player's close control
    };
    std::function<Parts(GameObject& root, const std::string& title)> build;
};

// --- ad mediation (rewarded videos) ---

enum class BannerSize { Banner, Large, Rectangle, Smart };
enum class BannerPosition { Top, Bottom };

struct AdError {
    int code = 0;
    std::string description;
};

struct RewardedVideoEvents {
    Event<> opened;
    Event<> closed;
    Event<> available;
    Event<> unavailable;
    Event<const AdError&> showFailed;
    Event<const std::string&> rewarded;  ///< the placement name
    Event<> clicked;
};

struct BannerEvents {
    Event<> loaded;
    Event<const AdError&> loadFailed;
    Event<> clicked;
};

class AdMediationSdk {
  public:
    virtual ~AdMediationSdk() = default;
    virtual void Init(std::string_view appKey) = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    /// Events follow on the main thread: opened, then rewarded and closed, or showFailed.
    virtual void ShowRewardedVideo() = 0;
    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual RewardedVideoEvents& RewardedVideo() = 0;
    virtual BannerEvents& Banner() = 0;
};

/// The SDKs of the build, kept in the engine's registry; a missing one reads as not installed.
struct ServiceSdks {
    std::shared_ptr<ServicesSdk> services;
    std::shared_ptr<PlatformServicesCheck> platformServices;
    std::shared_ptr<AnalyticsSdk> analytics;
    std::shared_ptr<CrashReportSdk> crash;
    std::shared_ptr<MessagingSdk> messaging;
    std::shared_ptr<PermissionsSdk> permissions;
    std::shared_ptr<ConsentSdk> consent;
    std::shared_ptr<AdMediationSdk> ads;
};

}  // namespace farm
