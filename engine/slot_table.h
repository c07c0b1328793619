#pragma once
// Records reached by a handle of slot and generation: a slot freed and taken again gets a new
// generation, so a handle kept past the removal reads as missing instead of reaching the record
// that took the slot next.
#include <cstdint>
#include <vector>

#include "platform/physics2d.h"

namespace farm {

template <class T>
class SlotTable {
  public:
    /// A handle to `item` (not owned) in a free slot.
    PhysicsHandle Add(T* item) {
        uint32_t index = 0;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(slots_.size());
            slots_.push_back({});
        }
        slots_[index].item = item;
        return {index + 1, slots_[index].generation};
    }
    /// Frees the slot of `handle`; a stale or empty handle changes nothing.
    void Remove(PhysicsHandle handle) {
        if (!Find(handle)) return;
        Slot& slot = slots_[handle.slot - 1];
        slot.item = nullptr;
        // A generation that wrapped round to 0 would be that of no handle ever given.
        if (++slot.generation == 0) slot.generation = 1;
        free_.push_back(handle.slot - 1);
    }
    /// The record of `handle`, or nullptr for an empty, stale or foreign handle.
    T* Find(PhysicsHandle handle) const {
        if (handle.slot == 0 || handle.slot > slots_.size()) return nullptr;
        const Slot& slot = slots_[handle.slot - 1];
        return slot.generation == handle.generation ? slot.item : nullptr;
    }
    /// Forgets every record; handles given so far read as missing.
    void Clear() {
        for (uint32_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].item) Remove({i + 1, slots_[i].generation});
    }

  private:
    struct Slot {
        T* item = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace farm
