#pragma once
// A node of the scene: its place in the tree, its transform and the components it owns.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/component.h"
#include "platform/declaration.h"
#include "platform/math.h"

namespace farm {

namespace detail {
/// Notes on `engine` that components of type `concrete` use the declaration of `declaring`, and
/// runs `declare` unless it ran there before.
void DeclareOn(Engine& engine, std::type_index concrete, std::type_index declaring,
               void (*declare)(Operations&, std::vector<DumpValue>&));
/// Runs T's declaration on `engine` the first time a T is added to it.
template <class T>
void DeclareOnce(Engine& engine) {
    using X = DeclaringType<T>;
    DeclareOn(engine, typeid(T), typeid(X), &RunDeclare<X>);
}
Engine* HostOf(const GameObject& object);
}  // namespace detail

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
    friend class detail::EngineState;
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

}  // namespace farm
