#pragma once
// A picture being drawn at start-up: a cairo image surface (antialiased paths, gradients) that
// becomes an SDL surface with straight alpha once it is done. Each canvas has its own cairo
// context, so canvases can be drawn on several threads at once.
#include <cairo.h>

#include <cstdint>
#include <memory>

#include "backends/sdl/sdl_handles.h"

namespace farm {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

class PixelCanvas {
  public:
    /// A transparent canvas; empty (not valid) when cairo cannot allocate one.
    PixelCanvas(int width, int height);
    /// Rows `originY` .. `originY + height` of a taller picture, so that bands of one picture
    /// can be drawn at once: drawing stays in the whole picture's coordinates (a piece drawn in
    /// bands must not reset the context's matrix).
    PixelCanvas(int width, int height, int originY);
    /// A canvas holding `surface`'s pixels (any SDL format).
    explicit PixelCanvas(const SDL_Surface* surface);
    PixelCanvas(PixelCanvas&&) noexcept = default;
    PixelCanvas& operator=(PixelCanvas&&) noexcept = default;

    bool valid() const { return cr_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// The picture row of this canvas's first row (0 unless a band).
    int originY() const { return originY_; }
    /// The drawing context; nullptr when not valid. Callers save and restore around changes of
    /// its state.
    cairo_t* cr() const { return cr_.get(); }

    /// Raw premultiplied ARGB32 rows (cairo's layout) for per-pixel work, `stride()` bytes apart;
    /// call PixelsChanged() after writing before drawing again.
    unsigned char* Pixels();
    int stride() const;
    void PixelsChanged();

    /// The picture as an ARGB8888 SDL surface with straight alpha; nullptr when not valid.
    SurfacePtr ToSurface() const;

    /// The pixel with straight alpha; transparent black outside the canvas.
    Rgba At(int x, int y) const;
    void Fill(Rgba c);

    // Shapes in pixel coordinates (origin top left), antialiased.
    void FillRoundedRect(float x, float y, float w, float h, float radius, Rgba c);
    void FillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void StrokeLine(float x0, float y0, float x1, float y1, float thickness, Rgba c);
    /// Lays `picture` scaled smoothly into the rectangle, over what is there.
    void Paste(const SDL_Surface* picture, float x, float y, float w, float h);
    /// Lays another canvas over this one at (x, y), at its own size.
    void Paste(const PixelCanvas& picture, float x, float y);

  private:
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
    };
    struct ContextDeleter {
        void operator()(cairo_t* c) const { cairo_destroy(c); }
    };
    void Open(int width, int height);

    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    std::unique_ptr<cairo_t, ContextDeleter> cr_;
    int width_ = 0, height_ = 0, originY_ = 0;
};

/// Sets `c` as the source colour of `cr`.
void SetColour(cairo_t* cr, Rgba c);

}  // namespace farm
