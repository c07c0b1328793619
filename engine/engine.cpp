/*
 * Runs a scene of game objects: it builds, clones, wakes and tears down object trees, loads scenes
 * and steps the frame loop. Engine mostly forwards to detail::EngineState, which owns the roots,
 * the sorted list of live components and the destroy queues. Hooks run inside a frame or between
 * BeginDispatch and EndDispatch; destroys and scene loads they ask for are queued there and
 * carried out by Settle once nothing is running. Because of that delay the frame's snapshots can
 * hold plain component pointers. A component passes through Wake, Enable, a start in its first
 * active frame, its frame hooks, and finally TearDown.
 */
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "engine/engine_state.h"
#include "engine/make_workers.h"
#include "engine/routine_frames.h"
#include "engine/scheduled.h"
#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/storage.h"

namespace farm {

// Falls back to the raw type name when demangling fails. The demangler allocates its buffer with
// malloc, so the unique_ptr must release it with std::free and not delete.
std::string TypeLabel(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

namespace detail {

// Sorts by execution order, then by serial: order 0 with serial 9 comes before order 5 with serial
// 2. It reads nothing through the entry's component pointer, so an entry emptied by TearDown still
// holds its sorted place and binary searches over the list keep working.
bool EngineState::LiveBefore(const LiveEntry& a, const LiveEntry& b) {
    return a.order != b.order ? a.order < b.order : a.serial < b.serial;
}

// The same order as LiveBefore, read from the components themselves, for those that have no live
// entry yet.
bool EngineState::RunsBefore(const Component* a, const Component* b) {
    if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
    return a->serial_ < b->serial_;
}

// The bookkeeping of one Instantiate call: which clone stands for which original, and which
// handles must be moved over to clones once the whole tree exists. It lives on that call's stack.
class CloneScope {
  public:
    struct Clone {
        std::shared_ptr<const void> from;  // the original object or component
        std::shared_ptr<void> to;
    };
    /// By the original's control block, so that a handle of any base type finds it.
    std::map<std::weak_ptr<const void>, Clone, std::owner_less<>> clones;
    /// Handles made or copied during the clone, with how to repoint each.
    std::unordered_map<void*, Repoint> handles;
};

// Gives the scope of the innermost Instantiate still copying components. Instantiate puts the
// outer value back before it repoints handles, so its own map is no longer reachable from here
// while it is being walked.
CloneScope* ActiveCloneScope(const Engine& engine) {
    return engine.cloneScope_;
}

void TrackHandle(CloneScope& scope, void* handle, Repoint repoint) {
    scope.handles[handle] = repoint;
}

// Must be called for a tracked handle that goes away during the clone; otherwise Instantiate would
// later call its repoint function on a dead address.
void ForgetHandle(CloneScope& scope, void* handle) {
    scope.handles.erase(handle);
}

// Searches by ownership rather than address, so a handle to a base part of a component still finds
// its entry. The offset is the distance in bytes from the stored original to the handle's own
// pointer: a base 16 bytes in gives 16, to be applied to the returned clone. For an object outside
// the cloned tree it returns null and leaves the offset untouched.
std::shared_ptr<void> CloneOf(const CloneScope& scope, const std::shared_ptr<const void>& original,
                              std::ptrdiff_t& offset) {
    auto it = scope.clones.find(original);
    if (it == scope.clones.end()) return nullptr;
    offset =
        static_cast<const char*>(original.get()) - static_cast<const char*>(it->second.from.get());
    return it->second.to;
}

Engine* HostOf(const GameObject& object) {
    return &object.engine();
}

Engine* HostOf(const Component& component) {
    return component.host_;
}

// The Knows check makes repeated calls for one concrete type harmless: the declare function is
// handed on only while the type is unknown.
void DeclareOn(Engine& engine, std::type_index concrete, std::type_index declaring,
               void (*declare)(Operations&, std::vector<DumpValue>&)) {
    if (!engine.declarations().Knows(concrete)) engine.Declare(concrete, declaring, declare);
}

}  // namespace detail

namespace {
// A device that reports English and has no browser: hosts that give no system services.
class NoSystemServices final : public SystemServices {
  public:
    std::string SystemLanguage() override { return "en"; }
    bool OpenUrl(const std::string&) override { return false; }
};
}  // namespace

// The three pointers lead into state_, so state_ has to be initialized before them. The
// EngineState constructor runs while this Engine is still incomplete and may therefore do no more
// than keep the reference.
Engine::Engine(Setup setup)
    : state_(std::make_unique<detail::EngineState>(*this, setup)),
      time_(&state_->time_),
      log_(&state_->log_),
      registry_(&state_->registry_) {}

namespace detail {

EngineState::EngineState(Engine& engine, Engine::Setup& setup)
    : self_(engine),
      routineFrames_(new RoutineFramePool(log_)),
      dataDir_(std::move(setup.dataDir)),
      clock_(std::move(setup.clock)),
      system_(std::move(setup.system)) {
    // The log is attached before anything can hand work to the workers, and the default set is
    // made only when the host gave none.
    workers_ = setup.workers ? std::move(setup.workers) : DefaultWorkers();
    workers_->AttachLog(&log_);
    log_.SetEcho(setup.echoLog);
    if (setup.logSink) log_.AddSink(std::move(setup.logSink));
    if (!clock_) clock_ = std::make_shared<ManualClock>();
    if (!system_) system_ = std::make_shared<NoSystemServices>();
    // With an error_code a failure is logged instead of thrown, and the engine still comes up
    // without its folder.
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec)
        log_.Error("Engine: cannot create the data folder " + dataDir_.string() + ": " +
                   ec.message());
    // Both stores take the folder and the log, and the preferences also the workers, so they are
    // made after all of those are in place.
    prefs_ = std::make_unique<PreferenceStore>(dataDir_ / "prefs.json", log_, workers_);
    files_ = std::make_unique<PrivateFiles>(dataDir_, log_);
    lastReal_ = clock_->RealSeconds();
    registry_.Get<Operations>();  // declarations and scene builders add to it
}

// Defaulted here because destroying the lists of Scheduled entries needs the complete type, which
// the header only forward declares.
EngineState::~EngineState() = default;

}  // namespace detail

void Engine::Declare(std::type_index concrete, std::type_index declaring,
                     void (*declare)(Operations&, std::vector<DumpValue>&)) {
    state_->declarations_.Declare(concrete, declaring, state_->registry_.Get<Operations>(),
                                  declare);
}

Engine::~Engine() {
    // Components see their disable and destroy hooks while every service still exists; what
    // those hooks destroy or load waits for a settle that never comes.
    state_->TearDownScene();
}

namespace detail {

// Links the object on both sides, its parent pointer and the sibling list, then works out its
// active state; a root counts as having an active parent. Raising structureChanges_ makes the next
// SceneIndex call number the scene again.
void EngineState::Adopt(std::shared_ptr<GameObject> object, GameObject* parent) {
    object->parent_ = parent;
    // Taken before the shared pointer is moved into the list, since the object is still needed
    // afterwards.
    GameObject& ref = *object;
    (parent ? parent->children_ : roots_).Add(std::move(object));
    ++structureChanges_;
    ref.RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

// Works in three passes: copy the tree while recording original and clone pairs, repoint the
// copied handles, then wake the result. Handles can't be repointed during the copy, because one
// may refer to an object later in the tree that has no clone yet.
GameObject& EngineState::Instantiate(const GameObject& original, GameObject* parent) {
    std::unordered_map<const GameObject*, GameObject*> map;
    CloneScope scope;
    // Clone the tree with hooks held back, then wake it like a freshly loaded scene.
    BeginDispatch();
    // Saved because a scene builder may call Instantiate while building_ is already true. The
    // clone then stays asleep and is left for the scene load to wake.
    bool wasBuilding = building_;
    building_ = true;
    {
        // Handles copied by the components' copy constructors are noted from here on.
        struct Open {
            // Restores the outer scope on every way out of the block, also when a copy constructor
            // throws, so cloneScope_ can't be left pointing at a dead stack object. Keeping the
            // outer value also lets clones nest.
            CloneScope*& at;
            CloneScope* outer;
            ~Open() { at = outer; }
        } open{self_.cloneScope_, self_.cloneScope_};
        self_.cloneScope_ = &scope;
        std::function<GameObject&(const GameObject&, GameObject*)> clone =
            [&](const GameObject& from, GameObject* under) -> GameObject& {
            GameObject& to = self_.CreateObject(from.name_, under);
            map[&from] = &to;
            scope.clones.emplace(std::weak_ptr<const void>(from.weak_from_this()),
                                 CloneScope::Clone{from.shared_from_this(), to.shared_from_this()});
            to.tag = from.tag;
            to.layer = from.layer;
            to.SetLocalPosition(from.localPosition());
            to.SetLocalRotation(from.localRotation());
            to.SetLocalScale(from.localScale());
            // Set directly, after CreateObject has already refreshed the new object; the
            // RefreshActive call on the root below brings the clone's active state up to date.
            to.activeSelf_ = from.activeSelf_;
            for (const auto& c : from.components_) {
                // Destroyed components and those without a cloner are left out of the clone.
                if (c->destroyed_ || !c->cloner_) continue;
                std::shared_ptr<Component> copy = c->cloner_(*c);
                scope.clones.emplace(std::weak_ptr<const void>(c), CloneScope::Clone{c, copy});
                // Order, type name and cloner travel with the copy, so a clone can itself be
                // cloned.
                to.Attach(std::move(copy), c->executionOrder_, c->typeName_, c->cloner_);
            }
            for (const auto& child : from.children())
                if (!child->destroyed_) clone(*child, &to);
            return to;
        };
        clone(original, parent);
    }
    GameObject& root = *map.at(&original);
    // The whole clone exists: every handle copied into it that points into the original subtree
    // moves to the matching clone.
    for (auto& [handle, repoint] : scope.handles) repoint(handle, scope);
    scope.handles.clear();
    root.RefreshActive(parent ? parent->activeInHierarchy_ : true);
    building_ = wasBuilding;
    if (!building_) WakeObjects({root.shared_from_this()});
    // The clone is returned: a clone that destroys itself on waking goes at the next settle.
    EndDispatch(false);
    return root;
}

// Marks the whole subtree at once but queues just its top, since DestroyNow walks the children
// itself. Destroying a child after its parent therefore does nothing: the child is already marked.
// The actual teardown runs in Settle, immediately if no hook or frame is running.
void EngineState::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.destroyed_ = true;
        for (auto& c : o.children()) mark(*c);
    };
    mark(*object);
    destroyObjects_.push_back(object->weak_from_this());
    Settle();
}

// OnDisable runs right away, while OnDestroy waits for TearDown in the destroy queue. The dispatch
// bracket keeps a destroy requested by OnDisable from settling before this component has been
// marked and queued.
void EngineState::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    BeginDispatch();
    Disable(*component);
    component->destroyed_ = true;
    destroyComponents_.push_back(component->weak_from_this());
    EndDispatch();
}

