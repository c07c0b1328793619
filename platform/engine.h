#pragma once
// The engine host as components see it: scene objects, components and their hooks, the scene,
// routines, delayed calls, time, log and the engine's registry of process-wide services.
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/declaration.h"
#include "platform/event.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "platform/workers.h"

namespace farm {

class Engine;
class GameObject;
class PreferenceStore;
class PrivateFiles;

enum class TimeBase { Game, Unscaled, Real };

/// Children of an object, or the scene's roots, in order. Taking one out costs O(1): its place
/// is left empty and the list closes up the next time it is read.
class SiblingList {
  public:
    const std::vector<std::shared_ptr<GameObject>>& items() const {
        if (holes_ > 0) Compact();
        return items_;
    }
    void Add(std::shared_ptr<GameObject> object);
    /// Empties the place of `object` (which must be in this list).
    void Remove(const GameObject& object);
    void Clear() {
        items_.clear();
        holes_ = 0;
    }
    /// The places as they stand, empty ones included (nullptr), for walks that take objects out.
    const std::vector<std::shared_ptr<GameObject>>& raw() const { return items_; }

  private:
    void Compact() const;
    mutable std::vector<std::shared_ptr<GameObject>> items_;
    mutable size_t holes_ = 0;
};

namespace detail {
/// The per-frame hooks a component type overrides; the frame calls each only on those that do.
enum FrameHook : uint8_t {
    kHookStart = 1,
    kHookFixedUpdate = 2,
    kHookUpdate = 4,
    kHookLateUpdate = 8,
    kAllFrameHooks = 15,
};
class RoutineFramePool;
struct RoutineFramePoolRelease {
    void operator()(RoutineFramePool* pool) const noexcept;
};
/// Most kinds of component the engine lists by enabled state (see Engine::Enabled).
inline constexpr int kMaxKinds = 8;
class ComponentKind {
  public:
    virtual ~ComponentKind() = default;
    /// Adds `c` when it is of this kind; false when it is not.
    virtual bool Matches(Component& c) const = 0;
    virtual void Add(Component& c) = 0;
    virtual void Remove(Component& c) = 0;
    int id = 0;
    /// Counts additions and removals: a reader that keeps an order knows when to look again.
    uint64_t changes = 0;
};
template <class T>
class ComponentKindOf;
/// Runs T's declaration on `engine` the first time a T is added to it.
template <class T>
void DeclareOnce(Engine& engine);
}  // namespace detail

/// Base of every component. Hooks are listed in the order the engine calls them within a frame;
/// a component overrides only those it needs and never calls the base.
/// A component type may declare `static constexpr int kExecutionOrder` (lower runs first, default
/// 0) and should declare `static constexpr const char* kTypeName`.
class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;

    /// Once, when the object is first active in the hierarchy (or at scene load in execution
    /// order). Other components on the object exist; other objects' components may not be awake.
    virtual void Awake() {}
    /// Every time the component becomes active and enabled; right after Awake the first time.
    virtual void OnEnable() {}
    /// Once, at the start of the first frame in which the component is active and enabled, before
    /// any component's FixedUpdate or Update of that frame.
    virtual void Start() {}
    /// Each fixed step of 0.02 s of game time, as many as the frame asks; physics steps after it.
    virtual void FixedUpdate() {}
    /// Once per frame. Routines resume after every Update of the frame.
    virtual void Update() {}
    /// Once per frame, after the routines.
    virtual void LateUpdate() {}
    /// When the component stops being active and enabled (also before OnDestroy).
    virtual void OnDisable() {}
    /// Once, when a component that was awake is destroyed (end of frame, scene change, quit).
    virtual void OnDestroy() {}
    /// The app goes to (true) or comes back from (false) the background.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    /// The app is about to quit; the preference store is flushed after every component ran this.
    virtual void OnApplicationQuit() {}

    GameObject& gameObject() const { return *owner_; }
    Engine& engine() const;
    std::string_view typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// Destroy has been asked for; the component goes away at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    template <class T>
    T* GetComponent() const;

    /// Starts a routine owned by this component; returns 0 when the object is inactive.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    /// Calls `fn` after `seconds` of the given time base; cancelled with the component.
    RoutineId Invoke(std::function<void()> fn, float seconds, TimeBase base = TimeBase::Game);
    void CancelInvoke(RoutineId id);
    bool IsInvoking(RoutineId id) const;

