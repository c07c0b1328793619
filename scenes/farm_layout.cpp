/*
 * Looks up an object by its slash-separated path and, when it is missing, walks down from the root
 * creating whatever is absent.
 */
#include "scenes/farm_layout.h"
#include "platform/engine.h"

#include <string>

namespace farm::farm_layout {

GameObject& Spot(Engine& engine, std::string_view path, Vec2 at) {
    if (GameObject* found = engine.Find(path)) return *found;
    GameObject* parent = nullptr;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string_view prefix = path.substr(0, slash);
        GameObject* next = engine.Find(prefix);
        if (!next) {
            next = &engine.CreateObject(std::string(prefix.substr(start)), parent);
            // Only a newly made last object is placed: for "World/Barn", a created "World" keeps
            // its default position.
            if (slash == std::string_view::npos) next->SetPosition(Vec3(at));
        }
        if (slash == std::string_view::npos) return *next;
        parent = next;
        start = slash + 1;
    }
}

}  // namespace farm::farm_layout