// Both lists are updated before Awake runs, so the component is fully registered if its hook
// destroys it or wakes others. Setting awoken_ first turns a nested call into a no-op.
void EngineState::Wake(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    LiveEntry entry{c.executionOrder_, c.hooks_, c.serial_, &c};
    live_.insert(std::upper_bound(live_.begin(), live_.end(), entry, LiveBefore), entry);
    // Components that override no frame hook never wait for a start, which keeps this list short.
    if (c.hooks_ != 0 && !c.started_)
        unstarted_.insert(std::upper_bound(unstarted_.begin(), unstarted_.end(), entry, LiveBefore),
                          entry);
    c.Awake();
}

// Runs OnEnable once per enabled period: enableCalled_ blocks repeats until Disable clears it. The
// component joins its kind lists before the hook, so code called from OnEnable already finds it
// there.
void EngineState::Enable(Component& c) {
    if (!c.awoken_ || c.enableCalled_ || c.destroyed_ || !c.isActiveAndEnabled()) return;
    c.enableCalled_ = true;
    ListEnabled(c);
    c.OnEnable();
}

// Undoes Enable and does nothing if OnEnable has not run. TearDown counts on this after Destroy
// has already disabled the component, so OnDisable isn't called twice.
void EngineState::Disable(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    for (ComponentKind* kind : kindList_)
        if (c.kindMember_ & (1u << kind->id)) kind->Remove(c);
    c.OnDisable();
}

