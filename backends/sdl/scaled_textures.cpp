#include "backends/sdl/scaled_textures.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "backends/sdl/texture_format.h"

namespace farm {

namespace {

/// x / 255 for x up to 255 * 255, without a division.
constexpr int Div255(int x) {
    return (x * 0x8081) >> 23;
}

/// min(255, c * 255 / a) by [a][c]: undoing premultiplied alpha without a division per channel.
const std::array<Uint8, 256 * 256>& Unpremultiplied() {
    static const auto table = [] {
        std::array<Uint8, 256 * 256> t{};
        for (int a = 1; a < 256; ++a)
            for (int c = 0; c < 256; ++c)
                t[a * 256 + c] = static_cast<Uint8>(std::min(255, c * 255 / a));
        return t;
    }();
    return table;
}

/// The layout the resizing works in: bytes B, G, R, A whatever the byte order, so that alpha
/// is the fourth byte. On little-endian machines it is the art's own ARGB8888.
constexpr Uint32 kWorkFormat = SDL_PIXELFORMAT_BGRA32;

/// Stretches `picture` over `out` (kWorkFormat) with alpha premultiplied, so that transparent
/// pixels do not bleed dark edges; an opaque picture in the work layout is read as it is.
/// `nearest` picks each pixel's nearest, as it is, exactly as SDL's own stretch of a texture
/// with nearest scaling does.
bool ResizeInto(const SDL_Surface* picture, SDL_Surface& out, bool opaque, bool nearest) {
    auto* source = const_cast<SDL_Surface*>(picture);
    auto stretch = [&](SDL_Surface* from) {
        return (nearest ? SDL_SoftStretch(from, nullptr, &out, nullptr)
                        : SDL_SoftStretchLinear(from, nullptr, &out, nullptr)) == 0;
    };
    if ((opaque || nearest) && picture->format->format == kWorkFormat) return stretch(source);
    SurfacePtr src(SDL_ConvertSurfaceFormat(source, kWorkFormat, 0));
    if (!src) return false;
    if (opaque || nearest) return stretch(src.get());
    auto each = [](SDL_Surface& s, auto f) {
        for (int y = 0; y < s.h; ++y) {
            auto* row = static_cast<Uint8*>(s.pixels) + y * s.pitch;
            for (int x = 0; x < s.w; ++x) f(row + x * 4);
        }
    };
    each(*src, [](Uint8* p) {
        if (p[3] == 255) return;
        for (int i = 0; i < 3; ++i) p[i] = static_cast<Uint8>(Div255(p[i] * p[3]));
    });
    if (SDL_SoftStretchLinear(src.get(), nullptr, &out, nullptr) != 0) return false;
    const Uint8* undo = Unpremultiplied().data();
    each(out, [undo](Uint8* p) {
        if (p[3] == 0 || p[3] == 255) return;
        const Uint8* row = undo + p[3] * 256;
        for (int i = 0; i < 3; ++i) p[i] = row[p[i]];
    });
    return true;
}

void Mirror(SDL_Surface& s, bool x, bool y) {
    auto* px = static_cast<Uint32*>(s.pixels);
    int stride = s.pitch / 4;
    if (x)
        for (int row = 0; row < s.h; ++row)
            std::reverse(px + row * stride, px + row * stride + s.w);
    if (y)
        for (int row = 0; row < s.h / 2; ++row)
            std::swap_ranges(px + row * stride, px + row * stride + s.w,
                             px + (s.h - 1 - row) * stride);
}

}  // namespace

ScaledTextures::ScaledTextures(SDL_Renderer* renderer, const TextureStore& store, size_t capacity,
                               int64_t maxKeptPixels)
    : renderer_(renderer),
      store_(store),
      capacity_(capacity ? capacity : 1),
      maxKeptPixels_(maxKeptPixels) {
    free_.resize(capacity_);
    index_.reserve(capacity_);
    spareNodes_.reserve(capacity_);
    for (size_t i = 0; i < capacity_; ++i) {
        auto [at, added] = index_.emplace(i, free_.end());
        spareNodes_.push_back(index_.extract(at));
    }
}

void ScaledTextures::DropOldest() {
    Entry& oldest = entries_.back();
    spareNodes_.push_back(index_.extract(oldest.key));
    oldest.texture.reset();
    keptPixels_ -= oldest.pixels;
    free_.splice(free_.begin(), entries_, std::prev(entries_.end()));
}

uint64_t ScaledTextures::Key(const Variant& v, int tenths) {
    // [id + 1: 17 bits][angle: 12][width: 16][height: 16][mirrors: 2]; the id is one up, so that
    // no real key is 0 (an empty slot of the ring).
    return (static_cast<uint64_t>(v.id + 1) << 46) | (static_cast<uint64_t>(tenths) << 34) |
           (static_cast<uint64_t>(v.width) << 18) | (static_cast<uint64_t>(v.height) << 2) |
           (v.mirrorX ? 2u : 0u) | (v.mirrorY ? 1u : 0u);
}

SDL_Texture* ScaledTextures::Get(const Variant& v, uint64_t* serial) {
    if (serial) *serial = 0;
    if (v.width <= 0 || v.height <= 0 || v.width >= (1 << 16) || v.height >= (1 << 16) ||
        v.id < 0 || v.id >= (1 << 17) - 1)
        return nullptr;
    const SDL_Surface* picture = store_.Picture(v.id);
    if (!picture) return nullptr;
    int64_t pixels = static_cast<int64_t>(v.width) * v.height;
    int tenths = static_cast<int>(std::lround(v.angle * 10)) % 3600;
    if (tenths < 0) tenths += 3600;
    if (Nearest(v, store_.Opaque(v.id)) &&
        (pixels > kMaxNearestPixels || tenths != 0 || v.mirrorX || v.mirrorY))
        return nullptr;
    if (tenths == 0 && picture->w == v.width && picture->h == v.height && !v.mirrorX && !v.mirrorY)
        return store_.Get(v.id);
    uint64_t key = Key(v, tenths);
    if (auto it = index_.find(key); it != index_.end()) {
        it->second->used = frame_;
        entries_.splice(entries_.begin(), entries_, it->second);
        if (serial) *serial = it->second->serial;
        return it->second->texture.get();
    }
    if (!SeenBefore(key, tenths != 0)) return nullptr;
    TexturePtr texture = Make(v);
    if (!texture) return nullptr;
    // A turned copy is the size of its turned bounds.
    int tw = 0, th = 0;
    SDL_QueryTexture(texture.get(), nullptr, nullptr, &tw, &th);
    const int64_t madePixels = static_cast<int64_t>(tw) * th;
    // A copy asked for in this frame may already be in a drawing call: it stays, and then the
    // new one is not kept.
    while (!entries_.empty() && (free_.empty() || keptPixels_ + madePixels > maxKeptPixels_)) {
        if (entries_.back().used == frame_) return nullptr;
        DropOldest();
    }
    entries_.splice(entries_.begin(), free_, free_.begin());
    Entry& e = entries_.front();
    e = {key, std::move(texture), ++made_, madePixels, frame_};
    keptPixels_ += madePixels;
    Index::node_type node = std::move(spareNodes_.back());
    spareNodes_.pop_back();
    node.key() = key;
    node.mapped() = entries_.begin();
    index_.insert(std::move(node));
    if (serial) *serial = made_;
    return e.texture.get();
}

bool ScaledTextures::Nearest(const Variant& v, bool opaque) {
    return static_cast<int64_t>(v.width) * v.height > (opaque ? kMaxOpaquePixels : kMaxPixels);
}

void ScaledTextures::NextFrame() {
    ++frame_;
    // Most recently used first: the idle ones are a tail.
    while (!entries_.empty() && entries_.back().used + kIdleFrames < frame_) DropOldest();
}

bool ScaledTextures::SeenBefore(uint64_t key, bool turned) {
    // A sprite that keeps turning comes back to an angle now and then, and a copy made then is
    // hardly ever drawn again; one turned and standing still asks for the same frame after frame.
    for (Recent& r : recent_)
        if (r.key == key) {
            if (!turned || r.frame + 1 >= frame_) return true;
            r.frame = frame_;
            return false;
        }
    recent_[nextRecent_] = {key, frame_};
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return false;
}

TexturePtr ScaledTextures::Make(const Variant& v) const {
    const SDL_Surface* picture = store_.Picture(v.id);
    const bool opaque = store_.Opaque(v.id);
    const bool nearest = Nearest(v, opaque);
    TexturePtr upright = ResizeInPlace(picture, v, opaque, nearest);
    if (!upright) {
        SurfacePtr resized(SDL_CreateRGBSurfaceWithFormat(0, v.width, v.height, 32, kWorkFormat));
        if (!resized || !ResizeInto(picture, *resized, opaque, nearest)) return nullptr;
        Mirror(*resized, v.mirrorX, v.mirrorY);
        // Stretching opaque pixels gives opaque pixels: no need to look.
        upright = MakeTexture(renderer_, *resized, opaque);
    }
    if (!upright || std::fabs(v.angle) < 0.05f) return upright;
    return Turn(upright.get(), v);
}

TexturePtr ScaledTextures::ResizeInPlace(const SDL_Surface* picture, const Variant& v, bool opaque,
                                         bool nearest) const {
    // The texture's own pixels in the work layout (XRGB is ARGB with alpha left alone).
    if (kWorkFormat != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    TexturePtr texture(SDL_CreateTexture(renderer_,
                                         opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_STREAMING, v.width, v.height));
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture.get(), nullptr, &pixels, &pitch) != 0) return nullptr;
    SurfacePtr view(
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, v.width, v.height, 32, pitch, kWorkFormat));
    bool ok = view && ResizeInto(picture, *view, opaque, nearest);
    if (ok) Mirror(*view, v.mirrorX, v.mirrorY);
    SDL_UnlockTexture(texture.get());
    if (!ok) return nullptr;
    SDL_SetTextureBlendMode(texture.get(), opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return texture;
}

TexturePtr ScaledTextures::Turn(SDL_Texture* upright, const Variant& v) const {
    float rad = v.angle * 3.14159265f / 180.0f;
    float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    int w = static_cast<int>(std::ceil(v.width * c + v.height * s));
    int h = static_cast<int>(std::ceil(v.width * s + v.height * c));
    TexturePtr turned(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
    if (!turned) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, turned.get()) != 0) return nullptr;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // Copied, not blended: the turned pixels keep their own alpha on the transparent ground.
    SDL_SetTextureBlendMode(upright, SDL_BLENDMODE_NONE);
    SDL_FRect dst{(w - v.width) / 2.0f, (h - v.height) / 2.0f, static_cast<float>(v.width),
                  static_cast<float>(v.height)};
    SDL_RenderCopyExF(renderer_, upright, nullptr, &dst, v.angle, nullptr, SDL_FLIP_NONE);
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetTextureBlendMode(turned.get(), SDL_BLENDMODE_BLEND);
    return turned;
}

}  // namespace farm
