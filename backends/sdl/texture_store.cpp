/*
 * Appends each texture with its picture and opacity; the id is the entry's index, good until
 * Clear.
 */
#include "backends/sdl/texture_store.h"

#include "backends/sdl/texture_format.h"

namespace farm {

int TextureStore::Add(TexturePtr texture, SurfacePtr picture) {
    // Read before picture is moved from; without one, opaque is false.
    bool opaque = picture && IsOpaque(*picture);
    return Add(std::move(texture), std::move(picture), opaque);
}

int TextureStore::Add(TexturePtr texture, SurfacePtr picture, bool opaque) {
    if (!texture) return -1;
    entries_.push_back({std::move(texture), std::move(picture), opaque});
    return static_cast<int>(entries_.size()) - 1;
}

}  // namespace farm
