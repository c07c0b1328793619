#pragma once
// Process-wide services keyed by type, kept by the engine.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace farm {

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

}  // namespace farm
