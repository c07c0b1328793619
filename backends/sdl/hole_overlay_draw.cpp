// The hole overlay's shader: the image's colour over its rectangle except for a soft-edged
// circle; plain bands of colour around a mask picture of the hole, kept while its size holds.
#include <algorithm>
#include <cmath>
#include <vector>

#include "backends/sdl/sdl_renderer.h"

namespace farm {

namespace {

// ScreenOp::source of the mask picture, apart from the store's, the resized copies and texts.
constexpr uint64_t kHoleMaskSource = 1ull << 61;

}  // namespace

SDL_Texture* SdlRenderer::HoleMaskTexture(const HoleMask& hole, int squareSide) {
    HoleMaskPicture& m = holeMask_;
    if (m.texture && m.radius == hole.radius && m.softness == hole.softness &&
        m.squareSide == squareSide)
        return m.texture.get();
    const int n = HoleOverlayLayout::MaskSide(squareSide);
    TexturePtr texture(
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, n, n));
    if (!texture) {
        log_.Warning(std::string("SdlRenderer: no texture for the hole overlay's mask: ") +
                     SDL_GetError());
        m = {};
        return nullptr;
    }
    // White with the coverage as alpha: the copy's tint gives the overlay's colour.
    std::vector<uint8_t> pixels(static_cast<size_t>(n) * static_cast<size_t>(n) * 4, 255);
    FillHoleMask(hole, squareSide, n, pixels.data(), n * 4, 4, 3);
    SDL_UpdateTexture(texture.get(), nullptr, pixels.data(), n * 4);
    SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
    m.texture = std::move(texture);
    m.radius = hole.radius;
    m.softness = hole.softness;
    m.squareSide = squareSide;
    ++m.serial;
    return m.texture.get();
}

void SdlRenderer::DrawHoleOverlay(const UiDrawItem& item) {
    if (!item.material || item.color.a <= 0) return;
    // The overlay is an upright rectangle over the screen; a turned one covers its bounds.
    float x0 = item.corners[0].x, x1 = x0, y0 = item.corners[0].y, y1 = y0;
    for (const Vec2& c : item.corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    const PixelRect cover{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)),
                          static_cast<int>(std::lround(x1) - std::lround(x0)),
                          static_cast<int>(std::lround(y1) - std::lround(y0))};
    const HoleMask hole = HoleMask::Of(*item.material);
    const HoleOverlayLayout layout = HoleOverlayLayout::Of(hole, cover);
    const SDL_Color colour = ToSdl(item.color);
    // UI pixels (origin bottom left) to SDL's (origin top left).
    auto flip = [this](const PixelRect& r) {
        return SDL_FRect{static_cast<float>(r.x), static_cast<float>(outputHeight_ - r.y - r.h),
                         static_cast<float>(r.w), static_cast<float>(r.h)};
    };
    for (int i = 0; i < layout.bandCount; ++i) {
        ScreenOp op;
        op.kind = ScreenOp::Kind::Fill;
        op.colour = colour;
        op.dst = flip(layout.bands[static_cast<size_t>(i)]);
        Emit(op);
    }
    if (layout.shown.empty()) return;
    SDL_Texture* mask = HoleMaskTexture(hole, layout.square.w);
    if (!mask) return;
    // The shown part of the square in the mask's pixels (rows from the top).
    const float k = static_cast<float>(HoleOverlayLayout::MaskSide(layout.square.w)) /
                    static_cast<float>(layout.square.w);
    const PixelRect& s = layout.shown;
    const int left = s.x - layout.square.x;
    const int top = layout.square.y + layout.square.h - (s.y + s.h);
    ScreenOp op;
    op.kind = ScreenOp::Kind::Copy;
    op.texture = mask;
    op.source = kHoleMaskSource | holeMask_.serial;
    op.colour = colour;
    op.partial = true;
    op.src = {static_cast<int>(std::floor(left * k)), static_cast<int>(std::floor(top * k)),
              std::max(1, static_cast<int>(std::lround(s.w * k))),
              std::max(1, static_cast<int>(std::lround(s.h * k)))};
    op.dst = flip(s);
    Emit(op);
}

}  // namespace farm
