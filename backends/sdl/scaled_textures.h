#pragma once
// For the software renderer: it blends an unscaled, unturned copy several times faster than a
// scaled or turned one, so textures drawn at another size or angle are kept resized, mirrored and
// turned as they are drawn. A variant is made only when it is asked for again (a turned one in the
// next frame), so that a sprite whose size or angle animates does not make a texture every frame;
// least recently used go first, and copies not drawn for a while go by themselves.
#include <array>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "backends/sdl/texture_store.h"

namespace farm {

struct Variant {
    int id = -1;
    int width = 0, height = 0;  ///< the drawn size before turning
    bool mirrorX = false, mirrorY = false;
    float angle = 0;  ///< degrees clockwise on screen, about the centre
};

class ScaledTextures {
  public:
    /// Larger results are not kept: the renderer scales those itself. Opaque pictures (the
    /// ground) may be larger: their unscaled copy is a plain memory copy.
    static constexpr int kMaxPixels = 512 * 512;
    static constexpr int kMaxOpaquePixels = 2048 * 2048;
    /// An upright, unmirrored copy larger than those (the ground, fences and houses in a window
    /// over 2048 pixels) is kept too, stretched to the nearest pixel as SDL itself draws it;
    /// otherwise SDL stretches all of it into a picture of that size every frame that draws
    /// any part of it. Beyond this, not.
    static constexpr int kMaxNearestPixels = 4096 * 4096;
    /// All kept copies together hold at most this many pixels (80 MB), least recently used going
    /// first: a sprite whose size animates leaves a trail of copies, and counted by entries alone
    /// they grew play at 2560x1440 past 200 MB in a few minutes. A screen's copies must fit (at
    /// 2560x1440 twelve million pixels did not, and copies were made again every frame); a copy
    /// larger than this alone is still kept.
    static constexpr int64_t kMaxKeptPixels = 20 * 1024 * 1024;
    /// A copy not asked for in this many frames (about ten seconds) is let go: a panel closed,
    /// a size that an animation left behind, a window made smaller.
    static constexpr uint64_t kIdleFrames = 600;
    /// The copy of `v` is stretched to the nearest pixel (too large to be kept smooth).
    static bool Nearest(const Variant& v, bool opaque);

    /// The entries and their index nodes are made here and used again: a copy made while
    /// drawing touches no heap of ours.
    ScaledTextures(SDL_Renderer* renderer, const TextureStore& store, size_t capacity = 512,
                   int64_t maxKeptPixels = kMaxKeptPixels);
    ScaledTextures(const ScaledTextures&) = delete;
    ScaledTextures& operator=(const ScaledTextures&) = delete;

    /// The variant's texture (a turned one is the size of the turned rectangle's bounds, centred
    /// where the rectangle's centre goes); nullptr when the caller should draw the original
    /// (first request, too large, no picture kept).
    /// `serial`, when given, is set to a number no other texture made here has had (0 for the
    /// original).
    SDL_Texture* Get(const Variant& v, uint64_t* serial = nullptr);

    /// Starts the next frame: copies idle for kIdleFrames are freed.
    void NextFrame();

    size_t size() const { return entries_.size(); }
    /// Pixels of every copy kept now.
    int64_t keptPixels() const { return keptPixels_; }
    uint64_t made() const { return made_; }

  private:
    struct Entry {
        uint64_t key;
        TexturePtr texture;
        uint64_t serial;
        int64_t pixels;
        uint64_t used;  ///< the frame it was last asked for
    };
    struct Recent {
        uint64_t key;
        uint64_t frame;
    };
    using Lru = std::list<Entry>;
    using Index = std::unordered_map<uint64_t, Lru::iterator>;
    static uint64_t Key(const Variant& v, int tenthsOfDegree);
    /// True when `key` was asked for recently (a turned one: in this frame or the last);
    /// remembers it otherwise.
    bool SeenBefore(uint64_t key, bool turned);
    /// Forgets the least recently used entry; its index node is kept for the next.
    void DropOldest();
    TexturePtr Make(const Variant& v) const;
    /// The upright copy stretched straight into a streaming texture's own pixels, with no
    /// picture in between; nullptr when no such texture can be made and locked.
    TexturePtr ResizeInPlace(const SDL_Surface* picture, const Variant& v, bool opaque,
                             bool nearest) const;
    TexturePtr Turn(SDL_Texture* upright, const Variant& v) const;

    SDL_Renderer* renderer_;
    const TextureStore& store_;
    size_t capacity_;
    int64_t maxKeptPixels_;
    int64_t keptPixels_ = 0;
    Lru entries_;  // most recently used first
    Lru free_;     // entries not in use
    Index index_;
    std::vector<Index::node_type> spareNodes_;  // index nodes not in use
    std::array<Recent, 64> recent_{};           // keys asked for once, in a ring
    size_t nextRecent_ = 0;
    uint64_t made_ = 0;
    uint64_t frame_ = 1;
};

}  // namespace farm
