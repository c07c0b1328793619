#pragma once
// The base of every component: its hooks, its enabled state, its routines and delayed calls.
// The object that owns it is in platform/game_object.h, the host in platform/engine.h.
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/routine.h"

namespace farm {

class Engine;
class GameObject;
class Component;

enum class TimeBase { Game, Unscaled, Real };

namespace detail {
class EngineState;
/// The per-frame hooks a component type overrides; the frame calls each only on those that do.
enum FrameHook : uint8_t {
    kHookStart = 1,
    kHookFixedUpdate = 2,
    kHookUpdate = 4,
    kHookLateUpdate = 8,
    kAllFrameHooks = 15,
};
/// Most kinds of component the engine lists by enabled state (see Engine::Enabled).
inline constexpr int kMaxKinds = 8;
template <class T>
class ComponentKindOf;
Engine* HostOf(const Component& component);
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
    /// The host of the owning object (set when the component is added to one).
    Engine& engine() const { return *host_; }
    std::string_view typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    /// Destroy has been asked for; the component goes away at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

    /// The first live component of type T on the owning object. `Object` only defers the
    /// lookup until platform/game_object.h is in view; leave it as it is.
    template <class T, class Object = GameObject>
    T* GetComponent() const {
        const Object* owner = owner_;
        return owner ? owner->template GetComponent<T>() : nullptr;
    }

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
    friend class detail::EngineState;
    friend Engine* detail::HostOf(const Component&);
    template <class>
    friend class detail::ComponentKindOf;
    GameObject* owner_ = nullptr;  // the owning object outlives its components
    Engine* host_ = nullptr;       // the owner's engine, read without going through the owner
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

}  // namespace farm