// Asks each kind once per component and remembers the answer in two bit masks, kindChecked_ for
// asked and kindMember_ for yes. Kind id 2 uses bit 4: the first enable calls Matches, later ones
// just test the mask. The cast to uint8_t leaves room for ids 0 to 7, so kMaxKinds must not exceed
// 8.
void EngineState::ListEnabled(Component& c) {
    for (ComponentKind* kind : kindList_) {
        const auto bit = static_cast<uint8_t>(1u << kind->id);
        if (!(c.kindChecked_ & bit)) {
            c.kindChecked_ |= bit;
            if (kind->Matches(c)) c.kindMember_ |= bit;
        }
        if (c.kindMember_ & bit) kind->Add(c);
    }
}

// Makes the list for a type on first request and fills it from the components already enabled.
// That pass goes through ListEnabled, so older kinds also get Add again for components they may
// already hold.
ComponentKind& EngineState::Kind(std::type_index type, std::unique_ptr<ComponentKind> (*make)()) {
    auto it = kinds_.find(type);
    if (it == kinds_.end()) {
        if (kindList_.size() >= static_cast<size_t>(kMaxKinds))
            throw std::logic_error("Engine: too many listed component kinds");
        std::unique_ptr<ComponentKind> kind = make();
        // The id must be set before ListEnabled runs, as it selects the kind's bit in the
        // component masks.
        kind->id = static_cast<int>(kindList_.size());
        kindList_.push_back(kind.get());
        it = kinds_.emplace(type, std::move(kind)).first;
        // The components enabled before anybody asked.
        for (const LiveEntry& e : live_)
            if (e.c && e.c->enableCalled_) ListEnabled(*e.c);
    }
    return *it->second;
}

