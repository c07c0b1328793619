#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_walk.h"
#include "platform/engine.h"

namespace farm {

namespace {

struct SortKey {
    int layer, order;
    uint64_t scene;
};

inline bool Before(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.scene < b.scene;
}

void BuildSprites(Engine& engine, DrawLists& out) {
    auto& sources = out.scratch.sources;
    out.sprites.clear();
    // The enabled renderers as the engine keeps them, in last frame's drawing order while nobody
    // was enabled or disabled since: a still scene is found sorted and needs no sort.
    const uint64_t changes = engine.EnabledChanges<SpriteRenderer>();
    if (changes != out.scratch.listChanges) {
        const auto& enabled = engine.Enabled<SpriteRenderer>();
        sources.clear();
        for (const SpriteRenderer* r : enabled) sources.push_back({r, &r->gameObject()});
        out.scratch.listChanges = changes;
    }
    const SortingLayers& layers = engine.Get<SortingLayers>();
    auto& items = out.scratch.items;
    items.clear();
    // Neighbours mostly share a sorting layer: its index is looked up again only when the name
    // changes.
    const std::string* lastName = nullptr;
    int lastLayer = 0;
    SortKey last{};
    bool sorted = true;
    // One pass over renderers and objects spread over the heap: the time goes in waiting for
    // memory, so the next ones are asked for ahead.
    constexpr size_t kAhead = 8;
    const size_t n = sources.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            const auto& ahead = sources[i + kAhead];
            __builtin_prefetch(&ahead.renderer->sprite);
            __builtin_prefetch(&ahead.renderer->drawSize);
            ahead.object->PrefetchPose();
        }
        const SpriteRenderer& r = *sources[i].renderer;
        const Sprite* sprite = r.sprite.get();
        if (!sprite) continue;
        if (!lastName || *lastName != r.sortingLayer) {
            lastName = &r.sortingLayer;
            lastLayer = layers.IndexOf(r.sortingLayer);
        }
        const GameObject& o = *sources[i].object;
        const SortKey key{lastLayer, r.sortingOrder, engine.SceneIndex(o)};
        if (sorted && !items.empty() && !Before(last, key)) sorted = false;
        last = key;
        const GameObject::WorldPose& pose = o.world();
        Vec2 base = r.drawSize.x > 0 && r.drawSize.y > 0 ? r.drawSize : sprite->worldSize();
        SpriteDrawItem& item = items.emplace_back();
        item.renderer = &r;
        item.sprite = sprite;
        item.position = pose.position;
        item.rotationZ = pose.eulerZ;
        item.size = {base.x * pose.scale.x, base.y * pose.scale.y};
        item.pivot = sprite->pivot;
        item.color = r.color;
        item.flipX = r.flipX;
        item.flipY = r.flipY;
    }
    if (sorted) {
        std::swap(out.sprites, items);
        return;
    }
    // Something changed order: the keys again, sorted (the scene index makes every key unique,
    // so the order is the same whatever order they came in), and the sources kept in the new
    // order for the next frame.
    auto& keys = out.scratch.keys;
    keys.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        const SpriteRenderer& r = *items[i].renderer;
        keys.push_back({layers.IndexOf(r.sortingLayer), r.sortingOrder,
                        engine.SceneIndex(r.gameObject()), static_cast<int>(i)});
    }
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        return Before({a.layer, a.order, a.scene}, {b.layer, b.order, b.scene});
    });
    for (const auto& key : keys) out.sprites.push_back(items[static_cast<size_t>(key.index)]);
    if (out.sprites.size() != sources.size()) return;  // some draw nothing: keep the engine's order
    auto& order = out.scratch.order;
    order.clear();
    for (const SpriteDrawItem& item : out.sprites)
        order.push_back({item.renderer, &item.renderer->gameObject()});
    std::swap(sources, order);
}

Color Tint(Color c, Color t) {
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

void AddUiItem(const UiVisit& v, DrawLists& out) {
    UiDrawItem item;
    if (const Image* image = UiCast<Image>(*v.graphic)) {
        item.kind = UiDrawItem::Kind::Image;
        item.image = image;
        item.fill = image->type == Image::Type::Filled ? Clamp01(image->fillAmount) : 1.0f;
        if (std::isnan(item.fill)) item.fill = 0;
        item.fillMethod = image->fillMethod;
    } else if (const Text* text = UiCast<Text>(*v.graphic)) {
        item.kind = UiDrawItem::Kind::Text;
        item.text = text;
    } else {
        return;  // a graphic that only catches pointers
    }
    item.graphic = v.graphic;
    item.material = v.graphic->material.get();
    v.frame->Corners(item.corners);
    const Affine2& m = v.frame->toScreen;
    item.scaleFactor = std::sqrt(m.c * m.c + m.d * m.d);
    item.color = v.graphic->color;
    item.color.a *= v.alpha;
    if (const Button* button = FindUiComponent<Button>(v.graphic->gameObject());
        button && button->enabled() && (!button->interactable || !v.interactable))
        item.color = Tint(item.color, button->disabledTint);
    out.ui.push_back(item);
}

}  // namespace

void BuildDrawLists(Engine& engine, DrawLists& out) {
    out.camera = Camera::Main(engine);
    out.clearColor = out.camera ? out.camera->backgroundColor : Color{0, 0, 0, 1};
    BuildSprites(engine, out);
    out.ui.clear();
    WalkUi(engine, out.scratch.canvases, [&out](const UiVisit& v) { AddUiItem(v, out); });
}

}  // namespace farm
