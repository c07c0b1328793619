#include "engine/draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/ui_walk.h"

namespace farm {

namespace {

void BuildSprites(Engine& engine, DrawLists& out) {
    auto& renderers = out.scratch.renderers;
    auto& keys = out.scratch.keys;
    keys.clear();
    out.sprites.clear();
    // The enabled renderers as the engine keeps them, in last frame's drawing order while nobody
    // was enabled or disabled since: a still scene is found sorted and needs no sort.
    const uint64_t changes = engine.EnabledChanges<SpriteRenderer>();
    if (changes != out.scratch.listChanges) {
        const auto& enabled = engine.Enabled<SpriteRenderer>();
        renderers.assign(enabled.begin(), enabled.end());
        out.scratch.listChanges = changes;
    }
    const SortingLayers& layers = engine.Get<SortingLayers>();
    auto& items = out.scratch.items;
    items.clear();
    // Neighbours mostly share a sorting layer: its index is looked up again only when the name
    // changes.
    const std::string* lastName = nullptr;
    int lastLayer = 0;
    // One pass over renderers and objects spread over the heap: the time goes in waiting for
    // memory, so the next ones are asked for ahead.
    constexpr size_t kAhead = 8;
    const size_t n = renderers.size();
    for (size_t i = 0; i < n; ++i) {
        if (i + 2 * kAhead < n) __builtin_prefetch(renderers[i + 2 * kAhead]);
        if (i + kAhead < n) renderers[i + kAhead]->gameObject().PrefetchPose();
        const SpriteRenderer& r = *renderers[i];
        if (!r.sprite) continue;
        if (!lastName || *lastName != r.sortingLayer) {
            lastName = &r.sortingLayer;
            lastLayer = layers.IndexOf(r.sortingLayer);
        }
        const GameObject& o = r.gameObject();
        keys.push_back(
            {lastLayer, r.sortingOrder, engine.SceneIndex(o), static_cast<int>(items.size())});
        const GameObject::WorldPose& pose = o.world();
        Vec2 base = r.drawSize.x > 0 && r.drawSize.y > 0 ? r.drawSize : r.sprite->worldSize();
        SpriteDrawItem& item = items.emplace_back();
        item.renderer = &r;
        item.sprite = r.sprite.get();
        item.position = pose.position;
        item.rotationZ = pose.eulerZ;
        item.size = {base.x * pose.scale.x, base.y * pose.scale.y};
        item.pivot = r.sprite->pivot;
        item.color = r.color;
        item.flipX = r.flipX;
        item.flipY = r.flipY;
    }
    // The scene index makes every key unique: the order is the same whatever order they came in.
    auto before = [](const auto& a, const auto& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.scene < b.scene;
    };
    if (std::is_sorted(keys.begin(), keys.end(), before)) {
        std::swap(out.sprites, items);
        return;
    }
    std::sort(keys.begin(), keys.end(), before);
    for (const auto& key : keys) out.sprites.push_back(items[static_cast<size_t>(key.index)]);
}

Color Tint(Color c, Color t) {
    return {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a};
}

void AddUiItem(const UiVisit& v, DrawLists& out) {
    UiDrawItem item;
    if (const auto* image = dynamic_cast<const Image*>(v.graphic)) {
        item.kind = UiDrawItem::Kind::Image;
        item.image = image;
        item.fill = image->type == Image::Type::Filled ? Clamp01(image->fillAmount) : 1.0f;
        if (std::isnan(item.fill)) item.fill = 0;
        item.fillMethod = image->fillMethod;
    } else if (const auto* text = dynamic_cast<const Text*>(v.graphic)) {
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
    if (const Button* button = v.graphic->GetComponent<Button>();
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
    // Kept in drawing order for the next frame's check.
    std::vector<SpriteRenderer*>& renderers = out.scratch.renderers;
    if (out.scratch.order.size() < renderers.size()) out.scratch.order.resize(renderers.size());
    size_t n = 0;
    for (const SpriteDrawItem& item : out.sprites)
        out.scratch.order[n++] = const_cast<SpriteRenderer*>(item.renderer);
    if (n == renderers.size()) std::copy_n(out.scratch.order.begin(), n, renderers.begin());
}

}  // namespace farm