// The BeginDispatch here has no matching EndDispatch: the depth stays above zero, so later Settle
// calls return at once. Roots go last to first, and raw() is read again at each step because
// DestroyNow takes the root off the list.
void EngineState::TearDownScene() {
    BeginDispatch();
    for (size_t i = roots_.raw().size(); i-- > 0;)
        if (auto root = roots_.raw()[i]) DestroyNow(*root);
    roots_.Clear();
    // Destroying a suspended routine runs the destructors of its locals, so it happens here while
    // the services they may use still exist.
    for (auto& s : scheduled_)
        if (s->handle) s->handle.destroy();
    scheduled_.clear();
    // Workers shared with a host outlive this log.
    if (workers_->attachedLog() == &log_) workers_->AttachLog(nullptr);
}

// Numbers objects depth first, parents before children. With roots A (children B and C) and D the
// result is A 0, B 1, C 2, D 3.
void EngineState::NumberScene() {
    indexedAt_ = structureChanges_;
    uint64_t next = 0;
    std::function<void(GameObject&)> number = [&](GameObject& o) {
        o.sceneIndex_ = next++;
        for (const auto& child : o.children()) number(*child);
    };
    for (const auto& root : roots_.items()) number(*root);
}

// An inactive object ends the walk for its whole subtree, as nothing below it can be active in the
// hierarchy.
void EngineState::CollectSleeping(GameObject& o, std::vector<Component*>& out) {
    if (!o.activeInHierarchy_) return;
    for (auto& c : o.components_)
        if (!c->awoken_ && !c->destroyed_) out.push_back(c.get());
    for (auto& child : o.children()) CollectSleeping(*child, out);
}

// Wakes objects that were built with hooks held back: every component in execution order, each
// Awake followed by its OnEnable.
void EngineState::WakeObjects(const std::vector<std::shared_ptr<GameObject>>& objects) {
    std::vector<Component*> sleeping;
    for (const auto& o : objects) CollectSleeping(*o, sleeping);
    std::stable_sort(sleeping.begin(), sleeping.end(), RunsBefore);
    // An Awake or OnEnable in the loop below may destroy or deactivate components further down, so
    // they are held weakly and checked again just before their turn.
    std::vector<std::weak_ptr<Component>> keep;
    keep.reserve(sleeping.size());
    for (Component* c : sleeping) keep.push_back(c->weak_from_this());
    for (auto& w : keep) {
        auto c = w.lock();
        if (!c || c->destroyed_ || !c->owner_->activeInHierarchy_) continue;
        Wake(*c);
        Enable(*c);
    }
}

