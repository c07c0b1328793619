#pragma once
// The shape the hole overlay's shader draws: a rectangle in the overlay's colour except for a
// circle, with a soft edge outside it. A back end draws it as plain bands of colour around a
// square mask picture (clear disc, soft edge, full corners) that is made once per hole size, so
// nothing is made per frame and nothing is scaled while the hole keeps its size.
#include <array>
#include <cstdint>

#include "platform/render.h"

namespace farm {

struct HoleMask {
    Vec2 centre;         ///< screen pixels, origin bottom left
    float radius = 0;    ///< clear inside
    float softness = 0;  ///< the coverage rises from 0 at the radius to 1 this far outside it

    static constexpr const char* CenterProperty = "_HoleCenter";
    static constexpr const char* RadiusProperty = "_HoleRadius";
    static constexpr const char* SoftnessProperty = "_HoleSoftness";
    static constexpr float kDefaultSoftness = 24;

    /// The hole a material's properties describe (a missing radius is 0: no hole).
    static HoleMask Of(const Material& material);
    /// Coverage of the overlay at `p`: 0 inside the circle, 1 beyond the soft edge, rising
    /// smoothly (smoothstep) in between.
    float Coverage(Vec2 p) const;
};

/// Whole screen pixels, origin bottom left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    constexpr bool operator==(const PixelRect&) const = default;
};

/// The overlay over `cover`: the mask's square around the hole and the bands of plain colour
/// that fill the rest of `cover`.
struct HoleOverlayLayout {
    /// Mask pictures larger than this are drawn scaled up (a hole that large is rare).
    static constexpr int kMaxMaskSide = 1024;

    PixelRect square;  ///< the whole mask on screen: side 2·ceil(radius + softness), or empty
    PixelRect shown;   ///< the part of `square` inside `cover`
    std::array<PixelRect, 4> bands{};  ///< below, above, left and right of `shown`
    int bandCount = 0;

    static HoleOverlayLayout Of(const HoleMask& hole, const PixelRect& cover);
    /// The side in pixels of the picture that holds a mask of `squareSide` screen pixels.
    static int MaskSide(int squareSide);
};

/// Fills an `n` × `n` mask picture of a hole centred in a square of `squareSide` screen pixels:
/// one coverage byte per pixel, rows from the top, `pitch` bytes apart, `stride` bytes between
/// pixels (the byte itself at `offset` within each pixel).
void FillHoleMask(const HoleMask& hole, int squareSide, int n, uint8_t* pixels, int pitch,
                  int stride, int offset);

}  // namespace farm
