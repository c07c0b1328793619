// Sliced UI images: the sprite's border drawn at its own size, the edges stretched along them and
// the middle both ways, so a rounded frame keeps even corners and rim at any size.
#include <algorithm>
#include <cmath>

#include "backends/sdl/sdl_renderer.h"

namespace farm {

namespace {

// The UI counts a sprite's pixels at this many to a canvas unit.
constexpr float kReferencePixelsPerUnit = 100;

}  // namespace

bool SdlRenderer::DrawSliced(const Sprite& sprite, SDL_Texture* texture, const UiDrawItem& item,
                             const SDL_FRect& bounds) {
    const Sprite::Border& b = sprite.border;
    if (sprite.width <= 0 || sprite.height <= 0 || !(sprite.pixelsPerUnit > 0)) return false;
    int texW = 0, texH = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    if (texW <= 0 || texH <= 0) return false;
    const float w = std::round(bounds.w), h = std::round(bounds.h);
    if (w < 1 || h < 1) return true;
    const float x = std::round(bounds.x), y = std::round(bounds.y);

    // Screen pixels per sprite pixel; a rectangle smaller than its two borders shrinks them.
    float k = kReferencePixelsPerUnit / sprite.pixelsPerUnit * item.scaleFactor;
    if (b.left + b.right > 0) k = std::min(k, w / static_cast<float>(b.left + b.right));
    if (b.top + b.bottom > 0) k = std::min(k, h / static_cast<float>(b.top + b.bottom));
    const float left = std::round(b.left * k), right = std::round(b.right * k);
    const float top = std::round(b.top * k), bottom = std::round(b.bottom * k);
    const float dx[4] = {x, x + left, x + w - right, x + w};
    const float dy[4] = {y, y + top, y + h - bottom, y + h};

    ScreenOp op;
    op.kind = ScreenOp::Kind::Copy;
    op.partial = true;
    op.colour = ToSdl(item.color);
    op.blend = !textures_.Opaque(sprite.texture) || item.color.a < 1 ? SDL_BLENDMODE_BLEND
                                                                     : SDL_BLENDMODE_NONE;
    // The software renderer copies parts of a smoothly resized picture whose border is already
    // at its screen size; otherwise parts of the original picture are scaled.
    int sx[4], sy[4];
    uint64_t serial = 0;
    const int scaledW = static_cast<int>(std::lround(sprite.width * k));
    const int scaledH = static_cast<int>(std::lround(sprite.height * k));
    SDL_Texture* resized =
        software_ && scaledW > 0 && scaledH > 0
            ? scaled_.Get({sprite.texture, scaledW, scaledH, false, false, 0}, &serial)
            : nullptr;
    if (resized) {
        op.texture = resized;
        op.source = serial ? kScaledSource | serial : StoreSource(sprite.texture);
        const int l = static_cast<int>(left), r = static_cast<int>(right);
        const int t = static_cast<int>(top), bt = static_cast<int>(bottom);
        int cols[4] = {0, l, scaledW - r, scaledW}, rows[4] = {0, t, scaledH - bt, scaledH};
        std::copy(cols, cols + 4, sx);
        std::copy(rows, rows + 4, sy);
    } else {
        op.texture = texture;
        op.source = StoreSource(sprite.texture);
        const float px = static_cast<float>(texW) / sprite.width;
        const float py = static_cast<float>(texH) / sprite.height;
        int cols[4] = {0, static_cast<int>(std::lround(b.left * px)),
                       texW - static_cast<int>(std::lround(b.right * px)), texW};
        int rows[4] = {0, static_cast<int>(std::lround(b.top * py)),
                       texH - static_cast<int>(std::lround(b.bottom * py)), texH};
        std::copy(cols, cols + 4, sx);
        std::copy(rows, rows + 4, sy);
    }
    // A stretched part skips the source pixel at each end that smoothing blended with the rim:
    // stretched, it would show as a band.
    auto inset = [](const int* at, int i) { return i == 1 && at[2] - at[1] > 2 ? 1 : 0; };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const int ix = inset(sx, col), iy = inset(sy, row);
            op.src = {sx[col] + ix, sy[row] + iy, sx[col + 1] - sx[col] - 2 * ix,
                      sy[row + 1] - sy[row] - 2 * iy};
            op.dst = {dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (op.src.w <= 0 || op.src.h <= 0 || op.dst.w <= 0 || op.dst.h <= 0) continue;
            Emit(op);
        }
    return true;
}

}  // namespace farm