// Runs OnDisable, stops the component's routines and delayed calls, then runs OnDestroy if it was
// ever awoken. A second call runs no hooks, since enableCalled_ and awoken_ are cleared by then.
void EngineState::TearDown(Component& c) {
    Disable(c);
    StopRoutinesOf(c, true);
    if (c.awoken_) {
        c.awoken_ = false;
        LiveEntry key{c.executionOrder_, c.hooks_, c.serial_, &c};
        // The search relies on order and serial being the same as when Wake inserted the entry, so
        // executionOrder_ must not change while the component is awake.
        auto at = std::lower_bound(live_.begin(), live_.end(), key, LiveBefore);
        if (at != live_.end() && at->c == &c) {
            // Emptied rather than erased, so many teardowns cost one compaction at the next
            // snapshot instead of a shift of the list each.
            at->c = nullptr;
            ++liveHoles_;
        }
        // A component that has started or has no frame hooks is not in this list; the pointer
        // comparison catches that.
        auto waiting = std::lower_bound(unstarted_.begin(), unstarted_.end(), key, LiveBefore);
        if (waiting != unstarted_.end() && waiting->c == &c) {
            waiting->c = nullptr;
            ++unstartedHoles_;
        }
        c.OnDestroy();
    }
    c.destroyed_ = true;
}

// Tears down the children first, last to first, then the object's own components, and finally
// unlinks it.
void EngineState::DestroyNow(GameObject& o) {
    // Removing the object from its list may drop the last other reference, yet its members are
    // still used after that.
    auto keep = o.shared_from_this();
    o.destroyed_ = true;
    for (size_t i = o.children_.raw().size(); i-- > 0;)
        if (auto child = o.children_.raw()[i]) DestroyNow(*child);
    for (auto& c : o.components_) TearDown(*c);
    (o.parent_ ? o.parent_->children_ : roots_).Remove(o);
    // Cleared because a handle may keep this object alive longer than its parent.
    o.parent_ = nullptr;
    o.MarkPoseStale();  // a handle kept past the destroy reads it as a root
}

// With settle false, queued work stays where it is until a later Settle.
void EngineState::EndDispatch(bool settle) {
    --dispatchDepth_;
    if (settle) Settle();
}

void EngineState::Settle() {
    if (Deferring()) return;
    // Counted as dispatching: hooks run from here queue their destroys and loads for this loop
    // instead of tearing down the lists being walked.
    BeginDispatch();
    // Loops because hooks run by a destroy or a scene load may queue more of either. Waiting
    // destroys go before a waiting scene load.
    while (!destroyObjects_.empty() || !destroyComponents_.empty() || !pendingScene_.empty()) {
        RunDestroyQueue();
        if (!pendingScene_.empty()) {
            // The name is taken out before loading, since hooks of the new scene may ask for
            // another one. The explicit clear is needed because a moved-from string isn't
            // guaranteed to be empty, and this loop ends on emptiness.
            std::string name = std::move(pendingScene_);
            pendingScene_.clear();
            if (!quit_) DoLoadScene(name);
        }
    }
    // Lowers the depth directly: EndDispatch would call Settle again, and the queues have just
    // been emptied.
    --dispatchDepth_;
}

void EngineState::RunDestroyQueue() {
    // The batch being destroyed takes the queue's vector; the queue takes a kept empty one, so
    // neither is grown anew each frame. A nested run finds no kept vector and makes its own.
    while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
        std::vector<std::weak_ptr<GameObject>> objects = std::move(spareDestroyObjects_);
        objects.clear();
        // Hooks run below push onto the queue's new vector, not the one being walked; the outer
        // loop picks those entries up in its next round.
        std::swap(objects, destroyObjects_);
        for (auto& w : objects)
            if (auto o = w.lock()) DestroyNow(*o);
        objects.clear();
        spareDestroyObjects_ = std::move(objects);
        std::vector<std::weak_ptr<Component>> components = std::move(spareDestroyComponents_);
        components.clear();
        std::swap(components, destroyComponents_);
        for (auto& w : components)
            if (auto c = w.lock()) {
                // The locked pointer keeps the component alive while its owner's reference is
                // erased.
                TearDown(*c);
                if (GameObject* owner = c->owner_) std::erase(owner->components_, c);
            }
        components.clear();
        spareDestroyComponents_ = std::move(components);
    }
}

// --- scenes ---

void EngineState::LoadScene(std::string_view name) {
    // Checked at the time of the call, so the caller's mistake is logged there and DoLoadScene can
    // index scenes_ without creating an empty entry.
    if (scenes_.find(std::string(name)) == scenes_.end()) {
        log_.Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered.");
        return;
    }
    if (quit_) return;
    // One name is remembered, so of several loads asked for during a frame or hook the last one
    // wins.
    if (Deferring())
        pendingScene_ = name;
    else
        DoLoadScene(std::string(name));
}

