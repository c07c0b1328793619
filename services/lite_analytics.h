#pragma once
// The one place the game reports to the analytics SDK: sessions, scene openings, tutorial
// progress, checkpoints and milestones, under short normalised names. Inert until the services
// start-up has succeeded (forever when it fails); nothing sent before is queued, and nothing
// ever throws into the game.
//
//   if (LiteAnalytics* analytics = LiteAnalytics::I(engine()))
//       analytics->ReachCheckpoint("barn_open", 30, "progress");
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/services.h"

namespace farm {

class ServiceTask;

class LiteAnalytics : public Component {
  public:
    static constexpr const char* kTypeName = "LiteAnalytics";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<LiteAnalytics>& d);

    static constexpr const char* SessionCountKey = "la_sessions_total";
    static constexpr const char* OnceKeyPrefix = "la_once_";
    static constexpr const char* UserPropMaxCheckpoint = "max_cp";
    static constexpr const char* UserPropTutorialStage = "tut_stage";
    static constexpr const char* EventDiagTest = "diag_test";
    static constexpr const char* EventSessionBegin = "game_session_begin";
    static constexpr const char* EventSessionEnd = "game_session_end";
    static constexpr const char* EventSceneOpen = "scene_open";
    static constexpr const char* ParamReason = "reason";

    // --- settings ---
    bool makeSingletonPersistent = true;
    bool trackSceneOpen = true;
    bool sendDiagTestOnStart = true;
    bool debugLogs = false;
    std::vector<int> animalOwnedMilestones{1, 4, 8, 12, 15};
    /// The build's scenes in build order: a scene's build index is its place here (-1: absent).
    std::vector<std::string> buildScenes{"Boot", "MainScene"};

    /// The live instance, or nullptr: callers skip their report when there is none.
    static LiteAnalytics* I(Engine& engine);

    // --- hooks ---
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // --- game-level operations (all do nothing before the facade is ready) ---
    /// Reports the checkpoint once per install (a "la_once_" flag guards it).
    void ReachCheckpoint(const std::string& checkpointId, int order, const std::string& group);
    void TutorialStarted();
    /// Stages 1 to 3 only.
    void TutorialStageReached(int stage);
    void TutorialCompleted();
    /// Reports the owned-animal count when it is one of animalOwnedMilestones.
    void TrackAnimalOwnedCount(int totalOwned);
    /// Levels above 1.
    void TrackBarnLevel(int barnLevel);
    /// Phases above 1.
    void TrackTractorPhase(int phase);
    void TrackFirstWheatPlant();
    void TrackFirstWheatHarvest();
    void TrackFirstWheatSell();
    void TrackFirstTraderBuy();
    void TrackFirstAnimalPurchase();
    void TrackFirstAdReward();
    void TrackSceneOpen(const std::string& sceneName, int buildIndex);
    /// Blank ids are ignored.
    void SetUserId(const std::string& uid);
    void TrackPanelOpen(const std::string& panelId);

    bool ready() const { return _ready; }
    int sessionIndex() const { return _sessionIndex; }
    bool sessionEndSent() const { return _sessionEndSent; }

    // --- name rules ---
    /// Lower case, only 0-9, a-z and "_" (runs of other characters become one "_", none at the
    /// ends), at most `maxLen` characters; "" for a blank value.
    static std::string Token(std::string_view value, int maxLen);
    /// An event name of at most 40 characters that starts with a letter and with none of the
    /// SDK's reserved prefixes.
    static std::string BuildEventName(std::string_view raw,
                                      std::span<const std::string_view> reservedPrefixes);
    /// With the reserved prefixes of the service family ("firebase_", "google_", "ga_").
    static std::string BuildEventName(std::string_view raw);
    static std::string BuildPropertyName(std::string_view raw);
    /// The first `n` characters (code points) of `s`.
    static std::string Trunc(std::string_view s, int n);
    static std::span<const std::string_view> FamilyReservedPrefixes();

    /// The build index of a scene name, or -1.
    int BuildIndexOf(std::string_view sceneName) const;

  private:
    struct Slot {
        Ref<LiteAnalytics> instance;
    };

    void InitializeAsync();
    void OnServicesSettled(const ServiceTask& task);
    void BeginSession();
    void EndSession(const std::string& reason);
    bool MarkOnce(const std::string& key);
    void LogEventSafe(std::string_view eventName, std::span<const AnalyticsParameter> parameters);
    void SetUserPropertySafe(std::string_view name, std::string_view value);
    AnalyticsSdk* Sdk() const;

    bool _ready = false;
    bool _sessionEndSent = false;
    int _sessionIndex = 0;
    double _sessionStartRealtime = 0;
    Subscription sceneLoadedSubscription_;
};

}  // namespace farm
