/*
 * Shows messages on clones of a prefab that move and fade out, reusing clones that have finished.
 * Spawn takes an idle clone or makes one, sets its path and runs the first Step; LateUpdate runs
 * the later ones. A finished clone is switched off but stays in _texts for the next Spawn, until
 * OnDisable destroys them all.
 */
#include "ui/floating_fade_spawner.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/operations.h"

namespace farm {

void FloatingFadeSpawner::Declare(Declaration<FloatingFadeSpawner>& d) {
    d.Operation("Spawn", &FloatingFadeSpawner::Spawn);
}

// A copy takes the settings and leaves _texts empty, so two spawners never move or destroy the
// same clones.
FloatingFadeSpawner::FloatingFadeSpawner(const FloatingFadeSpawner& o)
    : Component(o),
      prefab(o.prefab),
      spawnPoint(o.spawnPoint),
      parent(o.parent),
      moveDistance(o.moveDistance),
      duration(o.duration) {}

void FloatingFadeSpawner::OnDisable() {
    // The fades stop with this component: a text left in flight would stay on screen.
    for (Floating& f : _texts)
        if (GameObject* o = f.object.get()) engine().Destroy(o);
    _texts.clear();
}

int FloatingFadeSpawner::ActiveCount() const {
    return static_cast<int>(std::count_if(_texts.begin(), _texts.end(),
                                          [](const Floating& f) { return f.flying && f.object; }));
}

FloatingFadeSpawner::Floating* FloatingFadeSpawner::Idle(const GameObject* source) {
    // Records whose object was destroyed elsewhere go first, so the record returned has a live
    // object. Erasing moves the others, so a pointer from an earlier call must not be kept.
    std::erase_if(_texts, [](const Floating& f) { return !f.object; });
    for (Floating& f : _texts)
        if (!f.flying && f.source == source && f.under == parent.get()) return &f;
    return nullptr;
}

void FloatingFadeSpawner::Spawn(std::string message) {
    GameObject* templateObject = prefab.get();
    if (!templateObject) {
        engine().log().Warning("Prefab не назначен.");
        return;
    }
    const GameObject* at = spawnPoint.get() ? spawnPoint.get() : &gameObject();
    const Vec3 position = at->position();
    Floating* f = Idle(templateObject);
    if (!f) {
        Floating& made = _texts.emplace_back();
        GameObject& clone = engine().Instantiate(*templateObject, parent.get());
        made.object = Ref<GameObject>(&clone);
        made.source = templateObject;
        made.under = parent.get();
        std::vector<Image*> images;
        std::vector<Text*> texts;
        clone.GetComponentsInChildren(images, true);
        clone.GetComponentsInChildren(texts, true);
        // Gathered once per clone, so that Step can fade them without searching the hierarchy each
        // frame.
        made.graphics.assign(images.begin(), images.end());
        made.graphics.insert(made.graphics.end(), texts.begin(), texts.end());
        f = &made;
    }
    GameObject& clone = *f->object.get();
    RectTransform* rt = clone.GetComponent<RectTransform>();
    // A reused text starts where a fresh clone would: the template's anchoring, then the spawn
    // point.
    if (const RectTransform* from = templateObject->GetComponent<RectTransform>(); rt && from)
        rt->anchoredPosition = from->anchoredPosition;
    clone.SetPosition(position);
    clone.SetRotation(Quat{});
    if (!clone.activeSelf()) clone.SetActive(true);
    if (Text* label = clone.GetComponentInChildren<Text>(true)) label->text = std::move(message);

    f->ui = rt != nullptr;
    // Read back after SetPosition, so the path starts at the spawn point in the space Step writes:
    // anchored for UI, world otherwise. A positive moveDistance lowers y: from 100, a distance of
    // 40 ends at 60.
    f->start = f->ui ? Vec3(rt->anchoredPosition) : clone.position();
    f->end = f->start - Vec3(0, moveDistance, 0);
    f->elapsed = 0;
    f->flying = true;
    f->spawnFrame = engine().time().frameCount;
    Step(*f);  // the first step at once, the next ones from the next frame
}

void FloatingFadeSpawner::LateUpdate() {
    const int64_t frame = engine().time().frameCount;
    // A text spawned earlier in this frame has already had its step and must not advance twice.
    for (Floating& f : _texts)
        if (f.flying && f.spawnFrame != frame) Step(f);
}

void FloatingFadeSpawner::Step(Floating& f) {
    GameObject* o = f.object.get();
    if (!o) {
        f.flying = false;
        return;
    }
    // Tested before time is added, so the end position is reached in one step and the clone is
    // switched off in the next. With a zero duration the first Step ends here, inside Spawn.
    if (f.elapsed >= duration) {
        f.flying = false;
        o->SetActive(false);
        return;
    }
    f.elapsed += engine().time().deltaTime;
    // With a duration of 2, 0.5 elapsed gives t = 0.25: a quarter of the way, at alpha 0.75.
    const float t = duration > 0 ? Clamp01(f.elapsed / duration) : 1;
    const Vec3 at = f.start + (f.end - f.start) * t;
    if (f.ui) {
        if (RectTransform* r = o->GetComponent<RectTransform>()) r->anchoredPosition = at.xy();
    } else {
        o->SetPosition(at);
    }
    // Alpha is set outright, not multiplied, so a reused clone that ended at 0 shows again from
    // its first step.
    for (const Ref<Graphic>& g : f.graphics)
        if (Graphic* graphic = g.get()) graphic->color.a = 1 - t;
}

}  // namespace farm