void EngineState::DoLoadScene(const std::string& name) {
    BeginDispatch();
    if (!firstSceneLoaded_) {
        firstSceneLoaded_ = true;
        self_.beforeFirstSceneLoad.Raise();
    }
    // Copied first, because DestroyNow changes the root list. Roots marked keepOnLoad_ stay,
    // together with everything under them.
    std::vector<std::shared_ptr<GameObject>> old;
    for (auto& root : roots_.items())
        if (!root->keepOnLoad_) old.push_back(root);
    for (size_t i = old.size(); i-- > 0;) DestroyNow(*old[i]);
    // Set before the builder runs, so the builder and the new components' hooks already see the
    // new scene's name.
    activeScene_ = name;
    // Roots added by the builder are taken to follow the ones that stayed: with 2 kept and 3
    // built, indexes 2 to 4 are woken. The std::min below covers a builder that removed roots,
    // giving an empty range instead of one past the end.
    size_t firstNew = roots_.items().size();
    building_ = true;
    scenes_[name](self_);
    building_ = false;
    const auto& built = roots_.items();
    WakeObjects(std::vector<std::shared_ptr<GameObject>>(
        built.begin() + static_cast<std::ptrdiff_t>(std::min(firstNew, built.size())),
        built.end()));
    // Raised after the new objects have had their Awake and OnEnable, and still inside the
    // dispatch, so a load requested by a listener waits.
    self_.sceneLoaded.Raise(activeScene_);
    EndDispatch();
}

// --- frame loop ---

void EngineState::SnapshotLive() {
    // Drops the holes left by TearDown, then copies the list, so hooks may wake or destroy
    // components without disturbing the walk over frame_.
    if (liveHoles_ > 0) {
        std::erase_if(live_, [](const LiveEntry& e) { return e.c == nullptr; });
        liveHoles_ = 0;
    }
    frame_.clear();
    for (const LiveEntry& e : live_) frame_.push_back(e.c);
}

// Most components override one frame hook or none: each hook walks only its own list, and the
// lists are made from live_ alone, without reading the components.
void EngineState::SnapshotFrame() {
    if (liveHoles_ > 0) {
        std::erase_if(live_, [](const LiveEntry& e) { return e.c == nullptr; });
        liveHoles_ = 0;
    }
    frameFixed_.clear();
    frameUpdate_.clear();
    frameLate_.clear();
    // A component that overrides several hooks lands on several lists. One woken later in the
    // frame is on none of them and begins with the next frame.
    for (const LiveEntry& e : live_) {
        if (e.hooks & kHookFixedUpdate) frameFixed_.push_back(e.c);
        if (e.hooks & kHookUpdate) frameUpdate_.push_back(e.c);
        if (e.hooks & kHookLateUpdate) frameLate_.push_back(e.c);
    }
    frameStart_.clear();
    for (const LiveEntry& e : unstarted_)
        if (e.c) frameStart_.push_back(e.c);
}

template <class F>
void EngineState::ForEachIn(const std::vector<Component*>& list, F&& f) {
    // Tested again at each turn, because a component earlier in the list may have disabled or
    // destroyed this one.
    for (Component* c : list)
        if (c->awoken_ && !c->destroyed_ && c->isActiveAndEnabled()) f(*c);
}

