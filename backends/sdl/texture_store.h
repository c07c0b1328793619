#pragma once
// Textures made for sprites, by the id a Sprite carries, with the pictures they were made from
// (the software renderer resizes from those). Must go before its renderer does.
#include <vector>

#include "backends/sdl/sdl_handles.h"

namespace farm {

class TextureStore {
  public:
    /// Takes the texture and, when given, its picture; returns its id. A null texture gets no
    /// id (-1).
    int Add(TexturePtr texture, SurfacePtr picture = nullptr);
    /// The same for a picture whose opacity the caller has found already.
    int Add(TexturePtr texture, SurfacePtr picture, bool opaque);
    /// nullptr for an unknown id.
    SDL_Texture* Get(int id) const { return Has(id) ? entries_[id].texture.get() : nullptr; }
    /// The picture the texture was made from; nullptr when not kept.
    const SDL_Surface* Picture(int id) const {
        return Has(id) ? entries_[id].picture.get() : nullptr;
    }
    /// Every pixel of the picture is fully opaque: it can be copied without blending.
    bool Opaque(int id) const { return Has(id) && entries_[id].opaque; }
    size_t size() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        TexturePtr texture;
        SurfacePtr picture;
        bool opaque = false;
    };
    bool Has(int id) const { return id >= 0 && static_cast<size_t>(id) < entries_.size(); }
    std::vector<Entry> entries_;
};

}  // namespace farm
