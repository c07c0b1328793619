/*
 * Searches the scene tree for the player's object, testing a parent before its children and
 * stopping at the first match.
 */
#include "animals/player_lookup.h"
#include "platform/engine.h"

namespace farm {

namespace {
GameObject* FindTagged(GameObject& o) {
    // An inactive or destroyed object ends its whole branch, so a tagged child below it is not
    // found.
    if (!o.activeInHierarchy() || o.IsDestroyed()) return nullptr;
    if (o.tag == "Player") return &o;
    for (const auto& child : o.children())
        if (GameObject* found = FindTagged(*child)) return found;
    return nullptr;
}
}  // namespace

GameObject* FindPlayerObject(Engine& engine) {
    for (const auto& root : engine.roots())
        if (GameObject* found = FindTagged(*root)) return found;
    return nullptr;
}

}  // namespace farm
