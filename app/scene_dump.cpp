#include "app/scene_dump.h"

#include <functional>

#include "platform/engine.h"
#include "platform/physics2d.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace farm {

namespace {

Json Point(Vec3 v) {
    return Json::array({v.x, v.y, v.z});
}

std::string SpriteName(const SpriteRef& s) {
    return s ? s->name : std::string();
}

// The values of the component kinds a scenario reads; others show type and enabled flag only.
void AddValues(const Component& c, Json& out) {
    if (auto* text = dynamic_cast<const Text*>(&c)) {
        out["text"] = text->text;
    } else if (auto* image = dynamic_cast<const Image*>(&c)) {
        out["sprite"] = SpriteName(image->sprite);
        out["fillAmount"] = image->fillAmount;
    } else if (auto* r = dynamic_cast<const SpriteRenderer*>(&c)) {
        out["sprite"] = SpriteName(r->sprite);
        out["flipX"] = r->flipX;
        out["sortingOrder"] = r->sortingOrder;
    } else if (auto* b = dynamic_cast<const Button*>(&c)) {
        out["interactable"] = b->interactable;
    } else if (auto* rb = dynamic_cast<const Rigidbody2D*>(&c)) {
        Vec2 p = rb->position();
        out["bodyPosition"] = Json::array({p.x, p.y});
    } else if (auto* col = dynamic_cast<const Collider2D*>(&c)) {
        out["isTrigger"] = col->isTrigger;
    }
}

}  // namespace

Json SceneDumpJson(Engine& engine) {
    Json objects = Json::array();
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
            AddValues(*c, cj);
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