void EngineState::RunFrame(double realDelta) {
    if (quit_) return;
    // From here until it is cleared before cleanup, destroys and scene loads are queued, which
    // keeps the raw pointers in the frame lists valid.
    inFrame_ = true;
    // A long stall is cut to maximumDeltaTime and a negative delta counts as 0. With a maximum of
    // 0.1 and a timeScale of 0.5, a 3 second stall gives an unscaled delta of 0.1 and a deltaTime
    // of 0.05.
    float unscaled = static_cast<float>(std::clamp(realDelta, 0.0, double(time_.maximumDeltaTime)));
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;
    time_.realtimeSinceStartup = clock_->RealSeconds();
    ++time_.frameCount;
    prefs_->Poll();  // a failed save is told on this thread, before the components run

    phase_ = FramePhase::Input;
    // Walked by index because a system may join during the call and make the vector reallocate. It
    // runs before the snapshot, so components woken by input take part in this same frame.
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(self_);
    SnapshotFrame();
    phase_ = FramePhase::Start;
    if (!frameStart_.empty()) {
        bool started = false;
        ForEachIn(frameStart_, [&started](Component& c) {
            // Components without a Start hook are marked too, since the other frame hooks require
            // started_. Inactive ones are passed over by ForEachIn and stay in unstarted_ until a
            // frame finds them active.
            if (!c.started_) {
                c.started_ = true;
                started = true;
                if (c.hooks_ & kHookStart) c.Start();
            }
        });
        if (started || unstartedHoles_ > 0) {
            std::erase_if(unstarted_,
                          [](const LiveEntry& e) { return e.c == nullptr || e.c->started_; });
            unstartedHoles_ = 0;
        }
    }
    phase_ = FramePhase::FixedSteps;
    // Time left over carries into the next frame. With a fixed step of 0.02 and a delta of 0.05,
    // two steps run and about 0.01 remains, so fixedStepFraction becomes about 0.5.
    fixedAccumulator_ += time_.deltaTime;
    while (fixedAccumulator_ >= time_.fixedDeltaTime) {
        fixedAccumulator_ -= time_.fixedDeltaTime;
        time_.fixedTime += time_.fixedDeltaTime;
        time_.inFixedStep = true;
        ForEachIn(frameFixed_, [](Component& c) {
            // A component that was inactive in the start phase but enabled since is on this list
            // without having started; it waits for the next frame. The update and late update
            // passes do the same.
            if (c.started_) c.FixedUpdate();
        });
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->FixedStep(self_, time_.fixedDeltaTime);
        time_.inFixedStep = false;
    }
    time_.fixedStepFraction =
        time_.fixedDeltaTime > 0 ? static_cast<float>(fixedAccumulator_ / time_.fixedDeltaTime) : 0;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->AfterFixedSteps(self_);
    phase_ = FramePhase::Update;
    ForEachIn(frameUpdate_, [](Component& c) {
        if (c.started_) c.Update();
    });
    phase_ = FramePhase::Routines;
    RunScheduled();
    phase_ = FramePhase::LateUpdate;
    ForEachIn(frameLate_, [](Component& c) {
        if (c.started_) c.LateUpdate();
    });
    phase_ = FramePhase::Audio;
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame(self_);
    // Must be cleared before Settle, which returns without doing anything while a frame is
    // running.
    inFrame_ = false;
    phase_ = FramePhase::Cleanup;
    Settle();
    // Work handed off during the frame, where the host has no threads for it.
    workers_->RunPending();
    phase_ = FramePhase::Idle;
}

// Tests the owner's active state and not the component's own, so disabled components on active
// objects are told as well.
void EngineState::SetPaused(bool paused) {
    BeginDispatch();
    SnapshotLive();
    for (Component* c : frame_)
        if (c->awoken_ && !c->destroyed_ && c->owner_->activeInHierarchy_)
            c->OnApplicationPause(paused);
    // Emptied before EndDispatch, whose settle may free the components these pointers refer to.
    frame_.clear();
    EndDispatch();
    // A phone may kill the process soon after it goes to the background: the write is waited
    // for here, not left to the writer thread.
    if (paused) prefs_->FlushAndWait();
}

void EngineState::SetFocus(bool focused) {
    BeginDispatch();
    SnapshotLive();
    for (Component* c : frame_)
        if (c->awoken_ && !c->destroyed_ && c->owner_->activeInHierarchy_)
            c->OnApplicationFocus(focused);
    frame_.clear();
    EndDispatch();
}

// Tells the components first, then destroys the objects, then lets the systems quit and release
// their devices. A second call does nothing.
void EngineState::Quit() {
    if (quit_) return;
    BeginDispatch();
    SnapshotLive();
    for (Component* c : frame_)
        if (c->awoken_ && !c->destroyed_ && c->owner_->activeInHierarchy_) c->OnApplicationQuit();
    frame_.clear();
    // Set after the quit hooks, which could still queue a scene load; the clear below drops it,
    // and from now on LoadScene and RunFrame return early.
    quit_ = true;
    pendingScene_.clear();
    // Objects go first: their OnDestroy may still use what a system frees in its Quit (a
    // physics world and its bodies, an audio device and its voices).
    for (size_t i = roots_.raw().size(); i-- > 0;)
        if (auto root = roots_.raw()[i]) DestroyNow(*root);
    roots_.Clear();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Quit(self_);
    EndDispatch();
    // The last save is on its way to the disk while the devices close.
    prefs_->Flush();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->ReleaseDevices(self_);
    // Waits for the write started above, so saved preferences are not left to a background thread
    // when Quit returns.
    prefs_->FlushAndWait();
}

}  // namespace detail

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
    auto object = std::make_shared<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    state_->Adopt(std::move(object), parent);
    return ref;
}

