/*
 * Keeps the tree of game objects: its sibling lists, active state, local and world poses, and the
 * components attached to each object. Changes of activity run between BeginDispatch and
 * EndDispatch of the engine state, and RefreshActive carries them down the subtree, waking,
 * enabling or disabling components on the way. World poses are cached: a changed local value or
 * parent marks the subtree stale, and WorkOutPose rebuilds one object's pose from its parent's.
 * Component methods hand routines and delayed calls to the same engine state, which they reach
 * through their owner.
 */
#include "platform/game_object.h"

#include <array>
#include <cstdint>

#include "engine/engine_state.h"
#include "platform/bit_cast.h"
#include "platform/engine.h"

namespace farm {

// The index is noted before the push, so it equals the slot the object lands in: with three slots
// in use it gets 3. Remove relies on it to find the object without a search.
void SiblingList::Add(std::shared_ptr<GameObject> object) {
    object->siblingIndex_ = items_.size();
    items_.push_back(std::move(object));
}

void SiblingList::Remove(const GameObject& object) {
    size_t at = object.siblingIndex_;
    if (at >= items_.size() || items_[at].get() != &object) {
        // Not where it was numbered: look for it (never expected, kept for safety).
        at = 0;
        while (at < items_.size() && items_[at].get() != &object) ++at;
        // The object is not in this list, so neither the slots nor the count of holes may change.
        if (at == items_.size()) return;
    }
    // The slot is emptied, not erased: the later siblings keep their indices, and a walk by index
    // that is under way does not skip one. Walks must therefore expect null entries.
    items_[at].reset();
    ++holes_;
}

// Closes the holes and keeps the order: [A, null, C] becomes [A, C], and C's index goes from 2 to
// 1. Renumbering has to follow the erase, or Remove would look in the wrong slots.
void SiblingList::Compact() const {
    std::erase(items_, nullptr);
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->siblingIndex_ = i;
    holes_ = 0;
}

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_.state_->BeginDispatch();
    // A root has no parent to hold it back, so it counts as standing under an active one.
    RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
    engine_.state_->EndDispatch();
}

// Recomputes active-in-hierarchy for the subtree and runs the hooks for every change.
void GameObject::RefreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    bool changed = now != activeInHierarchy_;
    // Stored before any hook runs: the loops below read the field again after each hook to notice
    // that the hook switched the object back.
    activeInHierarchy_ = now;
    // While the state is building, only the flag is updated and no hook runs.
    if (changed && !engine_.state_->building_) {
        if (now) {
            // Children are woken by the subtree walk below, parent first, in component order.
            for (size_t i = 0; i < components_.size(); ++i) {
                // A hook of this object switched it off again: the rest stay asleep.
                if (!activeInHierarchy_) break;
                // This copy keeps the component alive through its own hooks. The loop goes by
                // index and asks for the size each time, so a hook may append components.
                auto keep = components_[i];
                if (keep->destroyed_) continue;
                if (!keep->awoken_) engine_.state_->Wake(*keep);
                // Waking runs first and may switch off the object or the component, so both are
                // checked again before enabling.
                if (activeInHierarchy_ && keep->enabled_) engine_.state_->Enable(*keep);
            }
        } else {
            for (size_t i = 0; i < components_.size(); ++i) {
                // A hook of this object switched it on again and enabled the rest.
                if (activeInHierarchy_) break;
                auto keep = components_[i];
                engine_.state_->Disable(*keep);
                engine_.state_->StopRoutinesOf(*keep, false);
            }
        }
    }
    // Children receive the field as the hooks left it, not `now`. They are visited even when this
    // object did not change, and emptied slots are skipped.
    const auto& kids = children_.items();
    for (size_t i = 0; i < kids.size(); ++i)
        if (auto child = kids[i]) child->RefreshActive(activeInHierarchy_);
}