  protected:
    Component() = default;
    /// Copies settings only: a clone starts unborn, owned by nobody.
    Component(const Component& o)
        : std::enable_shared_from_this<Component>(), enabled_(o.enabled_), hooks_(o.hooks_) {}
    Component& operator=(const Component&) = delete;

  private:
    friend class GameObject;
    friend class Engine;
    friend Engine* detail::HostOf(const Component&);
    template <class>
    friend class detail::ComponentKindOf;
    GameObject* owner_ = nullptr;  // the owning object outlives its components
    const char* typeName_ = "Component";
    int executionOrder_ = 0;
    unsigned long long serial_ = 0;
    std::shared_ptr<Component> (*cloner_)(const Component&) = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    // Which frame hooks the type overrides (all, unless AddComponent worked it out).
    uint8_t hooks_ = detail::kAllFrameHooks;
    uint8_t kindChecked_ = 0;  // kinds this component was tested against
    uint8_t kindMember_ = 0;   // kinds it belongs to
    int32_t kindSlot_[detail::kMaxKinds] = {-1, -1, -1, -1, -1, -1, -1, -1};
};

namespace detail {
template <class T>
constexpr int ExecutionOrderOf() {
    if constexpr (requires { T::kExecutionOrder; })
        return T::kExecutionOrder;
    else
        return 0;
}
template <class T>
constexpr const char* TypeNameOf() {
    if constexpr (requires { T::kTypeName; })
        return T::kTypeName;
    else
        return "Component";
}
// A hook T leaves alone is still Component's own: `&T::Update` has type void (Component::*)().
// An override out of reach (private) or an overload counts as overriding.
using PlainHook = void (Component::*)();
template <class T>
concept InheritsStart = requires {
    { &T::Start } -> std::same_as<PlainHook>;
};
template <class T>
concept InheritsFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<PlainHook>;
};
template <class T>
concept InheritsUpdate = requires {
    { &T::Update } -> std::same_as<PlainHook>;
};
template <class T>
concept InheritsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<PlainHook>;
};
template <class T>
constexpr uint8_t FrameHooksOf() {
    uint8_t hooks = 0;
    if constexpr (!InheritsStart<T>) hooks |= kHookStart;
    if constexpr (!InheritsFixedUpdate<T>) hooks |= kHookFixedUpdate;
    if constexpr (!InheritsUpdate<T>) hooks |= kHookUpdate;
    if constexpr (!InheritsLateUpdate<T>) hooks |= kHookLateUpdate;
    return hooks;
}
}  // namespace detail

