#include "ui/floating_fade_spawner.h"

#include <algorithm>

#include "ui/clone_refs.h"

namespace farm {

FloatingFadeSpawner::FloatingFadeSpawner(const FloatingFadeSpawner& o)
    : Component(o),
      prefab(o.prefab),
      spawnPoint(o.spawnPoint),
      parent(o.parent),
      moveDistance(o.moveDistance),
      duration(o.duration) {}

void FloatingFadeSpawner::RemapReferences(
    const std::function<GameObject*(const GameObject*)>& map) {
    RemapRef(prefab, map);
    RemapRef(spawnPoint, map);
    RemapRef(parent, map);
}

void FloatingFadeSpawner::OnDisable() {
    // Their routines stop with this component: a text left in flight would stay on screen.
    for (Ref<GameObject>& clone : _inFlight)
        if (GameObject* o = clone.get()) engine().Destroy(o);
    _inFlight.clear();
}

int FloatingFadeSpawner::ActiveCount() const {
    return static_cast<int>(std::count_if(_inFlight.begin(), _inFlight.end(),
                                          [](const Ref<GameObject>& r) { return bool(r); }));
}

void FloatingFadeSpawner::Spawn(std::string message) {
    GameObject* templateObject = prefab.get();
    if (!templateObject) {
        engine().log().Warning("Prefab не назначен.");
        return;
    }
    const GameObject* at = spawnPoint.get() ? spawnPoint.get() : &gameObject();
    const Vec3 position = at->position();
    GameObject& clone = engine().Instantiate(*templateObject, parent.get());
    clone.SetPosition(position);
    clone.SetRotation(Quat{});
    if (!clone.activeSelf()) clone.SetActive(true);
    if (Text* label = clone.GetComponentInChildren<Text>(true)) label->text = std::move(message);

    std::erase_if(_inFlight, [](const Ref<GameObject>& r) { return !r; });
    _inFlight.emplace_back(&clone);
    if (StartRoutine(FadeRoutine(Ref<GameObject>(&clone))) == 0) engine().Destroy(&clone);
}

Routine FloatingFadeSpawner::FadeRoutine(Ref<GameObject> clone) {
    std::vector<Graphic*> found;
    {
        std::vector<Image*> images;
        std::vector<Text*> texts;
        if (GameObject* o = clone.get()) {
            o->GetComponentsInChildren(images, true);
            o->GetComponentsInChildren(texts, true);
        }
        found.insert(found.end(), images.begin(), images.end());
        found.insert(found.end(), texts.begin(), texts.end());
    }
    std::vector<Ref<Graphic>> graphics(found.begin(), found.end());

    GameObject* o = clone.get();
    if (!o) co_return;
    RectTransform* rt = o->GetComponent<RectTransform>();
    const bool ui = rt != nullptr;
    const Vec3 start = ui ? Vec3(rt->anchoredPosition) : o->position();
    const Vec3 end = start - Vec3(0, moveDistance, 0);

    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += engine().time().deltaTime;
        const float t = duration > 0 ? Clamp01(elapsed / duration) : 1;
        o = clone.get();
        if (!o) co_return;
        const Vec3 at = start + (end - start) * t;
        if (ui) {
            if (RectTransform* r = o->GetComponent<RectTransform>()) r->anchoredPosition = at.xy();
        } else {
            o->SetPosition(at);
        }
        for (const Ref<Graphic>& g : graphics)
            if (Graphic* graphic = g.get()) graphic->color.a = 1 - t;
        co_await NextFrame{};
    }
    if ((o = clone.get())) engine().Destroy(o);
}

}  // namespace farm