// Moves the object to another parent, or to the roots when `parent` is null. Without
// `worldPositionStays` the local values are kept, so the object moves along with its new parent's
// frame.
void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this) return;
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    engine_.state_->BeginDispatch();
    // The world pose has to be read before parent_ changes; afterwards the same calls would
    // measure against the new parent.
    Vec3 worldPos = position();
    Quat worldRot = rotation();
    Vec3 worldScale = lossyScale();
    // Holds the object while it is in neither list, since Remove drops the list's own pointer.
    auto self = shared_from_this();
    (parent_ ? parent_->children_ : engine_.state_->roots_).Remove(*this);
    parent_ = parent;
    (parent ? parent->children_ : engine_.state_->roots_).Add(self);
    ++engine_.state_->structureChanges_;
    // The setters below return early when the local bits happen to be equal, yet the world pose
    // has changed with the parent, so it is marked here.
    MarkPoseStale();
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // Scale is divided axis by axis: world scale 6 under a parent of 2 becomes local 3. An
        // axis where the parent's scale is 0 keeps the world value instead of dividing by zero.
        Vec3 ps = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        SetLocalScale({ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                       ps.z != 0 ? worldScale.z / ps.z : worldScale.z});
    }
    // Comes after the pose is settled, so hooks run by the move find the object in its new place.
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
    engine_.state_->EndDispatch();
}

// Follows one name per slash, starting among this object's children: "Barn/Door" looks for "Barn",
// then for "Door" below it. The first child of that name not destroyed wins, an empty path gives
// this object, and a missing name gives null.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : at->children())
            if (!c->destroyed_ && c->name_ == part) {
                next = c.get();
                break;
            }
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

// Begins with the root's own name, whereas Find begins with a child's, so this text does not lead
// back here when given to the root's Find.
std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

namespace {

// Bits, not values: writing a NaN kept is no change, and -0 is not 0.
template <class T>
[[gnu::always_inline]] inline bool SameBits(const T& a, const T& b) {
    using Words = std::array<uint32_t, sizeof(T) / 4>;
    const Words x = BitCast<Words>(a), y = BitCast<Words>(b);
    uint32_t differ = 0;
    // XOR leaves bits set where two words differ and OR gathers them, so one test after the loop
    // decides.
    for (size_t i = 0; i < x.size(); ++i) differ |= x[i] ^ y[i];
    return differ == 0;
}

}  // namespace

void GameObject::SetLocalPosition(Vec3 position) {
    // An unchanged write ends here and spares the whole subtree from being marked stale.
    if (SameBits(position, localPosition_)) return;
    localPosition_ = position;
    MarkPoseStale();
}

void GameObject::SetLocalRotation(Quat rotation) {
    if (SameBits(rotation, localRotation_)) return;
    localRotation_ = rotation;
    MarkPoseStale();
}

void GameObject::SetLocalScale(Vec3 scale) {
    if (SameBits(scale, localScale_)) return;
    localScale_ = scale;
    MarkPoseStale();
}

void GameObject::MarkPoseStale() {
    // Stopping here relies on a rule: below a stale object everything is stale already. It holds
    // as long as a child's pose is worked out only after its parent's.
    if (poseStale_) return;
    poseStale_ = true;
    for (const auto& child : children_.raw())
        if (child) child->MarkPoseStale();
}

const GameObject::WorldPose& GameObject::WorkOutPose() const {
    const WorldPose* up = parent_ ? &parent_->world() : nullptr;
    // The position goes through the whole chain of local transforms, because a combined rotation
    // and scale cannot express uneven scaling under a rotated parent.
    pose_.position = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    pose_.rotation = up ? up->rotation * localRotation_ : localRotation_;
    pose_.scale = up ? up->scale.Scale(localScale_) : localScale_;
    pose_.eulerZ = pose_.rotation.EulerZ();
    // The number comes from a counter shared through the engine state, so a pose worked out again
    // is given a new version.
    pose_.version = ++engine_.state_->poseVersions_;
    poseStale_ = false;
    return pose_;
}

