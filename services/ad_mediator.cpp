/*
 * Carries a rewarded video from request to outcome through one shared instance kept in an engine
 * registry slot. Awake claims the slot, OnEnable subscribes to the SDK's events and Start
 * initialises the SDK; until that succeeds, show and banner requests are turned away with a
 * warning. ShowReward stores the caller's two actions and clears the granted flag, then OnRewarded
 * or OnClosed takes them out and runs the one that fits.
 */
#include "services/ad_mediator.h"

#include <utility>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "platform/text.h"
#include "services/crash_reporter.h"
#include "services/lite_analytics.h"
#include "services/session_count.h"

namespace farm {

namespace {}  // namespace

void AdMediator::Declare(Declaration<AdMediator>& d) {
    // ShowReward is overloaded, so the cast is needed to pick the form without arguments.
    d.Operation("ShowReward", static_cast<void (AdMediator::*)()>(&AdMediator::ShowReward));
    d.Operation("LoadBanner", &AdMediator::LoadBanner);
}

AdMediator* AdMediator::Instance(Engine& engine) {
    const Slot* slot = engine.registry().Find<Slot>();
    return slot ? slot->instance.get() : nullptr;
}

AdMediationSdk* AdMediator::Sdk() const {
    const ServiceSdks* sdks = engine().registry().Find<ServiceSdks>();
    return sdks ? sdks->ads.get() : nullptr;
}

void AdMediator::Awake() {
    Slot& slot = engine().Get<Slot>();
    // A second mediator, such as one from a scene loaded again, destroys its own object and leaves
    // the first in the slot. It returns before the session count, so a duplicate does not count as
    // another start.
    if (AdMediator* other = slot.instance.get(); other && other != this) {
        engine().Destroy(&gameObject());
        return;
    }
    slot.instance = Ref<AdMediator>(this);
    engine().DontDestroyOnLoad(gameObject());
    _appKey = androidAppKey;
    const SessionCount starts =
        CountSession(engine().prefs(), TotalSessionsKey, engine().log(), "[AdMediator]");
    // No sessions counted before this one means the first ever.
    _isFirstEverSession = starts.before == 0;
}

void AdMediator::OnEnable() {
    AdMediationSdk* sdk = Sdk();
    // A duplicate that lost the slot in Awake must not subscribe, or it would handle the same
    // events as the live instance.
    if (!sdk || Instance(engine()) != this) return;
    // The handlers hold a weak handle: the SDK may outlive this component.
    Ref<AdMediator> self(this);
    RewardedVideoEvents& video = sdk->RewardedVideo();
    openedSubscription_ = (video.opened.Subscribe([self] {
        if (AdMediator* ads = self.get()) ads->engine().log().Info("[Rewarded] Видео открыто.");
    }));
    closedSubscription_ = (video.closed.Subscribe([self] {
        if (AdMediator* ads = self.get()) ads->OnClosed();
    }));
    failedSubscription_ = (video.showFailed.Subscribe([self](const AdError& error) {
        if (AdMediator* ads = self.get()) ads->OnShowFailed(error);
    }));
    rewardedSubscription_ = (video.rewarded.Subscribe([self](const std::string& placement) {
        if (AdMediator* ads = self.get()) ads->OnRewarded(placement);
    }));
    // Availability, clicks and banner events need nothing from the game.
}

void AdMediator::OnDisable() {
    openedSubscription_.reset();
    closedSubscription_.reset();
    failedSubscription_.reset();
    rewardedSubscription_.reset();
}

void AdMediator::Start() {
    if (_isInitialized || Instance(engine()) != this) return;
    // A blank key leaves the mediator uninitialised, and later requests take their not-initialised
    // path.
    if (IsBlank(_appKey)) {
        engine().log().Error("[AdMediator] LevelPlay: app key не задан, SDK не инициализирован.");
        return;
    }
    AdMediationSdk* sdk = Sdk();
    if (!sdk) {
        engine().log().Error("[AdMediator] LevelPlay SDK отсутствует в этой сборке.");
        return;
    }
    try {
        sdk->Init(_appKey);
        // Set only after Init returns; if it throws, the flag stays false and the error is logged.
        _isInitialized = true;
    } catch (const std::exception& e) {
        engine().log().Error(std::string("[AdMediator] LevelPlay: ошибка инициализации: ") +
                             e.what());
    }
}

void AdMediator::OnDestroy() {
    openedSubscription_.reset();
    closedSubscription_.reset();
    failedSubscription_.reset();
    rewardedSubscription_.reset();
    Slot& slot = engine().Get<Slot>();
    // Only the holder clears the slot: a duplicate being destroyed must not unregister the live
    // instance.
    if (slot.instance == this) slot.instance.reset();
}

void AdMediator::OnApplicationPause(bool paused) {
    if (AdMediationSdk* sdk = Sdk(); sdk && _isInitialized) sdk->OnApplicationPause(paused);
}

void AdMediator::WarnNotInitialized() {
    engine().log().Warning("[AdMediator] LevelPlay SDK ещё не инициализирован.");
}

void AdMediator::ShowReward(std::function<void()> onRewarded, std::function<void()> onFailed) {
    AdMediationSdk* sdk = Sdk();
    if (!_isInitialized || !sdk) {
        WarnNotInitialized();
        // Nothing has been stored yet, so the failure action runs directly, before this call
        // returns.
        if (onFailed) onFailed();
        return;
    }
    if (!sdk->IsRewardedVideoAvailable()) {
        engine().log().Info(NotAvailableText);
        if (CrashReporter* crash = CrashReporter::I(engine())) crash->Breadcrumb(NotAvailableText);
        if (onFailed) onFailed();
        return;
    }
    // Actions and flag are set before the show, so an event raised during the SDK call already
    // finds them.
    _pendingRewardAction = std::move(onRewarded);
    _pendingRewardFailAction = std::move(onFailed);
    _rewardGranted = false;
    sdk->ShowRewardedVideo();
}

void AdMediator::ShowReward() {
    AdMediationSdk* sdk = Sdk();
    if (!_isInitialized || !sdk) {
        WarnNotInitialized();
        return;
    }
    if (!sdk->IsRewardedVideoAvailable()) {
        engine().log().Info(NotAvailableText);
        if (CrashReporter* crash = CrashReporter::I(engine())) crash->Breadcrumb(NotAvailableText);
        return;
    }
    // Clears both actions so that none left from an earlier request can run for this video.
    _pendingRewardAction = nullptr;
    _pendingRewardFailAction = nullptr;
    _rewardGranted = false;
    sdk->ShowRewardedVideo();
}

void AdMediator::LoadBanner() {
    AdMediationSdk* sdk = Sdk();
    if (!_isInitialized || !sdk) {
        WarnNotInitialized();
        return;
    }
    sdk->LoadBanner(BannerSize::Banner, BannerPosition::Bottom);
}

void AdMediator::OnRewarded(const std::string& /*placement*/) {
    // A repeated reward event for the same video is ignored, so neither the analytics nor the
    // action runs twice.
    if (_rewardGranted) return;
    _rewardGranted = true;
    if (LiteAnalytics* analytics = LiteAnalytics::I(engine())) analytics->TrackFirstAdReward();
    // The action is moved out before it runs, so hasPendingReward is already false inside it and
    // it may set new actions without their being wiped here. Dropping the failure action keeps the
    // coming close from reporting a failure.
    std::function<void()> reward = std::exchange(_pendingRewardAction, nullptr);
    _pendingRewardFailAction = nullptr;
    if (reward) reward();
}

void AdMediator::OnClosed() {
    std::function<void()> fail = std::exchange(_pendingRewardFailAction, nullptr);
    _pendingRewardAction = nullptr;
    // Reads and resets the flag together. After a reward it is true and the close stays silent;
    // without one it is false and the failure action runs.
    bool granted = std::exchange(_rewardGranted, false);
    if (!granted && fail) fail();
}

void AdMediator::OnShowFailed(const AdError& error) {
    engine().log().Warning("[Rewarded] Ошибка показа: " + error.description);
    // A failed show ends like a close without a reward. If a close event follows as well, it finds
    // both actions empty and does nothing.
    OnClosed();
}

}  // namespace farm
