#pragma once
// The engine host as components see it: the scene, routines, delayed calls, time, log and the
// registry of process-wide services. What the engine keeps to do this is its own
// (engine/engine_state.h): a change there rebuilds the engine alone.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/declaration.h"
#include "platform/event.h"
#include "platform/game_object.h"
#include "platform/handle.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/routine.h"
#include "platform/time.h"
#include "platform/workers.h"

namespace farm {

class PreferenceStore;
class PrivateFiles;

namespace detail {
class RoutineFramePool;
/// The components of one kind (a type and those derived from it) that are enabled.
class ComponentKind {
  public:
    virtual ~ComponentKind() = default;
    /// True when `c` is of this kind.
    virtual bool Matches(Component& c) const = 0;
    virtual void Add(Component& c) = 0;
    virtual void Remove(Component& c) = 0;
    int id = 0;
    /// Counts additions and removals: a reader that keeps an order knows when to look again.
    uint64_t changes = 0;
};
template <class T>
class ComponentKindOf final : public ComponentKind {
  public:
    static std::unique_ptr<ComponentKind> Make() { return std::make_unique<ComponentKindOf>(); }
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
    const std::vector<std::shared_ptr<GameObject>>& roots() const;
    /// An object by path "Root/Child" (inactive ones included).
    GameObject* Find(std::string_view path) const;

    /// The first component of a type in the scene: active ones first, then (when asked) inactive.
    template <class T>
    T* FindFirst(bool includeInactive = false) const {
        const auto& all = roots();
        for (const auto& root : all)
            if (T* t = root->GetComponentInChildren<T>(false)) return t;
        if (includeInactive)
            for (const auto& root : all)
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
    const std::vector<T*>& Enabled() {
        return static_cast<detail::ComponentKindOf<T>&>(
                   Kind(typeid(T), &detail::ComponentKindOf<T>::Make))
            .items;
    }
    /// How often the list of kind T changed; equal counts mean the same members.
    template <class T>
    uint64_t EnabledChanges() {
        return Kind(typeid(T), &detail::ComponentKindOf<T>::Make).changes;
    }
    /// The object's depth-first place in the scene (roots in order, each before its children):
    /// for sorting in scene order without walking the scene every frame.
    uint64_t SceneIndex(const GameObject& object);

    // --- scenes ---
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Replaces every object not kept across loads; done at the end of the running frame, or at
    /// once outside a frame (after the running hooks, when asked from one). Unknown names log an
    /// error and change nothing; after Quit nothing loads.
    void LoadScene(std::string_view name);
    const std::string& activeScene() const;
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
    bool HasQuit() const;
    /// A component or the window asks the host loop to stop.
    void RequestQuit();
    bool QuitRequested() const;
    bool InFrame() const;
    FramePhase phase() const;

    // --- services ---
    // Time, log and registry are read many times a frame: they are reached without a call.
    const Time& time() const { return *time_; }
    Time& time() { return *time_; }
    Log& log() { return *log_; }
    /// Where work off the frame goes; pending jobs of inline workers run at the end of a frame.
    Workers& workers();
    /// The same, for an owner of jobs that may outlive a frame's reference.
    const std::shared_ptr<Workers>& sharedWorkers() const;
    Clock& clock();
    int64_t UtcNowTicks() { return clock().UtcNowTicks(); }
    PreferenceStore& prefs();
    PrivateFiles& files();
    SystemServices& system();
    Registry& registry() { return *registry_; }
    /// Where the components' routine frames come from.
    detail::RoutineFramePool& routineFrames();
    /// Shorthand for registry().Get<T>().
    template <class T>
    T& Get() {
        return registry_->Get<T>();
    }
    /// Shorthand for registry().Require<T>(): logs the fault, then throws.
    template <class T>
    T& Require() {
        if (T* t = registry_->Find<T>()) return *t;
        log_->Error("Engine: no " + TypeLabel(typeid(T)) + " is registered");
        return registry_->Require<T>();
    }
    const std::filesystem::path& dataDir() const;
    /// What the component types added so far declared (operations, dump values).
    const Declarations& declarations() const;
    /// Runs `declare` (the declaration of `declaring`) unless it ran on this engine before, and
    /// notes that components of type `concrete` use it. Called by AddComponent.
    void Declare(std::type_index concrete, std::type_index declaring,
                 void (*declare)(Operations&, std::vector<DumpValue>&));
    /// Joins a subsystem to the frame loop (kept in the registry as well).
    template <class T>
    T& AddSystem(std::shared_ptr<T> system) {
        T& ref = registry_->Set<T>(system);
        JoinFrameLoop(std::move(system));
        return ref;
    }

  private:
    friend class GameObject;
    friend class Component;
    friend class detail::EngineState;
    friend detail::CloneScope* detail::ActiveCloneScope(const Engine&);

    /// The enabled list of a kind, made (and filled with what is enabled) on first use.
    detail::ComponentKind& Kind(std::type_index type,
                                std::unique_ptr<detail::ComponentKind> (*make)());
    void JoinFrameLoop(std::shared_ptr<EngineSystem> system);

    // Declared first, so that handles released while the state goes can still ask it.
    detail::CloneScope* cloneScope_ = nullptr;  // the Instantiate under way
    std::unique_ptr<detail::EngineState> state_;
    // Inside state_, which they live and die with.
    Time* time_ = nullptr;
    Log* log_ = nullptr;
    Registry* registry_ = nullptr;
};

}  // namespace farm
