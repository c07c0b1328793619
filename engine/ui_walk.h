#pragma once
// The UI in drawing order: root canvases by sorting order, each one's graphics depth first in
// hierarchy order (later ones on top), inactive objects and disabled graphics left out, with what
// the canvas groups above say. The draw lists and the pointer raycasts both walk the UI this way.
#include <vector>

#include "engine/ui_frame.h"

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

template <class Visit>
void WalkUiNode(const GameObject& o, const UiFrame& parentFrame, UiVisit state, bool canvasRoot,
                Visit& visit) {
    if (!o.activeInHierarchy()) return;
    const RectTransform* rt = canvasRoot ? nullptr : o.GetComponent<RectTransform>();
    UiFrame frame = rt ? ChildFrame(*rt, parentFrame) : parentFrame;
    if (const CanvasGroup* g = o.GetComponent<CanvasGroup>(); g && g->enabled()) {
        state.alpha *= g->alpha;
        state.interactable = state.interactable && g->interactable;
        state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
    }
    // A graphic needs a rectangle of its own; the canvas object's is the screen.
    if (rt || canvasRoot) {
        state.frame = &frame;
        for (const auto& c : o.components()) {
            const auto* graphic = dynamic_cast<const Graphic*>(c.get());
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