void GameObject::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void GameObject::SetRotation(Quat world) {
    // Undoes the product in WorkOutPose: world = parent * local, so the parent's inverse must
    // stand on the left.
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

// Scales, rotates, then moves, and passes the result up. With scale 2, no rotation and position 5,
// a local x of 1 becomes 7 in the parent's frame.
Vec3 GameObject::TransformPoint(Vec3 local) const {
    Vec3 p = localRotation_.Rotate(local.Scale(localScale_)) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Reverses TransformPoint, outermost parent first, then move, rotation and scale: 7 - 5 = 2, and 2
// / 2 = 1. An axis scaled to 0 has lost its coordinate and gives 0.
Vec3 GameObject::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse().Rotate(p - localPosition_);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0,
            localScale_.y != 0 ? p.y / localScale_.y : 0,
            localScale_.z != 0 ? p.z / localScale_.z : 0};
}

void GameObject::Attach(std::shared_ptr<Component> c, int order, const char* typeName,
                        std::shared_ptr<Component> (*cloner)(const Component&)) {
    // A null cloner leaves the one the component already has. The owner, host and the rest must be
    // set before Wake, whose hooks may use them.
    if (cloner) c->cloner_ = cloner;
    c->owner_ = this;
    c->host_ = &engine_;
    c->executionOrder_ = order;
    c->typeName_ = typeName;
    c->serial_ = engine_.state_->nextSerial_++;
    components_.push_back(c);
    // On an inactive object the component stays asleep until RefreshActive wakes it.
    if (activeInHierarchy_ && !engine_.state_->building_ && !destroyed_) {
        engine_.state_->BeginDispatch();
        engine_.state_->Wake(*c);
        if (activeInHierarchy_ && c->enabled_) engine_.state_->Enable(*c);
        // The caller gets the component back: one that destroys itself on waking goes at the
        // next settle (the end of the frame at the latest).
        engine_.state_->EndDispatch(false);
    }
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already recorded, so a component not yet awake needs no hook now: Attach or
    // RefreshActive reads it after waking.
    if (!owner_ || !awoken_ || destroyed_) return;
    Engine& host = engine();
    host.state_->BeginDispatch();
    if (enabled && owner_->activeInHierarchy_)
        host.state_->Enable(*this);
    else if (!enabled)
        host.state_->Disable(*this);
    host.state_->EndDispatch();
}

bool Component::isActiveAndEnabled() const {
    return owner_ && enabled_ && !destroyed_ && owner_->activeInHierarchy_;
}

RoutineId Component::StartRoutine(Routine routine) {
    // The id 0 stands for "not started", and IsRoutineRunning answers false for it. The warning
    // needs an owner, both for its name and to reach the log.
    if (!owner_ || !owner_->activeInHierarchy_ || destroyed_) {
        if (owner_)
            engine().log().Warning(std::string("Routine not started: ") + owner_->name() +
                                   " is inactive.");
        return 0;
    }
    return engine().state_->Schedule(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (owner_) engine().state_->Cancel(id);
}

void Component::StopAllRoutines() {
    if (owner_) engine().state_->StopRoutinesOf(*this, false);
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return owner_ && id != 0 && owner_->engine().state_->IsScheduled(id);
}

RoutineId Component::Invoke(std::function<void()> fn, float seconds, TimeBase base) {
    // Unlike StartRoutine, this accepts a call while the object is inactive; only a missing owner
    // or a destroyed component refuses it.
    if (!owner_ || destroyed_) return 0;
    return engine().state_->ScheduleCall(*this, std::move(fn), seconds, base);
}

void Component::CancelInvoke(RoutineId id) {
    if (owner_) engine().state_->Cancel(id);
}

bool Component::IsInvoking(RoutineId id) const {
    return IsRoutineRunning(id);
}

}  // namespace farm