/// A node of the scene: name, tag, layer, active flag, transform, children and components.
class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(Engine& engine, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    std::string tag = "Untagged";
    int layer = 0;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Runs Awake (first time), OnEnable and OnDisable on the subtree as its activity changes.
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<GameObject>>& children() const { return children_.items(); }
    /// Moves under `parent` (nullptr: a root). Keeps the world position when asked.
    void SetParent(GameObject* parent, bool worldPositionStays = true);
    /// A descendant by relative path "a/b/c" (inactive ones included); nullptr when absent.
    GameObject* Find(std::string_view path) const;
    /// "Root/Child/Grandchild".
    std::string Path() const;

    // Transform. Local values change through the setters, which mark the world pose of this
    // object and of its subtree stale: a pose that is not stale is read without looking at the
    // parents.
    const Vec3& localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 position);
    const Quat& localRotation() const { return localRotation_; }
    void SetLocalRotation(Quat rotation);
    const Vec3& localScale() const { return localScale_; }
    void SetLocalScale(Vec3 scale);
    /// The world values, worked out again on the first read after a local value of this object
    /// or of a parent changed, or the object moved to another parent.
    struct WorldPose {
        Vec3 position;
        Quat rotation;
        Vec3 scale;            ///< lossy, as lossyScale()
        float eulerZ = 0;      ///< degrees about z of `rotation`
        uint64_t version = 0;  ///< changes each time the values are worked out again
    };
    const WorldPose& world() const { return poseStale_ ? WorkOutPose() : pose_; }
    /// Asks the memory world() reads ahead of a walk over many objects.
    void PrefetchPose() const {
        __builtin_prefetch(&pose_);
        __builtin_prefetch(&sceneIndex_);
    }
    Vec3 position() const { return world().position; }
    void SetPosition(Vec3 world);
    Quat rotation() const { return world().rotation; }
    void SetRotation(Quat world);
    Vec3 lossyScale() const { return world().scale; }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    /// Adds a component; it wakes at once when the object is active (and no scene is being built).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto c = std::make_shared<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->hooks_ = detail::FrameHooksOf<T>();
        if constexpr (std::is_copy_constructible_v<T>)
            c->cloner_ = [](const Component& from) -> std::shared_ptr<Component> {
                return std::make_shared<T>(static_cast<const T&>(from));
            };
        if constexpr (detail::Declared<T>) detail::DeclareOnce<T>(engine_);
        Attach(c, detail::ExecutionOrderOf<T>(), detail::TypeNameOf<T>());
        return ref;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    /// This object first, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children())
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        GetComponents(out);
        for (const auto& child : children()) child->GetComponentsInChildren(out, includeInactive);
    }
    /// This object first, then its parents.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Component;
    friend class SiblingList;
    void Attach(std::shared_ptr<Component> c, int order, const char* typeName,
                std::shared_ptr<Component> (*cloner)(const Component&) = nullptr);
    void RefreshActive(bool parentActive);

    const WorldPose& WorkOutPose() const;
    /// Marks this object's pose and every pose below it stale. A stale object's subtree is
    /// stale already (a pose is worked out only after its parent's), so the walk stops there.
    void MarkPoseStale();

    Engine& engine_;
    // What the draw lists and the physics read every frame, together.
    mutable WorldPose pose_;
    mutable bool poseStale_ = true;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool keepOnLoad_ = false;
    uint64_t sceneIndex_ = 0;       // depth-first place in the scene, see Engine::SceneIndex
    GameObject* parent_ = nullptr;  // non-owning: the parent owns this object
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::string name_;
    SiblingList children_;
    std::vector<std::shared_ptr<Component>> components_;
    mutable size_t siblingIndex_ = 0;  // place in the parent's list (or the roots)
};

template <class T>
T* Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}

/// Readable name of a type for messages ("farm::Microphone").
std::string TypeLabel(const std::type_info& type);

