#pragma once
// Weak handles between scene objects: a destroyed object or component reads as missing.
#include <memory>
#include <type_traits>

namespace farm {

class Engine;
class GameObject;
class Component;

namespace detail {
/// The bookkeeping of one Instantiate: which originals were cloned into what, and the handles
/// copied meanwhile, repointed once the whole subtree exists.
class CloneScope;
using Repoint = void (*)(void* handle, const CloneScope& scope);
/// The clone under way in `engine`, or nullptr.
CloneScope* ActiveCloneScope(const Engine& engine);
void TrackHandle(CloneScope& scope, void* handle, Repoint repoint);
void ForgetHandle(CloneScope& scope, void* handle);
/// The clone of the object that owns `original` (by its control block), or nullptr when it was
/// not cloned; `offset` is where `original` sits inside it, kept in the clone.
std::shared_ptr<void> CloneOf(const CloneScope& scope, const std::shared_ptr<const void>& original,
                              std::ptrdiff_t& offset);
Engine* HostOf(const GameObject& object);
Engine* HostOf(const Component& component);
}  // namespace detail

/// A non-owning reference to a scene object or component. The scene owns; everybody else holds a
/// Ref and checks it before use. get() returns nullptr once the target has been destroyed.
/// Cloning an object repoints every Ref its components hold (fields, vectors, captured in
/// callbacks) that points into the cloned subtree at the matching clone; others stay.
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (!target) return;
        ptr_ = std::static_pointer_cast<T>(target->shared_from_this());
        host_ = detail::HostOf(*target);
        Enter();
    }
    Ref(const std::shared_ptr<T>& target) : ptr_(target) {
        if (target) host_ = detail::HostOf(*target);
        Enter();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
        : ptr_(other.weak()), host_(other.host()) {
        Enter();
    }
    Ref(const Ref& o) : ptr_(o.ptr_), host_(o.host_) { Enter(); }
    Ref(Ref&& o) noexcept : ptr_(o.ptr_), host_(o.host_) {
        o.reset();
        Enter();
    }
    Ref& operator=(const Ref& o) {
        if (this != &o) {
            Leave();
            ptr_ = o.ptr_;
            host_ = o.host_;
            Enter();
        }
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        if (this != &o) {
            Leave();
            ptr_ = o.ptr_;
            host_ = o.host_;
            o.reset();
            Enter();
        }
        return *this;
    }
    ~Ref() { Leave(); }

    T* get() const { return ptr_.lock().get(); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return !ptr_.expired(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() {
        Leave();
        ptr_.reset();
        host_ = nullptr;
    }
    const std::weak_ptr<T>& weak() const { return ptr_; }
    /// The engine of the target (nullptr for an empty handle).
    Engine* host() const { return host_; }

  private:
    // While an Instantiate runs, every handle to that engine's objects made or dropped is noted,
    // so the clone's copies can be repointed when the whole subtree exists.
    detail::CloneScope* Scope() const {
        return host_ && !ptr_.expired() ? detail::ActiveCloneScope(*host_) : nullptr;
    }
    void Enter() {
        if (detail::CloneScope* s = Scope()) detail::TrackHandle(*s, this, &Repoint);
    }
    void Leave() {
        if (detail::CloneScope* s = Scope()) detail::ForgetHandle(*s, this);
    }
    static void Repoint(void* handle, const detail::CloneScope& scope) {
        Ref& ref = *static_cast<Ref*>(handle);
        std::shared_ptr<T> target = ref.ptr_.lock();
        if (!target) return;
        std::ptrdiff_t offset = 0;
        std::shared_ptr<void> clone = detail::CloneOf(scope, target, offset);
        // A clone has the original's type, so the target sits at the same offset inside it.
        if (clone)
            ref.ptr_ = std::shared_ptr<T>(
                clone, reinterpret_cast<T*>(static_cast<char*>(clone.get()) + offset));
    }

    std::weak_ptr<T> ptr_;
    Engine* host_ = nullptr;  // valid while the target lives: an engine outlives its objects
};

}  // namespace farm
