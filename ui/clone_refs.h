#pragma once
// Repointing references at a clone: a reference into the cloned template's own hierarchy must
// point at the matching object or component of the clone (Component::RemapReferences).
#include <functional>
#include <vector>

#include "platform/engine.h"

namespace farm {

using CloneMap = std::function<GameObject*(const GameObject*)>;

inline void RemapRef(Ref<GameObject>& ref, const CloneMap& map) {
    if (GameObject* o = ref.get()) ref = Ref<GameObject>(map(o));
}

/// The component of the same type and rank (among those of its type on the object) on the clone.
template <class T>
void RemapRef(Ref<T>& ref, const CloneMap& map) {
    T* target = ref.get();
    if (!target) return;
    const GameObject& from = target->gameObject();
    GameObject* to = map(&from);
    if (!to || to == &from) return;
    std::vector<T*> original, cloned;
    from.GetComponents(original);
    to->GetComponents(cloned);
    for (size_t i = 0; i < original.size() && i < cloned.size(); ++i)
        if (original[i] == target) {
            ref = Ref<T>(cloned[i]);
            return;
        }
}

template <class T>
void RemapRefs(std::vector<Ref<T>>& refs, const CloneMap& map) {
    for (Ref<T>& r : refs) RemapRef(r, map);
}

}  // namespace farm
