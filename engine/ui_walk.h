#pragma once
// The UI in drawing order: root canvases by sorting order, each one's graphics depth first in
// hierarchy order (later ones on top), inactive objects and disabled graphics left out, with what
// the canvas groups above say. The draw lists and the pointer raycasts both walk the UI this way.
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/ui_frame.h"
#include "platform/engine.h"

namespace farm {

struct UiVisit {
    const Graphic* graphic = nullptr;
    const UiFrame* frame = nullptr;
    const Canvas* canvas = nullptr;
    float alpha = 1;             ///< product of the canvas groups' alphas
    bool interactable = true;    ///< every group above is interactable
    bool blocksRaycasts = true;  ///< every group above blocks raycasts
};

/// Active, enabled root canvases by sorting order (scene order among equals). Keeps capacity.
void CollectCanvases(Engine& engine, std::vector<Canvas*>& out);

namespace detail {

template <class T, class Known>
[[gnu::always_inline]] inline bool KnownType(const std::type_info& type, const Component& c,
                                             const T*& out) {
    if (&type != &typeid(Known)) return false;
    if constexpr (std::is_base_of_v<T, Known>)
        out = static_cast<const Known*>(&c);
    else
        out = nullptr;
    return true;
}

}  // namespace detail

/// `c` as a T, or nullptr. The kinds of component a UI walk meets on every element are told by
/// their exact type at no cost; others (and the same types seen through another copy of their
/// type information) go through dynamic_cast, whose failures cost a name comparison per step.
template <class T>
const T* UiCast(const Component& c) {
    const std::type_info& type = typeid(c);
    const T* out = nullptr;
    if (detail::KnownType<T, RectTransform>(type, c, out) ||
        detail::KnownType<T, Image>(type, c, out) || detail::KnownType<T, Text>(type, c, out) ||
        detail::KnownType<T, Button>(type, c, out) ||
        detail::KnownType<T, CanvasGroup>(type, c, out))
        return out;
    return dynamic_cast<const T*>(&c);
}

/// The object's first component of kind T that is not destroyed, as GetComponent finds it.
template <class T>
const T* FindUiComponent(const GameObject& o) {
    for (const auto& c : o.components())
        if (const T* t = UiCast<T>(*c); t && !c->IsDestroyed()) return t;
    return nullptr;
}

namespace detail {

template <class Visit>
void WalkUiNode(const GameObject& o, const UiFrame& parentFrame, UiVisit state, bool canvasRoot,
                Visit& visit) {
    if (!o.activeInHierarchy()) return;
    const RectTransform* rt = canvasRoot ? nullptr : FindUiComponent<RectTransform>(o);
    UiFrame frame = rt ? ChildFrame(*rt, parentFrame) : parentFrame;
    if (const CanvasGroup* g = FindUiComponent<CanvasGroup>(o); g && g->enabled()) {
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    // A graphic needs a rectangle of its own; the canvas object's is the screen.
    if (rt || canvasRoot) {
        state.frame = &frame;
        for (const auto& c : o.components()) {
            const Graphic* graphic = UiCast<Graphic>(*c);
            if (!graphic || graphic->IsDestroyed() || !graphic->enabled()) continue;
            state.graphic = graphic;
            visit(static_cast<const UiVisit&>(state));
        }
    }
    const auto& children = o.children();
    for (size_t i = 0; i < children.size(); ++i)
        WalkUiNode(*children[i], frame, state, false, visit);
}

}  // namespace detail

/// Calls `visit(const UiVisit&)` for every drawn graphic, back to front. `canvases` is scratch.
template <class Visit>
void WalkUi(Engine& engine, std::vector<Canvas*>& canvases, Visit&& visit) {
    CollectCanvases(engine, canvases);
    const Screen& screen = engine.Get<Screen>();
    for (const Canvas* canvas : canvases) {
        UiVisit state;
        state.canvas = canvas;
        detail::WalkUiNode(canvas->gameObject(), CanvasFrame(canvas, screen), state, true, visit);
    }
}

}  // namespace farm
