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

/// Alpha is the fourth byte of these layouts; the colour bytes are treated alike.
bool AlphaLast(Uint32 format) {
    return format == SDL_PIXELFORMAT_RGBA32 || format == SDL_PIXELFORMAT_BGRA32;
}

/// Resizes with alpha premultiplied, so that transparent pixels do not bleed dark edges; an
/// opaque picture is stretched as it is. The result keeps the picture's layout when alpha is
/// its fourth byte (the art's ARGB), so that no conversion follows.
SurfacePtr Resize(const SDL_Surface* picture, int w, int h, bool opaque) {
    auto* source = const_cast<SDL_Surface*>(picture);
    const Uint32 format = AlphaLast(picture->format->format)
                              ? picture->format->format
                              : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    if (!out) return nullptr;
    if (opaque && format == picture->format->format)
        return SDL_SoftStretchLinear(source, nullptr, out.get(), nullptr) == 0 ? std::move(out)
                                                                               : nullptr;
    SurfacePtr src(SDL_ConvertSurfaceFormat(source, format, 0));
    if (!src) return nullptr;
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
    if (SDL_SoftStretchLinear(src.get(), nullptr, out.get(), nullptr) != 0) return nullptr;
    const Uint8* undo = Unpremultiplied().data();
    each(*out, [undo](Uint8* p) {
        if (p[3] == 0 || p[3] == 255) return;
        const Uint8* row = undo + p[3] * 256;
        for (int i = 0; i < 3; ++i) p[i] = row[p[i]];
    });
    return out;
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
    if (pixels > (store_.Opaque(v.id) ? kMaxOpaquePixels : kMaxPixels)) return nullptr;
    int tenths = static_cast<int>(std::lround(v.angle * 10)) % 3600;
    if (tenths < 0) tenths += 3600;
    if (tenths == 0 && picture->w == v.width && picture->h == v.height && !v.mirrorX && !v.mirrorY)
        return store_.Get(v.id);
    uint64_t key = Key(v, tenths);
    if (auto it = index_.find(key); it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        if (serial) *serial = it->second->serial;
        return it->second->texture.get();
    }
    if (!SeenBefore(key)) return nullptr;
    TexturePtr texture = Make(v);
    if (!texture) return nullptr;
    if (entries_.size() >= capacity_) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    entries_.push_front({key, std::move(texture), ++made_});
    index_.emplace(key, entries_.begin());
    if (serial) *serial = made_;
    return entries_.front().texture.get();
}

bool ScaledTextures::SeenBefore(uint64_t key) {
    for (uint64_t k : recent_)
        if (k == key) return true;
    recent_[nextRecent_] = key;
    nextRecent_ = (nextRecent_ + 1) % recent_.size();
    return false;
}

TexturePtr ScaledTextures::Make(const Variant& v) const {
    const bool opaque = store_.Opaque(v.id);
    SurfacePtr resized = Resize(store_.Picture(v.id), v.width, v.height, opaque);
    if (!resized) return nullptr;
    Mirror(*resized, v.mirrorX, v.mirrorY);
    // Stretching opaque pixels gives opaque pixels: no need to look.
    TexturePtr upright =
        opaque ? MakeTexture(renderer_, *resized, true) : MakeTexture(renderer_, *resized);
    if (!upright || std::fabs(v.angle) < 0.05f) return upright;
    return Turn(upright.get(), v);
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
