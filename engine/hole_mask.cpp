/*
 * Describes a round hole with a soft edge, lays out the overlay around it and paints its coverage
 * into a byte picture. HoleMask::Of reads the hole from a material and bounds its numbers, which
 * the integer layout depends on. The layout splits the covered area into a square around the hole
 * and plain bands; FillHoleMask samples Coverage for that square's picture.
 */
#include "engine/hole_mask.h"

#include <algorithm>
#include <cmath>

namespace farm {

namespace {

float Smoothstep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Flat at both ends, so the edge shows no crease: 0.25 gives 0.0625 * 2.5 = 0.15625.
    return t * t * (3 - 2 * t);
}

float Finite(float v, float fallback) {
    return std::isfinite(v) ? v : fallback;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Rectangles that only touch share no pixel and give the empty one.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

// Pixel coordinates far beyond any screen: a hole this size or this far off is clamped.
constexpr float kFar = 1e6f;

}  // namespace

HoleMask HoleMask::Of(const Material& material) {
    const Vec4 c = material.GetVector(Material::PropertyToID(CenterProperty));
    HoleMask hole;
    // Finite comes before the clamp because clamping lets NaN through. The bounds keep the
    // layout's conversions within int: half is at most 2,000,000, the side 4,000,000.
    hole.centre = {std::clamp(Finite(c.x, 0), -kFar, kFar),
                   std::clamp(Finite(c.y, 0), -kFar, kFar)};
    hole.radius = std::clamp(Finite(material.GetFloat(Material::PropertyToID(RadiusProperty)), 0),
                             0.0f, kFar);
    hole.softness = std::clamp(
        Finite(material.GetFloat(Material::PropertyToID(SoftnessProperty), kDefaultSoftness), 0),
        0.0f, kFar);
    return hole;
}

float HoleMask::Coverage(Vec2 p) const {
    const float d = std::hypot(p.x - centre.x, p.y - centre.y);
    if (d <= radius) return 0;
    // A hard edge; this also keeps the division below from meeting zero.
    if (softness <= 0) return 1;
    return Smoothstep((d - radius) / softness);
}

int HoleOverlayLayout::MaskSide(int squareSide) {
    return std::clamp(squareSide, 1, kMaxMaskSide);
}

HoleOverlayLayout HoleOverlayLayout::Of(const HoleMask& hole, const PixelRect& cover) {
    HoleOverlayLayout out;
    if (cover.empty()) return out;
    // Rounded up so that the square holds the whole soft edge: 100.5 + 24 gives 125, a side of
    // 250.
    const int half = static_cast<int>(std::ceil(hole.radius + hole.softness));
    if (half > 0) {
        const int cx = static_cast<int>(std::lround(hole.centre.x));
        const int cy = static_cast<int>(std::lround(hole.centre.y));
        out.square = {cx - half, cy - half, 2 * half, 2 * half};
        out.shown = Intersect(out.square, cover);
    }
    const PixelRect& s = out.shown;
    auto band = [&out](PixelRect r) {
        if (!r.empty()) out.bands[static_cast<size_t>(out.bandCount++)] = r;
    };
    // No part of the hole shows, so one band fills the whole cover.
    if (s.empty()) {
        band(cover);
        return out;
    }
    const int right = cover.x + cover.w, top = cover.y + cover.h;
    // The lower and upper bands take the full width, the side ones only the height of `shown`, so
    // no pixel is painted twice. For a cover of 100 × 100 and `shown` at 40, 40 sized 20 × 20,
    // they are 40 high below and above, and 40 wide at each side.
    band({cover.x, cover.y, cover.w, s.y - cover.y});
    band({cover.x, s.y + s.h, cover.w, top - (s.y + s.h)});
    band({cover.x, s.y, s.x - cover.x, s.h});
    band({s.x + s.w, s.y, right - (s.x + s.w), s.h});
    return out;
}

void FillHoleMask(const HoleMask& hole, int squareSide, int n, uint8_t* pixels, int pitch,
                  int stride, int offset) {
    if (n <= 0 || squareSide <= 0) return;
    HoleMask centred = hole;
    // The picture ignores where the hole lies on screen, so it stays valid while the hole moves.
    centred.centre = {squareSide / 2.0f, squareSide / 2.0f};
    const float scale = static_cast<float>(squareSide) / static_cast<float>(n);
    for (int row = 0; row < n; ++row) {
        // Rows from the top: screen y grows upward.
        const float y = (static_cast<float>(n - 1 - row) + 0.5f) * scale;
        uint8_t* line = pixels + static_cast<ptrdiff_t>(row) * pitch;
        for (int col = 0; col < n; ++col) {
            // Samples at pixel centres: side 2048 in 1024 pixels gives scale 2, so column 0 is
            // taken at x = 1.
            const float x = (static_cast<float>(col) + 0.5f) * scale;
            line[col * stride + offset] =
                static_cast<uint8_t>(std::lround(centred.Coverage({x, y}) * 255.0f));
        }
    }
}

}  // namespace farm
