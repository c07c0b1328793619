#pragma once
// A frame as the SDL calls that draw it, so that two frames can be compared: where the calls of
// this frame equal last frame's, the pixels on screen are already right. The renderer redraws
// only the rectangles where they differ (see Damage), and nothing at all for an equal frame.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <vector>

namespace farm {

struct ScreenOp {
    enum class Kind : uint8_t {
        Fill,      ///< `dst` in `colour`
        Copy,      ///< `texture` (its `src` part when `partial`) into `dst`, tinted `colour`
        CopyEx,    ///< the same, turned by `angle` about `centre` and mirrored by `flip`
        Geometry,  ///< triangles of `vertices`, `texture` optional
    };
    Kind kind = Kind::Fill;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    bool partial = false;
    SDL_Texture* texture = nullptr;
    /// What the texture shows, for comparing: a texture made after another was freed may get its
    /// address.
    uint64_t source = 0;
    SDL_Color colour{255, 255, 255, 255};
    SDL_Rect src{};
    SDL_FRect dst{};
    double angle = 0;
    SDL_FPoint centre{};
    uint8_t vertexCount = 0, indexCount = 0;
    std::array<SDL_Vertex, 7> vertices{};
    std::array<int, 15> indices{};
    SDL_Rect bounds{};  ///< every pixel it may touch (see Bound)

    /// Sets `bounds` from the geometry, with a pixel of margin for the renderer's rounding.
    void Bound();
    bool operator==(const ScreenOp& o) const;
    bool operator!=(const ScreenOp& o) const { return !(*this == o); }
};

/// ScreenOp::source of a texture of the store by its id, of a resized copy and of a rendered
/// text by their serials.
inline uint64_t StoreSource(int id) {
    return static_cast<uint64_t>(id) + 1;
}
constexpr uint64_t kScaledSource = 1ull << 63, kTextSource = 1ull << 62;

void Execute(SDL_Renderer* renderer, const ScreenOp& op);

/// The parts of the screen to redraw, as a few rectangles: overlapping ones are merged and,
/// when there are too many, the two whose union grows least. When they cover most of the screen
/// it is cheaper to redraw it whole.
class Damage {
  public:
    static constexpr size_t kMaxRects = 8;

    void Reset(int width, int height);
    void Add(const SDL_Rect& r);
    void AddAll();
    /// Grows the rectangles that cut a stretched copy of `ops` to a sliver thinner than one of
    /// its source pixels: SDL's software renderer rounds such a clipped copy to no source pixel
    /// at all and draws nothing there, leaving a stale strip.
    void CoverStretches(const std::vector<ScreenOp>& ops);
    /// Turns most of the screen into all of it; call once every rectangle is in.
    void Settle();
    bool empty() const { return count_ == 0 && !all_; }
    bool all() const { return all_; }
    const SDL_Rect* rects() const { return rects_.data(); }
    size_t count() const { return count_; }
    /// Pixels to redraw.
    int64_t area() const;

  private:
    void Merge(size_t into, size_t from);
    int width_ = 0, height_ = 0;
    bool all_ = false;
    std::array<SDL_Rect, kMaxRects + 1> rects_{};
    size_t count_ = 0;
};

/// Every pixel of `r` lies in one of `covers` (the first `count`). Gives up, answering false,
/// after a bounded amount of splitting: a wrong "no" only costs drawing.
bool CoveredBy(const SDL_Rect& r, const SDL_Rect* covers, size_t count);

/// Adds to `damage` the bounds of every call of `before` or `after` that the other has not in
/// the same order: outside them both frames draw the same calls over each pixel. Shifts of a
/// few calls (one added or gone) are followed; anything else damages both sides.
void Compare(const std::vector<ScreenOp>& before, const std::vector<ScreenOp>& after,
             Damage& damage);

}  // namespace farm
