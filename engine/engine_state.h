#pragma once
// What the engine keeps to run the scene: the live components and the frame's lists, the
// destroy queues, scenes, routines and the services it owns. Only the engine's own sources see
// it; components reach it through platform/engine.h.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/routine_frames.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace farm::detail {

class EngineState {
  public:
    EngineState(Engine& engine, Engine::Setup& setup);
    EngineState(const EngineState&) = delete;
    EngineState& operator=(const EngineState&) = delete;
    ~EngineState();
    /// Destroys every object and routine while every service still exists.
    void TearDownScene();

    struct Scheduled;
    // Awake, not destroyed; sorted by execution order, then age. A component torn down leaves
    // its place empty (c == nullptr) until the next frame closes the list up.
    struct LiveEntry {
        int order;
        uint8_t hooks;  // the component's, kept here so a frame's lists read no component
        unsigned long long serial;
        Component* c;
    };

    // --- objects and components ---
    void Adopt(std::shared_ptr<GameObject> object, GameObject* parent);
    GameObject& Instantiate(const GameObject& original, GameObject* parent);
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void NumberScene();
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    /// Puts an enabled component on the lists of the kinds it belongs to.
    void ListEnabled(Component& c);
    ComponentKind& Kind(std::type_index type, std::unique_ptr<ComponentKind> (*make)());
    void WakeObjects(const std::vector<std::shared_ptr<GameObject>>& objects);
    static bool RunsBefore(const Component* a, const Component* b);
    static bool LiveBefore(const LiveEntry& a, const LiveEntry& b);
    void CollectSleeping(GameObject& o, std::vector<Component*>& out);
    void RunDestroyQueue();
    void DestroyNow(GameObject& o);
    void TearDown(Component& c);

    // --- scenes ---
    void LoadScene(std::string_view name);
    void DoLoadScene(const std::string& name);

    // --- frame loop ---
    void RunFrame(double realDelta);
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    void Quit();
    /// Hooks run between Begin and End; destroys and scene loads they ask for wait until the
    /// outermost one returns (and, outside a frame, run then when `settle`).
    void BeginDispatch() { ++dispatchDepth_; }
    void EndDispatch(bool settle = true);
    bool Deferring() const { return inFrame_ || dispatchDepth_ > 0; }
    /// Runs waiting destroys and scene loads unless hooks or a frame are still running.
    void Settle();
    /// Every live component, for the pause, focus and quit hooks.
    void SnapshotLive();
    /// This frame's lists of the components each frame hook runs on.
    void SnapshotFrame();
    template <class F>
    void ForEachIn(const std::vector<Component*>& list, F&& f);

    // --- routines and delayed calls ---
    void Compact();
    void StopRoutinesOf(const Component& c, bool includeInvokes);
    void RunScheduled();
    void Step(Scheduled& s);
    RoutineId Schedule(Component& owner, Routine routine);
    RoutineId ScheduleCall(Component& owner, std::function<void()> fn, float seconds,
                           TimeBase base);
    void Cancel(RoutineId id);
    bool IsScheduled(RoutineId id) const;
    double Now(TimeBase base) const;
    std::unique_ptr<Scheduled> NewScheduled();

    Engine& self_;
    Log log_;
    // Before everything that may hold a routine; it outlives the engine while frames are out.
    std::unique_ptr<RoutineFramePool, RoutineFramePoolRelease> routineFrames_;
    Registry registry_;
    Declarations declarations_;
    std::filesystem::path dataDir_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<SystemServices> system_;
    std::shared_ptr<Workers> workers_;  // before every user of it: it goes last
    std::unique_ptr<PreferenceStore> prefs_;
    std::unique_ptr<PrivateFiles> files_;
    std::vector<std::shared_ptr<EngineSystem>> systems_;
    Time time_;
    double fixedAccumulator_ = 0;
    double lastReal_ = 0;

    std::unordered_map<std::string, Engine::SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool firstSceneLoaded_ = false;
    bool building_ = false;

    SiblingList roots_;
    std::vector<LiveEntry> live_;
    // Awake components with a frame hook that have not started, in the order of live_.
    std::vector<LiveEntry> unstarted_;
    size_t unstartedHoles_ = 0;
    size_t liveHoles_ = 0;
    std::unordered_map<std::type_index, std::unique_ptr<ComponentKind>> kinds_;
    std::vector<ComponentKind*> kindList_;
    uint64_t structureChanges_ = 1;  // objects added or moved
    uint64_t poseVersions_ = 0;      // the last GameObject::WorldPose::version given
    uint64_t indexedAt_ = 0;         // structureChanges_ when SceneIndex last numbered
    std::vector<Component*> frame_;  // a snapshot of live_
    // This frame's snapshots, each of the components that override the hook.
    std::vector<Component*> frameStart_, frameFixed_, frameUpdate_, frameLate_;
    std::vector<std::weak_ptr<GameObject>> destroyObjects_;
    std::vector<std::weak_ptr<Component>> destroyComponents_;
    std::vector<std::weak_ptr<GameObject>> spareDestroyObjects_;  // see RunDestroyQueue
    std::vector<std::weak_ptr<Component>> spareDestroyComponents_;
    std::vector<std::unique_ptr<Scheduled>> scheduled_;
    std::vector<std::unique_ptr<Scheduled>> spareScheduled_;  // finished entries, reused
    unsigned long long nextSerial_ = 1;
    RoutineId nextRoutineId_ = 1;
    RoutineId runningRoutine_ = 0;
    int resumeDepth_ = 0;
    int dispatchDepth_ = 0;
    bool iterating_ = false;
    bool inFrame_ = false;
    FramePhase phase_ = FramePhase::Idle;
    bool quit_ = false;
    bool quitRequested_ = false;
    // Objects are released before the services above (declaration order, reversed).
};

}  // namespace farm::detail
