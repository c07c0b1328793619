#pragma once
// A UI element's rectangle in SDL's pixel space (origin top left, y down), as an origin and two
// edges, so rotated and scaled elements draw like plain ones.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"

namespace farm {

struct ScreenQuad {
    Vec2 origin;  ///< the bottom-left corner
    Vec2 right;   ///< bottom-left to bottom-right
    Vec2 up;      ///< bottom-left to top-left

    /// From UI corners (origin bottom left, y up) on a surface `height` pixels high.
    static ScreenQuad FromCorners(const Vec2 (&corners)[4], int height) {
        auto flip = [height](Vec2 p) { return Vec2{p.x, static_cast<float>(height) - p.y}; };
        Vec2 bl = flip(corners[0]), tl = flip(corners[1]), br = flip(corners[3]);
        return {bl, br - bl, tl - bl};
    }
    /// The point at (u, v) in 0..1 of the rectangle, v going up.
    Vec2 At(float u, float v) const { return origin + right * u + up * v; }
    float width() const { return right.Length(); }
    float height() const { return up.Length(); }
    /// Edges along the screen axes with the top above the bottom: drawable as a plain rectangle.
    bool AxisAligned() const {
        return std::fabs(right.y) < 0.01f && std::fabs(up.x) < 0.01f && right.x > 0 && up.y < 0;
    }
    /// The plain rectangle of an axis-aligned quad.
    SDL_FRect Bounds() const { return {origin.x, origin.y + up.y, right.x, -up.y}; }
    /// Shrinks to the centred part with the aspect `width / height` (an image keeping its aspect).
    void FitAspect(float aspect) {
        float w = width(), h = height();
        if (w <= 0 || h <= 0 || aspect <= 0) return;
        float su = 1, sv = 1;
        if (w / h > aspect)
            su = aspect * h / w;
        else
            sv = w / (aspect * h);
        origin = origin + right * ((1 - su) / 2) + up * ((1 - sv) / 2);
        right = right * su;
        up = up * sv;
    }
};

inline Uint8 ToByte(float c) {
    return static_cast<Uint8>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
}

inline SDL_Color ToSdl(const Color& c) {
    return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

/// Tints a texture for its next copy.
inline void Tint(SDL_Texture* texture, const Color& c) {
    SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(texture, ToByte(c.a));
}

}  // namespace farm
