/*
 * Builds a JSON snapshot of the active scene by walking the object tree from its roots, parents
 * before their children. Destroyed objects are left out with everything below them, and destroyed
 * components are skipped. The extra values per component come from the engine's declarations, so
 * this code needs no knowledge of single component types.
 */
#include "app/scene_dump.h"

#include <functional>

#include "platform/engine.h"

namespace farm {

namespace {

Json Point(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

}  // namespace

Json SceneDumpJson(Engine& engine) {
    Json objects = Json::array();
    // Held in a std::function so that the lambda can call itself for the children.
    std::function<void(const GameObject&)> visit = [&](const GameObject& o) {
        Json entry = Json::object();
        entry["path"] = o.Path();
        entry["activeSelf"] = o.activeSelf();
        entry["activeInHierarchy"] = o.activeInHierarchy();
        entry["position"] = Point(o.position());
        Json components = Json::array();
        for (const auto& c : o.components()) {
            if (c->IsDestroyed()) continue;
            Json cj = Json::object();
            cj["type"] = std::string(c->typeName());
            cj["enabled"] = c->enabled();
            // The values its type declared; others show type and enabled flag only.
            const Component& component = *c;
            // typeid on a reference to a polymorphic object gives its dynamic type, so the lookup
            // uses the real component class. cj[v.key] creates the entry, and read fills it in
            // place.
            for (const DumpValue& v : engine.declarations().DumpValuesOf(typeid(component)))
                v.read(component, cj[v.key]);
            components.push_back(std::move(cj));
        }
        entry["components"] = std::move(components);
        objects.push_back(std::move(entry));
        for (const auto& child : o.children())
            if (!child->IsDestroyed()) visit(*child);
    };
    for (const auto& root : engine.roots())
        if (!root->IsDestroyed()) visit(*root);
    Json out = Json::object();
    out["scene"] = engine.activeScene();
    out["objects"] = std::move(objects);
    return out;
}

}  // namespace farm