void Engine::DontDestroyOnLoad(GameObject& object) {
    // Scene loading looks at keepOnLoad_ on roots alone, so an object left under a parent would be
    // destroyed along with it.
    if (object.parent_) object.SetParent(nullptr);
    object.keepOnLoad_ = true;
}

// For "a/b/c" it looks for a root named "a" and passes "b/c" on to that root. The first live root
// with a matching name decides the result; later roots of the same name are not tried.
GameObject* Engine::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& root : roots())
        if (!root->destroyed_ && root->name_ == head)
            return slash == std::string_view::npos ? root.get()
                                                   : root->Find(path.substr(slash + 1));
    return nullptr;
}

GameObject& Engine::Instantiate(const GameObject& original, GameObject* parent) {
    return state_->Instantiate(original, parent);
}
void Engine::Destroy(GameObject* object) {
    state_->Destroy(object);
}
void Engine::Destroy(Component* component) {
    state_->Destroy(component);
}
const std::vector<std::shared_ptr<GameObject>>& Engine::roots() const {
    return state_->roots_.items();
}
detail::ComponentKind& Engine::Kind(std::type_index type,
                                    std::unique_ptr<detail::ComponentKind> (*make)()) {
    return state_->Kind(type, make);
}
// Numbers the scene only if objects were added or moved since the last time. The counters start
// out different, so the first call always numbers.
uint64_t Engine::SceneIndex(const GameObject& object) {
    if (state_->indexedAt_ != state_->structureChanges_) state_->NumberScene();
    return object.sceneIndex_;
}

// Registering a name again replaces its earlier builder.
void Engine::RegisterScene(std::string name, SceneBuilder builder) {
    state_->scenes_[std::move(name)] = std::move(builder);
}
bool Engine::HasScene(std::string_view name) const {
    return state_->scenes_.find(std::string(name)) != state_->scenes_.end();
}
void Engine::LoadScene(std::string_view name) {
    state_->LoadScene(name);
}
const std::string& Engine::activeScene() const {
    return state_->activeScene_;
}

void Engine::RunFrame(double realDelta) {
    state_->RunFrame(realDelta);
}
void Engine::SetPaused(bool paused) {
    state_->SetPaused(paused);
}
void Engine::SetFocus(bool focused) {
    state_->SetFocus(focused);
}
void Engine::Quit() {
    state_->Quit();
}
bool Engine::HasQuit() const {
    return state_->quit_;
}
// Raises a flag and nothing more: frames keep running until Quit itself is called.
void Engine::RequestQuit() {
    state_->quitRequested_ = true;
}
bool Engine::QuitRequested() const {
    return state_->quitRequested_;
}
bool Engine::InFrame() const {
    return state_->inFrame_;
}
FramePhase Engine::phase() const {
    return state_->phase_;
}

Workers& Engine::workers() {
    return *state_->workers_;
}
const std::shared_ptr<Workers>& Engine::sharedWorkers() const {
    return state_->workers_;
}
Clock& Engine::clock() {
    return *state_->clock_;
}
PreferenceStore& Engine::prefs() {
    return *state_->prefs_;
}
PrivateFiles& Engine::files() {
    return *state_->files_;
}
SystemServices& Engine::system() {
    return *state_->system_;
}
detail::RoutineFramePool& Engine::routineFrames() {
    return *state_->routineFrames_;
}
const std::filesystem::path& Engine::dataDir() const {
    return state_->dataDir_;
}
const Declarations& Engine::declarations() const {
    return state_->declarations_;
}
// Systems are called in the order they joined. One that joins from within a phase is reached by
// the loop already running.
void Engine::JoinFrameLoop(std::shared_ptr<EngineSystem> system) {
    state_->systems_.push_back(std::move(system));
}
}  // namespace farm
