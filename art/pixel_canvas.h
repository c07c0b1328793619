#pragma once
// A picture being drawn at start-up: an RGBA surface with anti-aliased shapes and pasted glyphs.
#include <cstdint>

#include "backends/sdl/sdl_handles.h"

namespace farm {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class PixelCanvas {
  public:
    /// A transparent canvas; empty (no surface) when SDL cannot allocate one.
    PixelCanvas(int width, int height);
    /// Takes `surface`, converted to RGBA.
    explicit PixelCanvas(SurfacePtr surface);

    bool valid() const { return surface_ != nullptr; }
    int width() const { return surface_ ? surface_->w : 0; }
    int height() const { return surface_ ? surface_->h : 0; }
    SDL_Surface* surface() const { return surface_.get(); }
    SurfacePtr Release() { return std::move(surface_); }

    Rgba At(int x, int y) const;
    /// Lays `c` over the pixel with `coverage` 0..1 (straight alpha, source over).
    void Blend(int x, int y, Rgba c, float coverage = 1);
    void Fill(Rgba c);

    // Shapes in pixel coordinates (origin top left); edges are smoothed over one pixel.
    void FillRoundedRect(float x, float y, float w, float h, float radius, Rgba c);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void StrokeLine(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    /// Pastes `picture` scaled into the rectangle, blended over what is there.
    void Paste(const SDL_Surface* picture, int x, int y, int w, int h);

  private:
    /// Blends `c` over the box, with coverage from a signed distance (negative inside).
    template <class Distance>
    void FillShape(float x0, float y0, float x1, float y1, Rgba c, Distance distance);

    SurfacePtr surface_;
};

}  // namespace farm