/// Process-wide services keyed by type: the only mutable state that outlives a scene
/// (static events, single instances, catalogues of sprites and operations).
class Registry {
  public:
    /// The service start-up registered. A missing one is a wiring fault: throws
    /// std::logic_error naming the type instead of handing back an empty default.
    template <class T>
    T& Require() const {
        if (T* t = Find<T>()) return *t;
        throw std::logic_error("Registry: no " + TypeLabel(typeid(T)) +
                               " is registered; register it at start-up");
    }
    /// The service, made with its default constructor when absent. For services whose default
    /// is meaningful (the headless screen, the default sorting layer, static events); anything
    /// that start-up must provide is read with Require.
    template <class T>
    T& Get() {
        Recent& recent = recent_[SlotOf(&typeid(T))];
        if (recent.key == &typeid(T)) return *static_cast<T*>(recent.item);
        auto it = items_.find(typeid(T));
        if (it == items_.end()) it = items_.emplace(typeid(T), std::make_shared<T>()).first;
        recent = {&typeid(T), it->second.get()};
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* Find() const {
        const Recent& recent = recent_[SlotOf(&typeid(T))];
        if (recent.key == &typeid(T)) return static_cast<T*>(recent.item);
        auto it = items_.find(typeid(T));
        return it == items_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T& Set(std::shared_ptr<T> item) {
        T& ref = *item;
        items_[typeid(T)] = std::move(item);
        for (Recent& recent : recent_) recent = {};
        return ref;
    }

  private:
    // Services are read many times a frame (the screen by every laid-out element): the ones Get
    // found last are kept by the address of their type's type_info, cheap to compare where
    // hashing the type's name is not. The map stays the truth; Find only reads what Get kept.
    struct Recent {
        const void* key = nullptr;
        void* item = nullptr;
    };
    static constexpr size_t kRecent = 32;
    static size_t SlotOf(const void* key) {
        return (reinterpret_cast<uintptr_t>(key) >> 3) % kRecent;
    }
    std::unordered_map<std::type_index, std::shared_ptr<void>> items_;
    Recent recent_[kRecent] = {};
};

/// The phases of one frame, in order. Engine::phase() tells which one is running.
///  - Input: systems' BeginFrame in the order they were added: the input system moves Input on
///    to this frame, the UI event system routes presses, drags, clicks and typed text to the UI,
///    the microphone takes what was captured.
///  - Start: Start of every component that has not started.
///  - FixedSteps: as many steps of fixedDeltaTime as the frame's game time asks; each step runs
///    every FixedUpdate, then the systems' FixedStep: the physics world steps (no game code runs
///    inside it) and then delivers the contacts and trigger events it buffered. After the last
///    step the systems' AfterFixedSteps run with time().fixedStepFraction set (interpolated
///    bodies are drawn there).
///  - Update, then Routines (timed routines and delayed calls), then LateUpdate.
///  - Audio: systems' EndFrame (the mixer hands the frame's commands to the audio thread).
///  - Cleanup: destroys and a scene load asked during the frame happen.
enum class FramePhase {
    Idle,
    Input,
    Start,
    FixedSteps,
    Update,
    Routines,
    LateUpdate,
    Audio,
    Cleanup
};

/// A subsystem that joins the frame loop (input, microphone, audio mixing, UI events, physics).
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    /// Before Start and the fixed steps of the frame (the Input phase).
    virtual void BeginFrame(Engine&) {}
    /// After every FixedUpdate of one fixed step.
    virtual void FixedStep(Engine&, float /*dt*/) {}
    /// Once per frame after the fixed steps (also when none ran), before Update.
    virtual void AfterFixedSteps(Engine&) {}
    /// After LateUpdate, before destroyed objects go away.
    virtual void EndFrame(Engine&) {}
    /// After the quit hooks and after every object was torn down (their OnDestroy may still
    /// use what the system owns), before the final flush.
    virtual void Quit(Engine&) {}
    /// After Quit, while the final flush is being written on the store's thread: devices
    /// whose closing waits (a sound device's thread) let go here, so that quitting waits for
    /// the slower of the two rather than for both.
    virtual void ReleaseDevices(Engine&) {}
};

/// The device's system facts and the browser.
class SystemServices {
  public:
    virtual ~SystemServices() = default;
    /// ISO 639-1 code of the device's language, lower case ("en", "ru", "uk", "es", "pt"...).
    virtual std::string SystemLanguage() = 0;
    /// Asks the platform to open the link in the system browser.
    virtual bool OpenUrl(const std::string& url) = 0;
};

class Engine {
  public:
    struct Setup {
        std::filesystem::path dataDir{};  ///< private data folder (preference file, voices)
        std::shared_ptr<Clock> clock{};   ///< device clocks
        std::shared_ptr<SystemServices> system{};  ///< language and browser
        bool echoLog = true;
        /// Sees every log line from the start, the loading of the preference store included.
        Log::Sink logSink{};
        /// Run the work off the frame (writes, scans); null: the desktop's (DefaultWorkers).
        std::shared_ptr<Workers> workers{};
    };
    explicit Engine(Setup setup);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    // --- scene objects ---
    /// A new active object, a root or under `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    /// Clones `original` with its children and components (settings copied, nothing awake).
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    /// Destroyed at the end of the frame; handles read as missing afterwards. Outside a frame at
    /// once, unless hooks are running: then when the outermost of them returns.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Keeps a root object across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_.items(); }
    /// An object by path "Root/Child" (inactive ones included).
    GameObject* Find(std::string_view path) const;

