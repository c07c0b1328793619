#include "engine/ui_walk.h"

#include <algorithm>

namespace farm {

void CollectCanvases(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    engine.FindAll(out);
    std::erase_if(
        out, [](const Canvas* c) { return !c->enabled() || !IsRootCanvasObject(c->gameObject()); });
    // Insertion sort: stable without the scratch memory std::stable_sort asks for.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j - 1]->sortingOrder > out[j]->sortingOrder; --j)
            std::swap(out[j - 1], out[j]);
}

}  // namespace farm
