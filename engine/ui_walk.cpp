#include "engine/ui_walk.h"
#include "platform/engine.h"

#include <algorithm>

namespace farm {

void CollectCanvases(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : engine.Enabled<Canvas>())
        if (IsRootCanvasObject(c->gameObject())) out.push_back(c);
    // By sorting order, scene order among equals. Insertion sort: few canvases, no scratch.
    auto before = [&engine](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return engine.SceneIndex(a->gameObject()) < engine.SceneIndex(b->gameObject());
    };
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && before(out[j], out[j - 1]); --j) std::swap(out[j - 1], out[j]);
}

}  // namespace farm