    /// The first component of a type in the scene: active ones first, then (when asked) inactive.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        for (const auto& root : roots())
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        if (includeInactive)
            for (const auto& root : roots())
                if (T* t = root->GetComponentInChildren<T>(true)) return t;
        return nullptr;
    }
    template <class T>
    void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& root : roots()) root->GetComponentsInChildren(out, includeInactive);
    }

    /// Every awake, active and enabled component of kind T (T or derived from it), kept as
    /// components are enabled and disabled: systems read it in place of walking the scene. In no
    /// particular order; valid until the next enable or disable.
    template <class T>
    const std::vector<T*>& Enabled();
    /// How often the list of kind T changed; equal counts mean the same members.
    template <class T>
    uint64_t EnabledChanges() {
        Enabled<T>();
        return kinds_.at(typeid(T))->changes;
    }
    /// The object's depth-first place in the scene (roots in order, each before its children):
    /// for sorting in scene order without walking the scene every frame.
    uint64_t SceneIndex(const GameObject& object) {
        if (indexedAt_ != structureChanges_) NumberScene();
        return object.sceneIndex_;
    }

    // --- scenes ---
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Replaces every object not kept across loads; done at the end of the running frame, or at
    /// once outside a frame (after the running hooks, when asked from one). Unknown names log an
    /// error and change nothing; after Quit nothing loads.
    void LoadScene(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    Event<const std::string&> sceneLoaded;
    /// Runs once, just before the first scene loads.
    Event<> beforeFirstSceneLoad;

    // --- frame loop ---
    /// One frame; `realDelta` is the real time since the previous frame.
    void RunFrame(double realDelta);
    void SetPaused(bool paused);
    void SetFocus(bool focused);
    /// Quit hooks, destroy everything, then the systems' Quit, then flush the preference store
    /// (the systems release their devices while it writes) and wait for the write.
    /// Idempotent.
    void Quit();
    bool HasQuit() const { return quit_; }
    /// A component or the window asks the host loop to stop.
    void RequestQuit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool InFrame() const { return inFrame_; }
    FramePhase phase() const { return phase_; }

    // --- services ---
    const Time& time() const { return time_; }
    Time& time() { return time_; }
    Log& log() { return log_; }
    /// Where work off the frame goes; pending jobs of inline workers run at the end of a frame.
    Workers& workers() { return *workers_; }
    /// The same, for an owner of jobs that may outlive a frame's reference.
    const std::shared_ptr<Workers>& sharedWorkers() const { return workers_; }
    Clock& clock() { return *clock_; }
    int64_t UtcNowTicks() { return clock_->UtcNowTicks(); }
    PreferenceStore& prefs() { return *prefs_; }
    PrivateFiles& files() { return *files_; }
    SystemServices& system() { return *system_; }
    Registry& registry() { return registry_; }
    /// Where the components' routine frames come from.
    detail::RoutineFramePool& routineFrames() { return *routineFrames_; }
    /// Shorthand for registry().Get<T>().
    template <class T>
    T& Get() {
        return registry_.Get<T>();
    }
    /// Shorthand for registry().Require<T>(): logs the fault, then throws.
    template <class T>
    T& Require() {
        if (T* t = registry_.Find<T>()) return *t;
        log_.Error("Engine: no " + TypeLabel(typeid(T)) + " is registered");
        return registry_.Require<T>();
    }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    /// What the component types added so far declared (operations, dump values).
    const Declarations& declarations() const { return declarations_; }
    /// Runs `declare` (the declaration of `declaring`) unless it ran on this engine before, and
    /// notes that components of type `concrete` use it. Called by AddComponent.
    void Declare(std::type_index concrete, std::type_index declaring,
                 void (*declare)(Operations&, std::vector<DumpValue>&));
    /// Joins a subsystem to the frame loop (kept in the registry as well).
    template <class T>
    T& AddSystem(std::shared_ptr<T> system) {
        T& ref = registry_.Set<T>(system);
        systems_.push_back(std::move(system));
        return ref;
    }

  private:
    friend class GameObject;
    friend class Component;
    friend detail::CloneScope* detail::ActiveCloneScope(const Engine&);
    struct Scheduled;

    void Adopt(std::shared_ptr<GameObject> object, GameObject* parent);
    void NumberScene();
    void Wake(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);
    /// Puts an enabled component on the lists of the kinds it belongs to.
    void ListEnabled(Component& c);
    void WakeObjects(const std::vector<std::shared_ptr<GameObject>>& objects);
    static bool RunsBefore(const Component* a, const Component* b);
    struct LiveEntry;
    static bool LiveBefore(const LiveEntry& a, const LiveEntry& b);
    void CollectSleeping(GameObject& o, std::vector<Component*>& out);
    void RunDestroyQueue();
    void DestroyNow(GameObject& o);
    void TearDown(Component& c);
    void DoLoadScene(const std::string& name);
    void RunScheduled();
    void Step(Scheduled& s);
    /// Hooks run between Begin and End; destroys and scene loads they ask for wait until the
    /// outermost one returns (and, outside a frame, run then when `settle`).
    void BeginDispatch() { ++dispatchDepth_; }
    void EndDispatch(bool settle = true);
    bool Deferring() const { return inFrame_ || dispatchDepth_ > 0; }
    /// Runs waiting destroys and scene loads unless hooks or a frame are still running.
    void Settle();
    void Compact();
    void StopRoutinesOf(const Component& c, bool includeInvokes);
    /// Every live component, for the pause, focus and quit hooks.
    void SnapshotLive();
    /// This frame's lists of the components each frame hook runs on.
    void SnapshotFrame();
    template <class F>
    void ForEachIn(const std::vector<Component*>& list, F&& f);

    RoutineId Schedule(Component& owner, Routine routine);
    RoutineId ScheduleCall(Component& owner, std::function<void()> fn, float seconds,
                           TimeBase base);
    void Cancel(RoutineId id);
    bool IsScheduled(RoutineId id) const;
    double Now(TimeBase base) const;

    // Declared first, so that handles released while the members below go can still ask it.
    detail::CloneScope* cloneScope_ = nullptr;  // the Instantiate under way
    Log log_;
    // Before everything that may hold a routine; it outlives the engine while frames are out.
    std::unique_ptr<detail::RoutineFramePool, detail::RoutineFramePoolRelease> routineFrames_;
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

    std::unordered_map<std::string, SceneBuilder> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool firstSceneLoaded_ = false;
    bool building_ = false;

    SiblingList roots_;
    // Awake, not destroyed; sorted by execution order, then age. A component torn down leaves
    // its place empty (c == nullptr) until the next frame closes the list up.
    struct LiveEntry {
        int order;
        uint8_t hooks;  // the component's, kept here so a frame's lists read no component
        unsigned long long serial;
        Component* c;
    };
    std::vector<LiveEntry> live_;
    // Awake components with a frame hook that have not started, in the order of live_.
    std::vector<LiveEntry> unstarted_;
    size_t unstartedHoles_ = 0;
    size_t liveHoles_ = 0;
    std::unordered_map<std::type_index, std::unique_ptr<detail::ComponentKind>> kinds_;
    std::vector<detail::ComponentKind*> kindList_;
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
    std::unique_ptr<Scheduled> NewScheduled();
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

inline Engine& Component::engine() const {
    return owner_->engine();
}

namespace detail {
template <class T>
class ComponentKindOf final : public ComponentKind {
  public:
    bool Matches(Component& c) const override { return dynamic_cast<T*>(&c) != nullptr; }
    void Add(Component& c) override {
        if (c.kindSlot_[id] >= 0) return;
        c.kindSlot_[id] = static_cast<int32_t>(items.size());
        items.push_back(dynamic_cast<T*>(&c));
        owners.push_back(&c);
        ++changes;
    }
    void Remove(Component& c) override {
        const int32_t slot = c.kindSlot_[id];
        if (slot < 0) return;
        const size_t at = static_cast<size_t>(slot);
        items[at] = items.back();
        owners[at] = owners.back();
        owners[at]->kindSlot_[id] = slot;
        items.pop_back();
        owners.pop_back();
        c.kindSlot_[id] = -1;
        ++changes;
    }
    std::vector<T*> items;
    std::vector<Component*> owners;
};
}  // namespace detail

template <class T>
void detail::DeclareOnce(Engine& engine) {
    if (engine.declarations().Knows(typeid(T))) return;
    using X = DeclaringType<T>;
    engine.Declare(typeid(T), typeid(X), &RunDeclare<X>);
}

template <class T>
const std::vector<T*>& Engine::Enabled() {
    auto it = kinds_.find(typeid(T));
    if (it == kinds_.end()) {
        if (kindList_.size() >= static_cast<size_t>(detail::kMaxKinds))
            throw std::logic_error("Engine: too many listed component kinds");
        auto kind = std::make_unique<detail::ComponentKindOf<T>>();
        kind->id = static_cast<int>(kindList_.size());
        kindList_.push_back(kind.get());
        it = kinds_.emplace(typeid(T), std::move(kind)).first;
        // The components enabled before anybody asked.
        for (const LiveEntry& e : live_)
            if (e.c && e.c->enableCalled_) ListEnabled(*e.c);
    }
    return static_cast<detail::ComponentKindOf<T>*>(it->second.get())->items;
}

}  // namespace farm
