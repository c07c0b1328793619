#pragma once
// Rewarded videos: the process-wide wrapper around the ad mediation SDK. Reward callers check
// Instance() first and hand ShowReward their two actions; exactly one of them runs, and the
// reward one only when the SDK reports the reward earned.
#include <functional>
#include <string>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/services.h"

namespace farm {

class AdMediator : public Component {
  public:
    static constexpr const char* kTypeName = "AdMediator";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<AdMediator>& d);
    static constexpr const char* TotalSessionsKey = "ILP_TotalSessions";
    static constexpr const char* NotAvailableText = "[Rewarded] Видео ещё недоступно.";

    /// The SDK app key (the desktop SDK takes any non-blank key).
    std::string androidAppKey = "desktop-local-app";
    std::string iosAppKey;  ///< declared for the phone build; not read

    /// The live instance, or nullptr when the scene has none (or it was destroyed).
    static AdMediator* Instance(Engine& engine);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    /// Shows a rewarded video: `onRewarded` when the reward is earned, otherwise `onFailed`
    /// (at once when no video can be shown). Either may be empty.
    virtual void ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed);
    /// A video without actions, for a scene control; the reward analytics still run.
    void ShowReward();
    /// A standard banner at the bottom of the screen.
    void LoadBanner();

    bool IsFirstEverSession() const { return _isFirstEverSession; }
    bool isInitialized() const { return _isInitialized; }
    /// A video is on screen with actions waiting for its outcome.
    bool hasPendingReward() const { return _pendingRewardAction || _pendingRewardFailAction; }

  private:
    /// The registry slot that holds the instance across scene loads.
    struct Slot {
        Ref<AdMediator> instance;
    };

    AdMediationSdk* Sdk() const;
    void OnRewarded(const std::string& placement);
    void OnClosed();
    void OnShowFailed(const AdError& error);
    void WarnNotInitialized();

    std::string _appKey;
    bool _isFirstEverSession = false;
    bool _isInitialized = false;
    bool _rewardGranted = false;
    std::function<void()> _pendingRewardAction;
    std::function<void()> _pendingRewardFailAction;
    Subscription openedSubscription_, closedSubscription_, failedSubscription_,
        rewardedSubscription_;
};

}  // namespace farm
