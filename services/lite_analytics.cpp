/*
 * Turns game happenings into analytics events and user properties for one instance per engine,
 * held in a registry Slot. Start waits for the services; OnServicesSettled then sets _ready, which
 * opens the reporting methods, and begins the first session. Checkpoint helpers funnel into
 * ReachCheckpoint, which uses a stored flag to report each one once, and then into LogEventSafe
 * and SetUserPropertySafe, where SDK exceptions become warnings. Pausing ends a session and
 * resuming begins the next, with _sessionEndSent guarding against a second end event.
 */
#include "services/lite_analytics.h"

#include <array>
#include <cmath>
#include <exception>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"
#include "services/crash_reporter.h"
#include "services/service_task.h"
#include "services/services_bootstrap.h"
#include "services/session_count.h"

namespace farm {

void LiteAnalytics::Declare(Declaration<LiteAnalytics>& d) {
    using A = LiteAnalytics;
    d.Operation("ReachCheckpoint", &A::ReachCheckpoint);
    d.Operation("TutorialStarted", &A::TutorialStarted);
    d.Operation("TutorialStageReached", &A::TutorialStageReached);
    d.Operation("TutorialCompleted", &A::TutorialCompleted);
    d.Operation("TrackAnimalOwnedCount", &A::TrackAnimalOwnedCount);
    d.Operation("TrackBarnLevel", &A::TrackBarnLevel);
    d.Operation("TrackTractorPhase", &A::TrackTractorPhase);
    d.Operation("TrackFirstWheatPlant", &A::TrackFirstWheatPlant);
    d.Operation("TrackFirstWheatHarvest", &A::TrackFirstWheatHarvest);
    d.Operation("TrackFirstWheatSell", &A::TrackFirstWheatSell);
    d.Operation("TrackFirstTraderBuy", &A::TrackFirstTraderBuy);
    d.Operation("TrackFirstAnimalPurchase", &A::TrackFirstAnimalPurchase);
    d.Operation("TrackFirstAdReward", &A::TrackFirstAdReward);
    d.Operation("TrackSceneOpen", &A::TrackSceneOpen);
    d.Operation("SetUserId", &A::SetUserId);
    d.Operation("TrackPanelOpen", &A::TrackPanelOpen);
}

LiteAnalytics* LiteAnalytics::I(Engine& engine) {
    const Slot* slot = engine.registry().Find<Slot>();
    return slot ? slot->instance.get() : nullptr;
}

// --- instance and initialisation ---

void LiteAnalytics::Awake() {
    Slot& slot = engine().Get<Slot>();
    // A second instance removes itself and leaves the slot alone; Start and OnDestroy compare
    // against the slot to recognise such a duplicate.
    if (LiteAnalytics* other = slot.instance.get(); other && other != this) {
        engine().Destroy(&gameObject());
        return;
    }
    slot.instance = Ref<LiteAnalytics>(this);
    // Without persistence the instance may go away with its scene; OnDestroy then empties the
    // slot, so a later instance can take it.
    if (makeSingletonPersistent) engine().DontDestroyOnLoad(gameObject());
}

void LiteAnalytics::Start() {
    // A duplicate turned away in Awake must not subscribe or open a second session.
    if (I(engine()) != this) return;
    Ref<LiteAnalytics> self(this);
    // The handler can be called at any later scene load, so it looks the component up through the
    // Ref and reads trackSceneOpen each time; changing the setting takes effect at the next load.
    sceneLoadedSubscription_ = engine().sceneLoaded.Subscribe([self](const std::string& scene) {
        LiteAnalytics* analytics = self.get();
        if (analytics && analytics->trackSceneOpen)
            analytics->TrackSceneOpen(scene, analytics->BuildIndexOf(scene));
    });
    InitializeAsync();
}

void LiteAnalytics::OnDestroy() {
    Slot& slot = engine().Get<Slot>();
    if (slot.instance == this) slot.instance.reset();
    sceneLoadedSubscription_.reset();
}

void LiteAnalytics::InitializeAsync() {
    Ref<LiteAnalytics> self(this);
    // If the task has already completed, Then calls back at once, so OnServicesSettled may run
    // inside Start.
    ServicesBootstrap::EnsureReady(engine())->Then([self](const ServiceTask& task) {
        if (LiteAnalytics* analytics = self.get()) analytics->OnServicesSettled(task);
    });
}

void LiteAnalytics::OnServicesSettled(const ServiceTask& task) {
    try {
        // Sends a failed start-up into the same catch as a missing SDK. In both cases _ready stays
        // false and the reporting methods remain inert.
        task.RethrowIfFaulted();
        AnalyticsSdk* sdk = Sdk();
        if (!sdk) throw ServicesError("no analytics SDK is installed in this build");
        sdk->SetAnalyticsCollectionEnabled(true);
        // Must come before BeginSession and TrackSceneOpen: their events pass through
        // LogEventSafe, which drops everything while _ready is false.
        _ready = true;
        BeginSession();
        // TrackSceneOpen dropped the scenes that loaded before this point, so the one now active
        // is reported here.
        if (trackSceneOpen)
            TrackSceneOpen(engine().activeScene(), BuildIndexOf(engine().activeScene()));
        if (sendDiagTestOnStart) {
            int64_t unixSeconds = (engine().UtcNowTicks() - kUnixEpochTicks) / kTicksPerSecond;
            std::array<AnalyticsParameter, 1> params{{{"ts", unixSeconds}}};
            // Goes straight to the SDK and not through LogEventSafe, so an exception from it ends
            // in the catch below.
            sdk->LogEvent(EventDiagTest, params);
            if (debugLogs) engine().log().Info("[LiteAnalytics] diag_test sent");
        }
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        std::string text = ExceptionTypeName(error) + ": " + ExceptionMessage(error);
        const std::string message = "[LiteAnalytics] Analytics initialization failed";
        engine().log().Error(message + ": " + text);
        // CrashReporter forwards these only if the services are ready, so a missing analytics SDK
        // can be reported there, while a failed start-up leaves just the log line above.
        if (CrashReporter* crash = CrashReporter::I(engine())) {
            crash->Breadcrumb(message);
            crash->NonFatal(error);
        }
    }
}

AnalyticsSdk* LiteAnalytics::Sdk() const {
    const ServiceSdks* sdks = engine().registry().Find<ServiceSdks>();
    return sdks ? sdks->analytics.get() : nullptr;
}

int LiteAnalytics::BuildIndexOf(std::string_view sceneName) const {
    for (size_t i = 0; i < buildScenes.size(); ++i)
        if (buildScenes[i] == sceneName) return static_cast<int>(i);
    return -1;
}

// --- sessions ---

void LiteAnalytics::BeginSession() {
    _sessionIndex =
        CountSession(engine().prefs(), SessionCountKey, engine().log(), "[LiteAnalytics]").now;
    // A real-time clock reading, kept so that EndSession can work out the length by subtraction.
    _sessionStartRealtime = engine().clock().RealSeconds();
    _sessionEndSent = false;
    std::array<AnalyticsParameter, 1> params{{{"session_idx", int64_t{_sessionIndex}}}};
    LogEventSafe(EventSessionBegin, params);
}

void LiteAnalytics::EndSession(const std::string& reason) {
    // Pausing and then quitting calls this twice; the flag lets only the first call send.
    // BeginSession clears it again.
    if (!_ready || _sessionEndSent || _sessionIndex <= 0) return;
    _sessionEndSent = true;
    double elapsed = engine().clock().RealSeconds() - _sessionStartRealtime;
    int64_t seconds = 0;
    // Whole seconds, rounded down: a start at 100.5 and an end at 163.2 give 62. A negative or
    // non-finite difference is sent as 0, since converting NaN or infinity to an integer is
    // undefined.
    if (std::isfinite(elapsed) && elapsed > 0) seconds = static_cast<int64_t>(std::floor(elapsed));
    std::array<AnalyticsParameter, 3> params{{{"session_idx", int64_t{_sessionIndex}},
                                              {"sec", seconds},
                                              {ParamReason, Trunc(reason, 16)}}};
    LogEventSafe(EventSessionEnd, params);
}

void LiteAnalytics::OnApplicationPause(bool paused) {
    if (!_ready) return;
    if (paused)
        EndSession("pause");
    else if (_sessionEndSent)
        BeginSession();
}

void LiteAnalytics::OnApplicationQuit() {
    EndSession("quit");
}

void LiteAnalytics::TrackSceneOpen(const std::string& sceneName, int buildIndex) {
    if (!_ready) return;
    std::array<AnalyticsParameter, 2> params{
        {{"scene", Trunc(sceneName, 32)}, {"build_idx", int64_t{buildIndex}}}};
    LogEventSafe(EventSceneOpen, params);
}

// --- checkpoints ---

bool LiteAnalytics::MarkOnce(const std::string& key) {
    PreferenceStore& prefs = engine().prefs();
    if (prefs.GetInt(key, 0) == 1) return false;
    prefs.SetInt(key, 1);
    // Written out at once, so the flag does not depend on a later flush if the app is killed.
    prefs.Flush();
    return true;
}

// Builds the flag key, event name and property value from the same two tokens. "barn_l2" in group
// "progress" gives the flag "la_once_progress_barn_l2", the event "cp_progress_barn_l2" and the
// max_cp value "progress_barn_l2". At their longest the parts make 3 + 12 + 1 + 24 = 40
// characters, just the limit for an event name.
void LiteAnalytics::ReachCheckpoint(const std::string& checkpointId, int order,
                                    const std::string& group) {
    // Tested before MarkOnce, so a checkpoint reached too early does not use up its flag and can
    // still be reported later.
    if (!_ready) return;
    std::string g = Token(group, 12);
    std::string c = Token(checkpointId, 24);
    if (g.empty() || c.empty()) return;
    if (!MarkOnce(OnceKeyPrefix + g + "_" + c)) return;
    std::string name = BuildEventName("cp_" + g + "_" + c);
    // A negative order means the checkpoint has no place in a sequence, and the parameter is left
    // out.
    if (order >= 0) {
        std::array<AnalyticsParameter, 2> params{
            {{"order", int64_t{order}}, {"session_idx", int64_t{_sessionIndex}}}};
        LogEventSafe(name, params);
    } else {
        std::array<AnalyticsParameter, 1> params{{{"session_idx", int64_t{_sessionIndex}}}};
        LogEventSafe(name, params);
    }
    // Runs only for a newly marked checkpoint, so the property holds the latest one reached for
    // the first time, not the one with the highest order.
    SetUserPropertySafe(UserPropMaxCheckpoint, g + "_" + c);
}

void LiteAnalytics::TutorialStarted() {
    if (!_ready) return;
    ReachCheckpoint("tutorial_start", 1, "tutorial");
    SetUserPropertySafe(UserPropTutorialStage, "start");
}

void LiteAnalytics::TutorialStageReached(int stage) {
    if (!_ready || stage < 1 || stage > 3) return;
    // Stages 1 to 3 become orders 2 to 4, between the start at 1 and the completion at 5.
    ReachCheckpoint("stage_" + std::to_string(stage), stage + 1, "tutorial");
    // Set on each call, even if ReachCheckpoint returned early because the stage was reported
    // before.
    SetUserPropertySafe(UserPropTutorialStage, "s" + std::to_string(stage));
}

void LiteAnalytics::TutorialCompleted() {
    if (!_ready) return;
    ReachCheckpoint("tutorial_done", 5, "tutorial");
    SetUserPropertySafe(UserPropTutorialStage, "done");
}

void LiteAnalytics::TrackAnimalOwnedCount(int totalOwned) {
    for (int milestone : animalOwnedMilestones)
        if (milestone == totalOwned) {
            ReachCheckpoint("animals_" + std::to_string(totalOwned), totalOwned + 100, "progress");
            return;
        }
}

void LiteAnalytics::TrackBarnLevel(int barnLevel) {
    // Level 1 is skipped as the starting level; level 2 reports "barn_l2" with order 202.
    if (barnLevel > 1)
        ReachCheckpoint("barn_l" + std::to_string(barnLevel), barnLevel + 200, "progress");
}

void LiteAnalytics::TrackTractorPhase(int phase) {
    if (phase > 1) ReachCheckpoint("tractor_p" + std::to_string(phase), phase + 300, "progress");
}

// This and the other TrackFirst methods may be called on every occurrence; the flag in
// ReachCheckpoint lets just the first through. Their orders, 20 to 25, lie above the tutorial's 1
// to 5.
void LiteAnalytics::TrackFirstWheatPlant() {
    ReachCheckpoint("wheat_plant", 20, "progress");
}
void LiteAnalytics::TrackFirstWheatHarvest() {
    ReachCheckpoint("wheat_harvest", 21, "progress");
}
void LiteAnalytics::TrackFirstWheatSell() {
    ReachCheckpoint("wheat_sell", 22, "progress");
}
void LiteAnalytics::TrackFirstTraderBuy() {
    ReachCheckpoint("trader_buy", 23, "progress");
}
void LiteAnalytics::TrackFirstAnimalPurchase() {
    ReachCheckpoint("animal_buy", 24, "progress");
}
void LiteAnalytics::TrackFirstAdReward() {
    ReachCheckpoint("ad_reward", 25, "progress");
}

void LiteAnalytics::TrackPanelOpen(const std::string& panelId) {
    if (!_ready) return;
    std::string token = Token(panelId, 24);
    if (token.empty()) return;
    LogEventSafe("panel_" + token, {});
}

// --- sending ---

void LiteAnalytics::LogEventSafe(std::string_view eventName,
                                 std::span<const AnalyticsParameter> parameters) {
    if (!_ready) return;
    AnalyticsSdk* sdk = Sdk();
    // Built outside the try so the warning can quote it. Names from ReachCheckpoint pass through
    // BuildEventName a second time here, now against the prefixes that the SDK itself reports as
    // reserved.
    std::string name =
        sdk ? BuildEventName(eventName, sdk->ReservedEventPrefixes()) : BuildEventName(eventName);
    try {
        if (!sdk) throw ServicesError("no analytics SDK");
        if (parameters.empty())
            sdk->LogEvent(name);
        else
            sdk->LogEvent(name, parameters);
        if (debugLogs) engine().log().Info("[LiteAnalytics] Event: " + name);
    } catch (const std::exception& e) {
        engine().log().Warning("[LiteAnalytics] LogEvent failed: " + name + " | " + e.what());
    }
}

void LiteAnalytics::SetUserPropertySafe(std::string_view name, std::string_view value) {
    if (!_ready) return;
    try {
        AnalyticsSdk* sdk = Sdk();
        if (!sdk) throw ServicesError("no analytics SDK");
        sdk->SetUserProperty(BuildPropertyName(name), Trunc(value, 36));
    } catch (const std::exception& e) {
        engine().log().Warning("[LiteAnalytics] SetUserProperty failed: " + std::string(name) +
                               " | " + e.what());
    }
}

void LiteAnalytics::SetUserId(const std::string& uid) {
    if (!_ready) return;
    // An id of nothing but whitespace is ignored; any other is passed on as it is, without
    // trimming.
    if (uid.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return;
    try {
        AnalyticsSdk* sdk = Sdk();
        if (!sdk) throw ServicesError("no analytics SDK");
        sdk->SetUserId(uid);
    } catch (const std::exception& e) {
        engine().log().Warning(std::string("[LiteAnalytics] SetUserId failed: ") + e.what());
    }
}

}  // namespace farm
